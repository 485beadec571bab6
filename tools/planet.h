// data/base.jpg: an earth-like planet in equirectangular layout, longitude
// 0..360 degrees from left to right, north at the top. The surface is
// computed on the sphere itself (3D noise of the surface point), so the left
// and right edges meet without a seam and the poles are not pinched. The
// point of column s and row t is that of the demo's sphere mesh:
// (cos lat sin lon, sin lat, cos lat cos lon).
#pragma once

#include <cstdint>
#include <vector>

std::vector<std::uint8_t> renderPlanet(int width, int height);
