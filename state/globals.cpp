/*
 * Holds the single definitions behind the extern declarations of the shared state.
 */
#include "state/key_state.h"
#include "state/load_failed.h"
#include "state/settings.h"

Settings settings;
KeyState keyState;
bool loadFailed = false;

#include "state/shell_state.h"

ShellState shellState;
