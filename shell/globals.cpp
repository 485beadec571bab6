/*
 * Defines the global state that the shell and Scene share.
 */
#include "shell/key_state.h"
#include "shell/load_failed.h"
#include "shell/settings.h"

Settings settings;
KeyState keyState;
bool loadFailed = false;

#include "shell/shell_state.h"

ShellState shellState;
