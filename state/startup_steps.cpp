/*
 * Defines the observer pointer, null at first, so startupStep calls nothing.
 */
#include "state/startup_steps.h"

StartupObserver startupObserver = nullptr;
