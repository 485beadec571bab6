#include <cstdio>
// Until the shell lands, the program only says that it cannot run yet.
int main() {
    std::fprintf(stderr, "embm: the window and the scene are not built yet\n");
    return 1;
}
