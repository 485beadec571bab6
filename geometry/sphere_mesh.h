// The walk over the unit-sphere mesh shared by the plain and the bump-mapped
// sphere, so both emit the same points with the same surface coordinates.
#pragma once

#include <cmath>

#include "math/vector3.h"
#include "platform/gl/gl_api.h"

// Latitude theta runs from -pi/2 (south pole) to +pi/2 in `stacks` bands,
// longitude phi from 0 (+Z side) toward +X in `slices` steps; the point at
// (theta, phi) is (cos theta sin phi, sin theta, cos theta cos phi). Each band
// is one triangle strip; per column the lower point comes first, then the
// upper one. `emit(point, s, t)` sends one point between glBegin and glEnd.
template <typename EmitPoint>
void walkUnitSphere(int stacks, int slices, EmitPoint emit) {
    if (stacks <= 0) return;
    const float pi = 3.1415927f;
    const float halfPi = 1.5707964f;
    const float thetaStep = pi / static_cast<float>(stacks);
    const float tStep = 1.0f / static_cast<float>(stacks);
    // Without slices each strip still carries its two phi = 0 points.
    const int lastColumn = slices > 0 ? slices : 0;
    for (int i = 0; i < stacks; ++i) {
        const float t0 = static_cast<float>(i) / static_cast<float>(stacks);
        const float theta0 = t0 * pi - halfPi;
        const float theta1 = theta0 + thetaStep;
        const float t1 = t0 + tStep;
        const float cos0 = std::cos(theta0), sin0 = std::sin(theta0);
        const float cos1 = std::cos(theta1), sin1 = std::sin(theta1);
        glBegin(GL_TRIANGLE_STRIP);
        for (int j = 0; j <= lastColumn; ++j) {
            const float s = j == 0 ? 0.0f : static_cast<float>(j) / static_cast<float>(slices);
            const float phi = s * 360.0f * DEG_TO_RAD;
            const float sinPhi = std::sin(phi), cosPhi = std::cos(phi);
            emit(Vector3(cos0 * sinPhi, sin0, cos0 * cosPhi), s, t0);
            emit(Vector3(cos1 * sinPhi, sin1, cos1 * cosPhi), s, t1);
        }
        glEnd();
    }
}
