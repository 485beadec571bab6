// A procedural room around the viewer, for trying one's own surroundings: a
// tiled floor, four painted walls with a window, a door and pictures, and a
// ceiling with a round lamp. +Y is up; the window is ahead (-Z).
#pragma once

#include "../vec3d.h"

// Colour in display units 0..1 for the unit direction d.
Colour roomColour(Vec3d d);
