#include "height_map.h"

#include <algorithm>
#include <cmath>

#include "noise.h"
#include "parallel_rows.h"
#include "picture_files.h"

namespace {

constexpr int CELLS = 18;  // pebbles per side (jittered grid)

struct Cells {
    double nearest, second;
    int id;
};

// Distances to the nearest and second-nearest pebble centre on a torus of
// CELLS x CELLS grid cells, so the pattern repeats exactly.
Cells nearestCentres(double x, double y) {
    int cx = static_cast<int>(std::floor(x)), cy = static_cast<int>(std::floor(y));
    Cells result{1e9, 1e9, 0};
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            int gx = cx + dx, gy = cy + dy;
            int wx = ((gx % CELLS) + CELLS) % CELLS, wy = ((gy % CELLS) + CELLS) % CELLS;
            double px = gx + 0.15 + 0.7 * hashUnit(wx, wy, 0, 7);
            double py = gy + 0.15 + 0.7 * hashUnit(wx, wy, 1, 7);
            double d = std::hypot(x - px, y - py);
            if (d < result.nearest) {
                result.second = result.nearest;
                result.nearest = d;
                result.id = wy * CELLS + wx;
            } else if (d < result.second) {
                result.second = d;
            }
        }
    }
    return result;
}

}  // namespace

std::vector<std::uint8_t> renderHeightMap(int size) {
    std::vector<std::uint8_t> grey(static_cast<size_t>(size) * size);
    forEachRow(size, [&](int row) {
        for (int column = 0; column < size; ++column) {
            double u = (column + 0.5) / size, v = (row + 0.5) / size;
            // Irregular outlines: shift the lookup by periodic noise.
            double wx = 0.35 * periodicFractalNoise(u * 6, v * 6, 6, 3, 0.5, 51);
            double wy = 0.35 * periodicFractalNoise(u * 6 + 17, v * 6, 6, 3, 0.5, 52);
            double x = u * CELLS + wx, y = v * CELLS + wy;
            Cells c = nearestCentres(x, y);
            // 0 at the pebble's centre, 1 on the border with its neighbour.
            double r = 2 * c.nearest / (c.nearest + c.second);
            double dome = std::pow(clamp01(1 - r * r), 0.55);
            // A narrow mortar groove along the borders.
            double groove = smoothstep(0.80, 1.0, r);
            double pebbleHeight = 0.8 + 0.2 * hashUnit(c.id, 0, 2, 9);
            double grain = periodicFractalNoise(u * 32, v * 32, 32, 3, 0.5, 53);
            double h = 0.25 + 0.48 * dome * pebbleHeight * (1 - 0.3 * groove) + 0.04 * grain;
            grey[static_cast<size_t>(row) * size + column] = toByte(h);
        }
    });
    return grey;
}
