// The program's icon: the planet of base.jpg as a lit globe on a transparent
// background, as the demo shows it in its earth-textured sphere phase.
#pragma once

#include <cstdint>
#include <vector>

// size x size red-green-blue-alpha pixels, top row first.
std::vector<std::uint8_t> renderIcon(const std::vector<std::uint8_t>& planetRgb, int planetWidth,
                                     int planetHeight, int size);
