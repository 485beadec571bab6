// What the program tells the page it runs on, where there is one: that a
// dropped picture is being made into a new Scene (its busy notice), and which
// of the dropped files it still uses (the page keeps its own copies of
// dropped files, and frees the others). On the desktop and under Windows
// there is nothing to tell: the Scene's splash shows the work, and dropped
// files are the person's own.
#pragma once

void showBusyNotice(bool busy);

// The paths of dropped files still in use; the page frees its copies of the
// others it was told were handled (by DragFinish).
void keepDroppedFiles(const char* const* paths, int count);
