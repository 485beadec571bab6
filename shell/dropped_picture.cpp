#include "shell/dropped_picture.h"

#include <cstdio>

#include "shell/display_name.h"
#include "shell/own_picture_check.h"
#include "state/own_pictures.h"
#include "state/settings.h"

namespace {

constexpr UINT ALL_FILES = 0xFFFFFFFFu;

// The question's texts, Windows-1250, by language; the buttons are renamed by
// the CBT hook while the box opens.
struct QuestionTexts {
    const char* caption;
    const char* question;  // %s: the file's name
    const char* earth;
    const char* height;
    const char* cancel;
};
const QuestionTexts ENGLISH_QUESTION = {"Your own picture", "Replace which picture with %s?", "Earth texture",
                                        "Height map", "Cancel"};
const QuestionTexts SLOVAK_QUESTION = {"Vlastn\xFD obr\xE1zok", "Ktor\xFD obr\xE1zok nahradi\x9D s\xFA" "borom %s?",
                                       "Text\xFAra Zeme", "V\xFD\x9Akov\xE1 mapa", "Zru\x9Ai\x9D"};

const QuestionTexts& questionTexts() { return settings.english ? ENGLISH_QUESTION : SLOVAK_QUESTION; }

LRESULT CALLBACK labelButtons(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE) {
        const HWND box = reinterpret_cast<HWND>(wParam);
        const QuestionTexts& texts = questionTexts();
        SetDlgItemText(box, IDYES, texts.earth);
        SetDlgItemText(box, IDNO, texts.height);
        SetDlgItemText(box, IDCANCEL, texts.cancel);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The picture the person chose to replace; false for Cancel (and for a box
// that could not be shown).
bool askWhichPicture(HWND window, const char* name, OwnPicture& which) {
    const QuestionTexts& texts = questionTexts();
    char question[512];
    std::snprintf(question, sizeof question, texts.question, name);
    // Without the hook the box still asks, with Yes, No and Cancel.
    const HHOOK hook = SetWindowsHookEx(WH_CBT, labelButtons, nullptr, GetCurrentThreadId());
    const int answer = MessageBox(window, question, texts.caption, MB_YESNOCANCEL | MB_ICONQUESTION);
    if (hook) UnhookWindowsHookEx(hook);
    if (answer == IDYES) which = OwnPicture::EarthTexture;
    else if (answer == IDNO) which = OwnPicture::HeightMap;
    else return false;
    return true;
}

// The accepted pictures not yet in a Scene, one per kind: two drops before
// the next frame (the earth texture and the height map) both take effect.
struct Waiting {
    bool waits = false;
    char path[OWN_PICTURE_PATH_CAPACITY] = "";
};
Waiting waiting[OWN_PICTURE_KINDS];

}  // namespace

void takeDroppedFiles(HWND window, HDROP drop) {
    // Only the first file counts: one picture replaces one picture.
    char path[OWN_PICTURE_PATH_CAPACITY];
    const bool any = DragQueryFile(drop, ALL_FILES, nullptr, 0) > 0;
    const UINT length = any ? DragQueryFile(drop, 0, nullptr, 0) : 0;
    const bool fits = length > 0 && length < sizeof path;
    // A path too long is cut here; its name is still shown.
    if (length > 0) DragQueryFile(drop, 0, path, sizeof path);
    DragFinish(drop);
    if (length == 0) return;

    char name[256];
    displayNameOf(path, name, sizeof name);
    OwnPicture which;
    if (!askWhichPicture(window, name, which)) return;
    if (!ownPictureReadable(window, path, fits)) return;
    Waiting& slot = waiting[static_cast<int>(which)];
    slot.waits = true;
    std::snprintf(slot.path, sizeof slot.path, "%s", path);
}

bool droppedPictureWaits() {
    for (const Waiting& slot : waiting)
        if (slot.waits) return true;
    return false;
}

bool applyDroppedPicture(bool (*rebuild)()) {
    if (!droppedPictureWaits()) return true;
    // What each waiting picture replaces, to go back to.
    static char previous[OWN_PICTURE_KINDS][OWN_PICTURE_PATH_CAPACITY];
    for (int kind = 0; kind < OWN_PICTURE_KINDS; ++kind) {
        Waiting& slot = waiting[kind];
        if (!slot.waits) continue;
        const OwnPicture which = static_cast<OwnPicture>(kind);
        const char* own = ownPicture(which);
        std::snprintf(previous[kind], sizeof previous[kind], "%s", own ? own : "");
        setOwnPicture(which, slot.path);
    }
    if (rebuild()) {
        for (Waiting& slot : waiting) slot.waits = false;
        return true;
    }
    for (int kind = 0; kind < OWN_PICTURE_KINDS; ++kind) {
        if (!waiting[kind].waits) continue;
        waiting[kind].waits = false;
        setOwnPicture(static_cast<OwnPicture>(kind), previous[kind]);
    }
    return rebuild();
}
