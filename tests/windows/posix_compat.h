// Put in front of every Windows unit test (-include): the few POSIX calls of
// the shared test sources that mingw's C runtime lacks. The tests run under
// Wine with the current drive mapped to the Unix root, so "/tmp/..." names
// the same folder on both sides.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// A fresh folder from a name ending in XXXXXX, as POSIX mkdtemp.
char* mkdtemp(char* pattern);

#ifdef __cplusplus
}
#endif
