// How close two pictures of one frame, drawn two ways, must be: within two
// levels everywhere but on edges, where sampling and rasterisation may round
// differently and a few levels are allowed; a few stray pixels beyond that.
// A wrong combiner, a missing texture-coordinate generation or a texture on
// the wrong unit moves whole surfaces by tens of levels and cannot pass.
// Header-only, so that the end-to-end checkers use it too.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

struct PictureTolerance {
    int interiorLevels = 2;  // away from edges
    int edgeLevels = 8;      // on edges of the expected picture
    int edgeContrast = 32;   // a pixel is on an edge where its 3 x 3 neighbourhood spans more
    int strayLevels = 24;    // no pixel at all beyond this
    int straysPer = 10000;   // pixels beyond their bound: at most one in this many
};

struct PictureMeasure {
    long pixels = 0;
    long edgePixels = 0;
    int worstInterior = 0;
    int worstEdge = 0;
    long strays = 0;  // beyond their bound (interior or edge)
    double meanLevels = 0.0;
    bool sameSize = false;
};

// rgb: width * height * 3 bytes, rows in either order (both the same).
inline PictureMeasure measurePictures(int width, int height, const std::uint8_t* actual, const std::uint8_t* expected,
                                      const PictureTolerance& t = PictureTolerance{}) {
    PictureMeasure m;
    if (width <= 0 || height <= 0) return m;
    m.sameSize = true;
    m.pixels = static_cast<long>(width) * height;
    double sum = 0.0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const size_t i = (static_cast<size_t>(y) * width + x) * 3;
            int d = 0;
            for (int c = 0; c < 3; ++c) {
                const int diff = std::abs(int(actual[i + c]) - int(expected[i + c]));
                sum += diff;
                d = std::max(d, diff);
            }
            int contrast = 0;
            for (int c = 0; c < 3; ++c) {
                int low = 255, high = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = std::clamp(x + dx, 0, width - 1), ny = std::clamp(y + dy, 0, height - 1);
                        const int v = expected[(static_cast<size_t>(ny) * width + nx) * 3 + c];
                        low = std::min(low, v);
                        high = std::max(high, v);
                    }
                contrast = std::max(contrast, high - low);
            }
            const bool edge = contrast > t.edgeContrast;
            if (edge) {
                ++m.edgePixels;
                m.worstEdge = std::max(m.worstEdge, d);
            } else {
                m.worstInterior = std::max(m.worstInterior, d);
            }
            if (d > (edge ? t.edgeLevels : t.interiorLevels)) ++m.strays;
        }
    m.meanLevels = sum / (3.0 * static_cast<double>(m.pixels));
    return m;
}

inline bool withinTolerance(const PictureMeasure& m, const PictureTolerance& t = PictureTolerance{}) {
    return m.sameSize && m.strays <= m.pixels / t.straysPer &&
           std::max(m.worstInterior, m.worstEdge) <= t.strayLevels;
}

inline std::string describe(const PictureMeasure& m) {
    char text[200];
    std::snprintf(text, sizeof text, "worst %d levels inside, %d on edges (%ld edge pixels); %ld strays of %ld; mean %.3f",
                  m.worstInterior, m.worstEdge, m.edgePixels, m.strays, m.pixels, m.meanLevels);
    return text;
}
