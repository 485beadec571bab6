/*
 * Holds the startup observer, which is null until one is set.
 */
#include "shell/startup_steps.h"

StartupObserver startupObserver = nullptr;
