// The program entry. On Windows the system calls it; elsewhere the platform's
// main does (platform/sdl2/main.cpp).
#pragma once

#include "platform/win32.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand);
