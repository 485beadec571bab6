// The page's Info button asks the running program for its report
// (info_report.h) through this export, called straight (as the page's
// keys are): the report goes back to the page at once.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <string>

#include "shell/info_report.h"

EM_JS(void, embmInfoReady, (const char* text), { embmPage.infoReady(UTF8ToString(text)); });

extern "C" EMSCRIPTEN_KEEPALIVE void embmInfoReport() {
    const std::string text = infoReportText();
    embmInfoReady(text.c_str());
}
#endif
