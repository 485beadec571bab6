// A rough picture of what the demo shows at start, for judging the data: the
// environment seen from the starting camera, with the bump-mapped square as a
// rippled mirror over the planet texture, and a mirror sphere seen from the
// camera's reset pose.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

void writeViewPreviews(const std::vector<std::uint8_t>& planetRgb, int planetWidth, int planetHeight,
                       const std::vector<std::uint8_t>& heightGrey, int heightSize,
                       const std::string& directory);
