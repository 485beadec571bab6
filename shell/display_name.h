// A dropped file's name as the program's texts show it: the last part of the
// path, in Windows-1250. Paths from Windows are in the system's code page and
// are shown as they are; elsewhere they are UTF-8 (as the window system gave
// them, and as fopen takes them), and each character becomes its
// Windows-1250 byte, or "?" where the code page has none.
#pragma once

#include <cstddef>

void displayNameOf(const char* path, char* out, std::size_t size);
