/*
 * Prints a complaint to stderr the first time its kind comes up, keeping one flag per kind until
 * the flags are cleared.
 */
#include "platform/gl/shader_layer_complaints.h"

#include <cstdio>

namespace shaderlayer {

namespace {
bool said[static_cast<int>(Complaint::Count)] = {};
}

void complainOnce(Complaint kind, const char* what) {
    bool& once = said[static_cast<int>(kind)];
    if (once) return;
    once = true;
    std::fprintf(stderr, "embm: shader layer: %s\n", what);
    std::fflush(stderr);
}

void resetComplaints() {
    for (bool& s : said) s = false;
}

}  // namespace shaderlayer
