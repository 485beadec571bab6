// Files the page was given, as dropped files.
//
// What it does: the page writes the files dropped on it (or chosen with its
// file button) into the program's memory file system and calls embmDropFile
// with their paths, one a line; while the window accepts files
// (DragAcceptFiles) that becomes WM_DROPFILES with an HDROP of those paths,
// queued with the browser's other events. DragQueryFile and DragFinish read
// and free it.
// DragFinish tells the page each path it has handled, so that the page can
// free its copy once the program no longer uses it (page_notices.h).
// What it lacks: the drop point.
#include <emscripten.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/web/web_state.h"
#include "platform/win32_drop_list.h"

using namespace web;

namespace web {

void finishDrop(const MSG& msg) {
    if (msg.message == WM_DROPFILES) DragFinish(reinterpret_cast<HDROP>(msg.wParam));
}

}  // namespace web

// `path`: the paths, one a line. 1 when the drop was queued for the window, 0 when no window takes files
// (or the queue is full).
extern "C" EMSCRIPTEN_KEEPALIVE int embmDropFile(const char* path) {
    State& s = state();
    HWND window = windowHandle();
    if (!window || !s.acceptsFiles || !path || !*path) return 0;
    std::vector<std::string> paths;
    for (const char* line = path; *line;) {
        const char* end = std::strchr(line, '\n');
        if (!end) end = line + std::strlen(line);
        if (end > line) paths.emplace_back(line, end);
        line = *end ? end + 1 : end;
    }
    HDROP drop = win32subset::newDrop(paths);
    const MSG msg = win32subset::queuedMessage(window, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0,
                                               static_cast<DWORD>(emscripten_get_now()));
    if (s.queue.push(msg)) return 1;
    win32subset::dragFinish(drop);
    return 0;
}

void DragAcceptFiles(HWND window, BOOL accept) {
    if (isWindow(window)) state().acceptsFiles = accept != FALSE;
}

UINT DragQueryFileA(HDROP drop, UINT index, LPSTR buffer, UINT size) {
    return win32subset::dragQueryFile(drop, index, buffer, size);
}

EM_JS(void, embmUploadHandled, (const char* path), { if (embmPage.uploadHandled) embmPage.uploadHandled(UTF8ToString(path)); });

void DragFinish(HDROP drop) {
    const UINT count = win32subset::dragQueryFile(drop, 0xFFFFFFFFu, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        char path[4096];
        if (win32subset::dragQueryFile(drop, i, path, sizeof path) > 0) embmUploadHandled(path);
    }
    win32subset::dragFinish(drop);
}
