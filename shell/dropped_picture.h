// A file dropped on the window (WM_DROPFILES): the person is asked which
// picture it replaces (the earth texture or the height map) in a message box
// whose buttons say so; a picture twice as wide as high is first offered as
// the surroundings, its second button leading to that question. Six files
// named as the data folder's faces (right, left, top, bottom or down, back,
// front) are offered as the six faces of the surroundings. Each file is read
// with the program's reader for its extension, and a refused file is
// explained in the chosen language while the old picture stays. An accepted
// file waits for the frame loop, which builds the Scene again with it
// between two frames (applyDroppedPicture), the page's busy notice showing
// meanwhile.
#pragma once

#include "platform/win32.h"

// The window procedure's handling of WM_DROPFILES; frees the drop.
void takeDroppedFiles(HWND window, HDROP drop);

// True when a dropped picture waits to take its place.
bool droppedPictureWaits();

// Records the waiting pictures (the last one of each kind) as the person's
// own (state/own_pictures.h) and rebuilds the Scene with them through
// `rebuild`, which answers whether the new Scene could be made; when it
// could not, the previous pictures go back and `rebuild` runs once more.
// Answers the last rebuild's result (true when nothing waited).
bool applyDroppedPicture(bool (*rebuild)());
