// The plain line in the browser's console, and kept by the page for the
// dialog that shows next, which carries it under its text.
#include <emscripten.h>

#include "platform/plain_line.h"

EM_JS(void, embmExplain, (const char* text), {
    var line = embmPage.cp1250(HEAPU8, text);
    console.warn(line);
    if (embmPage.explain) embmPage.explain(line);
});

void writePlainLine(const char* text) { embmExplain(text ? text : ""); }
