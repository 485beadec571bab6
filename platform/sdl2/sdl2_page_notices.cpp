// No page on the desktop: the Scene's splash is the busy notice, and dropped
// files are the person's own.
#include "platform/page_notices.h"

void showBusyNotice(bool) {}

void keepDroppedFiles(const char* const*, int) {}
