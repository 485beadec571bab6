// The page's busy notice and its copies of dropped files (embm_page.js).
#include <emscripten.h>

#include "platform/page_notices.h"

// Passes the busy state and the dropped files' paths to hooks of embmPage, each looked up at call
// time, so a page without one ignores that call.
EM_JS(void, embmBusy, (int busy), { if (embmPage.busy) embmPage.busy(!!busy); });
EM_JS(void, embmKeepUpload, (const char* path), { if (embmPage.keepUpload) embmPage.keepUpload(UTF8ToString(path)); });
EM_JS(void, embmFreeUploads, (), { if (embmPage.freeUploads) embmPage.freeUploads(); });

void showBusyNotice(bool busy) { embmBusy(busy ? 1 : 0); }

void keepDroppedFiles(const char* const* paths, int count) {
    for (int i = 0; i < count; ++i)
        if (paths[i] && *paths[i]) embmKeepUpload(paths[i]);
    // Runs once, after every non-empty path is handed over, and even when count is 0 or all paths
    // were skipped.
    embmFreeUploads();
}
