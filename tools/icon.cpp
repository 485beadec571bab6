/*
 * Draws a planet picture as a lit globe on a transparent square. For each pixel renderIcon sends a
 * grid of parallel sight lines at a sphere, drops those that miss, and turns each hit into the
 * planet's frame, where samplePlanet looks up its colour. Shading uses the point before that turn,
 * so changing the planet's pose leaves the light where it is.
 */
#include "icon.h"

#include <cmath>

#include "picture_files.h"

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr int SAMPLES = 4;  // per axis, for a smooth rim

// The planet (equirectangular, top row at the north pole) at a direction.
void samplePlanet(const std::vector<std::uint8_t>& rgb, int w, int h, double x, double y, double z,
                  double out[3]) {
    const double longitude = std::atan2(x, z);
    // Rounding can push y slightly past 1, where asin would return NaN.
    const double latitude = std::asin(y < -1 ? -1 : (y > 1 ? 1 : y));
    // Longitude 0 falls in the middle column. Longitude PI gives exactly w, which the remainder
    // wraps to column 0; the south pole gives h, which is clamped to the last row instead.
    int u = static_cast<int>((longitude / (2 * PI) + 0.5) * w) % w;
    int v = static_cast<int>((0.5 - latitude / PI) * h);
    if (u < 0) u += w;
    if (v >= h) v = h - 1;
    if (v < 0) v = 0;
    const std::uint8_t* p = &rgb[(static_cast<size_t>(v) * w + u) * 3];
    for (int c = 0; c < 3; ++c) out[c] = p[c] / 255.0;
}

}  // namespace

std::vector<std::uint8_t> renderIcon(const std::vector<std::uint8_t>& planetRgb, int planetWidth,
                                     int planetHeight, int size) {
    std::vector<std::uint8_t> rgba(static_cast<size_t>(size) * size * 4, 0);
    // Turned a little towards the viewer's upper left, lit from there too.
    const double tilt = 0.35, turn = 0.6;
    const double light[3] = {-0.45, 0.55, 0.70};
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            double colour[3] = {0, 0, 0};
            int covered = 0;
            for (int sy = 0; sy < SAMPLES; ++sy)
                for (int sx = 0; sx < SAMPLES; ++sx) {
                    const double x = ((px + (sx + 0.5) / SAMPLES) / size) * 2 - 1;
                    const double y = 1 - ((py + (sy + 0.5) / SAMPLES) / size) * 2;
                    // The globe's radius is 0.94 of half the picture, which leaves a margin of
                    // about 1.4 pixels at size 48.
                    const double r2 = (x * x + y * y) / (0.94 * 0.94);
                    if (r2 > 1) continue;
                    const double nx = x / 0.94, ny = y / 0.94, nz = std::sqrt(1 - r2);
                    // Into the planet's frame: tilt about x, then turn about y.
                    const double ty = ny * std::cos(tilt) + nz * std::sin(tilt);
                    const double tz = -ny * std::sin(tilt) + nz * std::cos(tilt);
                    const double gx = nx * std::cos(turn) + tz * std::sin(turn);
                    const double gz = -nx * std::sin(turn) + tz * std::cos(turn);
                    double texel[3];
                    samplePlanet(planetRgb, planetWidth, planetHeight, gx, ty, gz, texel);
                    double lit = nx * light[0] + ny * light[1] + nz * light[2];
                    lit = 0.25 + 0.85 * (lit > 0 ? lit : 0);
                    // A white highlight where the light is mirrored to the viewer.
                    const double half[3] = {light[0], light[1], light[2] + 1};
                    const double hl = std::sqrt(half[0] * half[0] + half[1] * half[1] + half[2] * half[2]);
                    double specular = (nx * half[0] + ny * half[1] + nz * half[2]) / hl;
                    specular = specular > 0 ? std::pow(specular, 40) * 0.6 : 0;
                    for (int c = 0; c < 3; ++c) colour[c] += texel[c] * lit + specular;
                    ++covered;
                }
            std::uint8_t* out = &rgba[(static_cast<size_t>(py) * size + px) * 4];
            // No sight line hit: the pixel keeps its zero bytes, fully transparent, and the
            // division below is avoided.
            if (covered == 0) continue;
            // Divided by the hits, not by all 16 samples, so the rim does not darken; alpha alone
            // carries the coverage, for example 0.5 for 8 hits.
            for (int c = 0; c < 3; ++c) out[c] = toByte(colour[c] / covered);
            out[3] = toByte(static_cast<double>(covered) / (SAMPLES * SAMPLES));
        }
    }
    return rgba;
}
