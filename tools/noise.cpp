/*
 * Turns integer lattice coordinates and a seed into repeatable pseudo-random values, and blends
 * gradients picked by those values into smooth noise. Both the plain and the repeating functions
 * end in latticeNoise, where a period of 0 means no repetition. The fractal variants sum octaves
 * of it, each octave with its own seed. No state is kept between calls.
 */
#include "noise.h"

#include <cmath>

std::uint32_t hash32(std::uint32_t v) {
    v ^= v >> 16;
    v *= 0x7feb352dU;
    v ^= v >> 15;
    v *= 0x846ca68bU;
    v ^= v >> 16;
    return v;
}

// The coordinates go in one after another with a hash round between, so their order counts: (1, 2,
// 0) and (2, 1, 0) take different paths. The unsigned casts give negative coordinates a defined
// value modulo 2^32.
std::uint32_t hashCell(int x, int y, int z, std::uint32_t seed) {
    std::uint32_t h = hash32(seed ^ 0x9e3779b9U);
    h = hash32(h ^ static_cast<std::uint32_t>(x));
    h = hash32(h ^ static_cast<std::uint32_t>(y) * 0x85ebca6bU);
    h = hash32(h ^ static_cast<std::uint32_t>(z) * 0xc2b2ae35U);
    return h;
}

double hashUnit(int x, int y, int z, std::uint32_t seed) {
    // Keeps the upper 24 bits, so the largest result is 16777215 / 16777216, just below 1.
    return (hashCell(x, y, z, seed) >> 8) * (1.0 / 16777216.0);
}

namespace {

// First and second derivatives are 0 at t = 0 and t = 1, so neighbouring cells join without a
// visible crease.
double fade(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }

// One of 16 gradient directions: the 12 cube edges plus 4 repeated, as in
// improved Perlin noise.
double gradientDot(std::uint32_t h, double x, double y, double z) {
    switch (h & 15) {
    case 0: return x + y;
    case 1: return -x + y;
    case 2: return x - y;
    case 3: return -x - y;
    case 4: return x + z;
    case 5: return -x + z;
    case 6: return x - z;
    case 7: return -x - z;
    case 8: return y + z;
    case 9: return -y + z;
    case 10: return y - z;
    case 11: return -y - z;
    case 12: return x + y;
    case 13: return -y + z;
    case 14: return -x + y;
    default: return -y - z;
    }
}

int wrap(int v, int period) {
    // The remainder takes the sign of v: -1 % 4 is -1, which becomes 3.
    int r = v % period;
    return r < 0 ? r + period : r;
}

double latticeNoise(Vec3d p, std::uint32_t seed, int period) {
    double fx = std::floor(p.x), fy = std::floor(p.y), fz = std::floor(p.z);
    int ix = static_cast<int>(fx), iy = static_cast<int>(fy), iz = static_cast<int>(fz);
    double x = p.x - fx, y = p.y - fy, z = p.z - fz;
    double u = fade(x), v = fade(y), w = fade(z);
    auto corner = [&](int dx, int dy, int dz) {
        int cx = ix + dx, cy = iy + dy;
        if (period > 0) {
            cx = wrap(cx, period);
            cy = wrap(cy, period);
        }
        // Only the hashed cell is wrapped; the offsets stay relative to the real corner, so the
        // noise runs on smoothly across the period's edge.
        return gradientDot(hashCell(cx, cy, iz + dz, seed), x - dx, y - dy, z - dz);
    };
    double x00 = mixd(corner(0, 0, 0), corner(1, 0, 0), u);
    double x10 = mixd(corner(0, 1, 0), corner(1, 1, 0), u);
    double x01 = mixd(corner(0, 0, 1), corner(1, 0, 1), u);
    double x11 = mixd(corner(0, 1, 1), corner(1, 1, 1), u);
    return mixd(mixd(x00, x10, v), mixd(x01, x11, v), w);
}

}  // namespace

double gradientNoise(Vec3d p, std::uint32_t seed) { return latticeNoise(p, seed, 0); }

double fractalNoise(Vec3d p, int octaves, double gain, std::uint32_t seed) {
    double sum = 0, amplitude = 1, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amplitude * gradientNoise(p, seed + 1013u * static_cast<std::uint32_t>(i));
        norm += amplitude;
        amplitude *= gain;
        // Double the frequency and turn a little, so lattice lines of the
        // octaves do not line up.
        p = Vec3d{p.x * 1.6 - p.z * 1.2, p.y * 2.0, p.x * 1.2 + p.z * 1.6} + Vec3d{5.3, 1.7, 9.1};
    }
    // Dividing by the summed amplitudes keeps the range independent of octaves and gain; this
    // needs at least one octave.
    return sum / norm * 1.6;
}

double periodicNoise(double x, double y, int period, std::uint32_t seed) {
    // At z = 0 every whole-number x, y would give 0; halfway between two lattice planes it need
    // not.
    return latticeNoise(Vec3d{x, y, 0.5}, seed, period);
}

double periodicFractalNoise(double x, double y, int period, int octaves, double gain,
                            std::uint32_t seed) {
    double sum = 0, amplitude = 1, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amplitude * periodicNoise(x, y, period, seed + 1013u * static_cast<std::uint32_t>(i));
        norm += amplitude;
        amplitude *= gain;
        x *= 2;
        y *= 2;
        // The period must grow with the coordinates: with period 8, x + 8 becomes 2x + 16 in the
        // second octave, a whole period of 16.
        period *= 2;
    }
    return sum / norm * 1.6;
}
