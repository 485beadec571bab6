// Component-wise sum of two vectors, for walking along edges.
#pragma once

#include "math/vector3.h"

inline Vector3 addVectors(const Vector3& a, const Vector3& b) { return Vector3(a.x + b.x, a.y + b.y, a.z + b.z); }
