// data/bump.jpg: a grey height map that repeats seamlessly in both
// directions: rounded, slightly irregular pebbles set in mortar, with a fine
// hammered grain. Brighter is higher.
#pragma once

#include <cstdint>
#include <vector>

std::vector<std::uint8_t> renderHeightMap(int size);
