#include "shell/dropped_picture.h"

#include <cstdio>
#include <cstring>

#include "platform/page_notices.h"
#include "shell/display_name.h"
#include "shell/own_picture_check.h"
#include "state/own_pictures.h"
#include "state/settings.h"
#include "texture/panorama_faces.h"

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

// A picture of a panorama's shape is offered as the surroundings first; its
// second button leads to the question above. (A message box has at most
// three buttons, so four uses take two questions.)
const QuestionTexts ENGLISH_PANORAMA = {"Your own picture",
                                        "%s is twice as wide as it is high, like a panorama.\nMake it the surroundings "
                                        "that everything reflects?",
                                        "Surroundings", "Other use", "Cancel"};
const QuestionTexts SLOVAK_PANORAMA = {"Vlastn\xFD obr\xE1zok",
                                       "%s je dvakr\xE1t \x9Air\x9A\xED ako vysok\xFD, ako panor\xE1ma.\nUrobi\x9D z neho "
                                       "okolie, ktor\xE9 sa vo v\x9A" "etkom zrkadl\xED?",
                                       "Okolie", "In\xE9 pou\x9Eitie", "Zru\x9Ai\x9D"};
// Six files named as the data folder's faces.
const char* const ENGLISH_FACES_QUESTION = "Make these six face pictures the surroundings?\n%s";
const char* const SLOVAK_FACES_QUESTION = "Urobi\x9D z t\xFD" "chto \x9Aiestich obr\xE1zkov st\x9Aien okolie?\n%s";

const QuestionTexts& questionTexts() { return settings.english ? ENGLISH_QUESTION : SLOVAK_QUESTION; }
const QuestionTexts& panoramaTexts() { return settings.english ? ENGLISH_PANORAMA : SLOVAK_PANORAMA; }

// The texts the hook puts on the buttons of the box being opened.
const QuestionTexts* labelled = nullptr;

