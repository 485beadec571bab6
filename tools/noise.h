// Deterministic lattice noise for the generated pictures: integer hashing
// (no library random numbers, so every machine writes the same files),
// gradient noise in 3D, and variants that repeat with a given period so that
// pictures tile.
#pragma once

#include <cstdint>

#include "vec3d.h"

std::uint32_t hash32(std::uint32_t v);
std::uint32_t hashCell(int x, int y, int z, std::uint32_t seed);
// A value in [0, 1) derived from the cell and seed.
double hashUnit(int x, int y, int z, std::uint32_t seed);

// Gradient noise, roughly in -1..1, smooth (quintic fade).
double gradientNoise(Vec3d p, std::uint32_t seed);
// Sum of `octaves` layers, each of double frequency and `gain` times the
// amplitude, normalised to roughly -1..1.
double fractalNoise(Vec3d p, int octaves, double gain, std::uint32_t seed);

// The same in 2D, repeating every `period` lattice units in x and y.
double periodicNoise(double x, double y, int period, std::uint32_t seed);
double periodicFractalNoise(double x, double y, int period, int octaves, double gain,
                            std::uint32_t seed);
