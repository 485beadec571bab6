// The program entry. On Windows the system calls it; elsewhere the platform's
// main does (platform/sdl2/main.cpp, platform/web/web_main.cpp), which finds
// its declaration in platform/win32.h, as a Windows program finds it in
// <windows.h>.
#pragma once

#include "platform/win32.h"