LRESULT CALLBACK labelButtons(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE && labelled) {
        const HWND box = reinterpret_cast<HWND>(wParam);
        SetDlgItemText(box, IDYES, labelled->earth);
        SetDlgItemText(box, IDNO, labelled->height);
        SetDlgItemText(box, IDCANCEL, labelled->cancel);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The box of `texts` with its buttons labelled; MessageBox's answer.
int askWith(HWND window, const QuestionTexts& texts, const char* name) {
    char question[512];
    std::snprintf(question, sizeof question, texts.question, name);
    // Without the hook the box still asks, with Yes, No and Cancel.
    labelled = &texts;
    const HHOOK hook = SetWindowsHookEx(WH_CBT, labelButtons, nullptr, GetCurrentThreadId());
    const int answer = MessageBox(window, question, texts.caption, MB_YESNOCANCEL | MB_ICONQUESTION);
    if (hook) UnhookWindowsHookEx(hook);
    labelled = nullptr;
    return answer;
}

// The picture the person chose to replace; false for Cancel (and for a box
// that could not be shown).
bool askWhichPicture(HWND window, const char* name, bool panoramaShape, OwnPicture& which) {
    if (panoramaShape) {
        const int first = askWith(window, panoramaTexts(), name);
        if (first == IDYES) {
            which = OwnPicture::Panorama;
            return true;
        }
        if (first != IDNO) return false;
    }
    const int answer = askWith(window, questionTexts(), name);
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

void wait(OwnPicture which, const char* path) {
    Waiting& slot = waiting[static_cast<int>(which)];
    slot.waits = true;
    std::snprintf(slot.path, sizeof slot.path, "%.*s", static_cast<int>(sizeof slot.path - 1), path);
}

// The face a file's name gives (the data folder's words, any case, any
// extension): 0 right ... 5 front, -1 for any other name.
int faceOfName(const char* path) {
    const char* name = path;
    for (const char* c = path; *c; ++c)
        if (*c == '/' || *c == '\\') name = c + 1;
    const char* dot = std::strrchr(name, '.');
    const std::size_t length = dot ? static_cast<std::size_t>(dot - name) : std::strlen(name);
    static const char* const WORDS[] = {"right", "left", "top", "bottom", "back", "front", "down"};
    for (int i = 0; i < 7; ++i) {
        if (std::strlen(WORDS[i]) != length) continue;
        bool same = true;
        for (std::size_t k = 0; k < length && same; ++k) {
            char c = name[k];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            same = c == WORDS[i][k];
        }
        if (same) return i == 6 ? 3 : i;
    }
    return -1;
}

// A drop of exactly six files, one for each face: their paths by face.
bool sixFaces(HDROP drop, char (*paths)[OWN_PICTURE_PATH_CAPACITY], bool fits[OWN_FACE_KINDS]) {
    if (DragQueryFile(drop, ALL_FILES, nullptr, 0) != OWN_FACE_KINDS) return false;
    bool seen[OWN_FACE_KINDS] = {};
    for (UINT i = 0; i < OWN_FACE_KINDS; ++i) {
        char path[OWN_PICTURE_PATH_CAPACITY];
        const UINT length = DragQueryFile(drop, i, nullptr, 0);
        if (length == 0) return false;
        DragQueryFile(drop, i, path, sizeof path);
        const int face = faceOfName(path);
        if (face < 0 || seen[face]) return false;
        seen[face] = true;
        fits[face] = length < sizeof path;
        std::snprintf(paths[face], OWN_PICTURE_PATH_CAPACITY, "%s", path);
    }
    return true;
}

void takeSixFaces(HWND window, char (*paths)[OWN_PICTURE_PATH_CAPACITY], const bool fits[OWN_FACE_KINDS]) {
    char names[OWN_FACE_KINDS * 64] = "";
    for (int face = 0; face < OWN_FACE_KINDS; ++face) {
        char name[64];
        displayNameOf(paths[face], name, sizeof name);
        std::strncat(names, face ? ", " : "", sizeof names - std::strlen(names) - 1);
        std::strncat(names, name, sizeof names - std::strlen(names) - 1);
    }
    char question[512];
    std::snprintf(question, sizeof question, settings.english ? ENGLISH_FACES_QUESTION : SLOVAK_FACES_QUESTION, names);
    const QuestionTexts& texts = questionTexts();
    if (MessageBox(window, question, texts.caption, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    for (int face = 0; face < OWN_FACE_KINDS; ++face)
        if (!ownPictureReadable(window, paths[face], fits[face])) return;
    for (int face = 0; face < OWN_FACE_KINDS; ++face) wait(ownFace(face), paths[face]);
    wait(OwnPicture::Panorama, "");
}

// The page (where there is one) keeps its copies of the files the pictures
// use or will use, and frees the others.
void keepFilesInUse() {
    const char* inUse[2 * OWN_PICTURE_KINDS];
    int count = 0;
    for (int kind = 0; kind < OWN_PICTURE_KINDS; ++kind) {
        if (const char* own = ownPicture(static_cast<OwnPicture>(kind))) inUse[count++] = own;
        if (waiting[kind].waits && waiting[kind].path[0]) inUse[count++] = waiting[kind].path;
    }
    keepDroppedFiles(inUse, count);
}

void takeDrop(HWND window, HDROP drop) {
    // Six files named as the faces are the surroundings; otherwise only the
    // first file counts: one picture replaces one picture.
    static char facePaths[OWN_FACE_KINDS][OWN_PICTURE_PATH_CAPACITY];
    bool faceFits[OWN_FACE_KINDS] = {};
    if (sixFaces(drop, facePaths, faceFits)) {
        DragFinish(drop);
        return takeSixFaces(window, facePaths, faceFits);
    }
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
    // Read once: its shape decides the first question, its verdict whether
    // it is taken.
    int width = 0, height = 0;
    const PictureVerdict verdict = fits ? checkPicture(path, &width, &height) : PictureVerdict::Readable;
    OwnPicture which;
    if (!askWhichPicture(window, name, isPanoramaShape(width, height), which)) return;
    if (!ownPictureVerdictShown(window, path, fits, verdict)) return;
    wait(which, path);
    // A panorama and six faces are the surroundings in turn: one clears the other.
    if (which == OwnPicture::Panorama)
        for (int face = 0; face < OWN_FACE_KINDS; ++face) wait(ownFace(face), "");
}

// Records the waiting pictures and rebuilds; the previous ones go back when
// the rebuild fails.
bool rebuildWith(bool (*rebuild)()) {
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

}  // namespace

void takeDroppedFiles(HWND window, HDROP drop) {
    takeDrop(window, drop);
    keepFilesInUse();
}

bool droppedPictureWaits() {
    for (const Waiting& slot : waiting)
        if (slot.waits) return true;
    return false;
}

bool applyDroppedPicture(bool (*rebuild)()) {
    if (!droppedPictureWaits()) return true;
    showBusyNotice(true);
    const bool rebuilt = rebuildWith(rebuild);
    showBusyNotice(false);
    keepFilesInUse();
    return rebuilt;
}
