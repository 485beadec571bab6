// The matrices that GL's matrix calls multiply onto the current one, built as
// GL implementations commonly build them: glTranslatef, glScalef, glRotatef,
// glOrtho and gluPerspective; and the normal matrix of a modelview.
#pragma once

#include "math/matrix4.h"

Matrix4 translationMatrix(float x, float y, float z);
Matrix4 scalingMatrix(float x, float y, float z);
// glRotatef: degrees about (x, y, z), which need not be of unit length.
Matrix4 rotationMatrix(float degrees, float x, float y, float z);
Matrix4 orthoMatrix(double l, double r, double b, double t, double n, double f);
// gluPerspective's matrix.
Matrix4 perspectiveMatrix(double fovyDegrees, double aspect, double zNear, double zFar);
// The inverse transpose of the upper 3 x 3 (column-major, 9 values), which
// turns object normals into eye normals; the identity for a singular matrix.
void normalMatrix(const Matrix4& modelview, float out[9]);
