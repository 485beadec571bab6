// The surroundings of the demo as a function of direction: a sky with a low
// sun, clouds, a sea that mirrors the sky, and a hilly coast along part of
// the horizon. +Y is up; the sun stands behind the starting camera (+Z), so
// the bump-mapped square that the demo opens with reflects it.
#pragma once

#include "vec3d.h"

// Colour in display units 0..1 for the unit direction d.
Colour environmentColour(Vec3d d);

// Unit vector toward the sun.
Vec3d sunDirection();
