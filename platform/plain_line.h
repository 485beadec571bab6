// One plain line for the user beside a message box: what happened and what to
// do, in the program's language (Windows-1250 text, as the boxes'). Each
// back-end puts it where its user reads it: standard error (UTF-8 on Linux),
// and on the page also under the dialog that shows next.
#pragma once

void writePlainLine(const char* text);
