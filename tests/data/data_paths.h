// Paths of the shipped data files. Tests run from the repository root, as
// the program does, but EMBM_SOURCE_DIR wins when it is set.
#pragma once

#include <cstdlib>
#include <string>

inline std::string dataPath(const std::string& relative) {
    const char* root = std::getenv("EMBM_SOURCE_DIR");
    std::string base = root && *root ? std::string(root) + "/" : std::string();
    return base + "data/" + relative;
}
