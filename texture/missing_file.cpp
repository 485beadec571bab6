/*
 * Shows the missing path and waits for the user before setting loadFailed.
 */
#include "texture/missing_file.h"

#include "platform/win32.h"
#include "state/load_failed.h"
#include "state/shell_state.h"

// Split before "bor" because the \xFA escape would otherwise take the b as another hex digit.
const char* const MISSING_FILE_CAPTION = "Nen\xE1jden\xFD s\xFA" "bor";

void reportMissingFile(const char* path) {
    MessageBox(shellState.windowHandle, path, MISSING_FILE_CAPTION, MB_OK);
    loadFailed = true;
}
