// Opening a file for reading only when it is a regular file. A FIFO would
// block the opening thread until a writer comes, and a device such as
// /dev/zero never ends: the readers of settings and pictures treat both, and
// directories, as files that cannot be read.
#pragma once

#include <cstdio>

// The file opened for binary reading ("rb"), or null when it cannot be opened
// or is not a regular file (after following symbolic links). Never blocks in
// the opening itself.
std::FILE* openRegularFile(const char* path);
