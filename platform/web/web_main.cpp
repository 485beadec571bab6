// The page's program start.
//
// What it does: the settings given in the page's address (and the fitted
// page's size) are added to the settings file (address_settings.h), WinMain
// runs the program with the shell's own frame loop (each buffer swap waits
// for the browser's next frame), and the page is told when it has ended and
// with which status.
#include <emscripten.h>


#include "platform/web/address_settings.h"
#include "platform/win32.h"

// The address's query; where the page fits the picture to the browser's
// viewport it adds the picture's size in CSS pixels as the window's width
// and height (the drawing buffer then has as many device pixels).
EM_JS(void, embmAddressQuery, (char* buffer, int capacity), { stringToUTF8(embmPage.settingsQuery(), buffer, capacity); });
EM_JS(void, embmStopped, (int status), { embmPage.stopped(status); });

int main() {
    static char instance;
    static char commandLine[] = "";
    // An address longer than this has more than any settings file needs.
    static char query[4096];
    embmAddressQuery(query, sizeof query);
    appendSettingsLines("data/init.txt", settingsLinesFromQuery(query));
    const int status = WinMain(reinterpret_cast<HINSTANCE>(&instance), nullptr, commandLine, SW_SHOW);
    embmStopped(status);
    return status;
}
