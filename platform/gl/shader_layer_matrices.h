// The matrix stacks of the fixed pipeline as the shader layer keeps them:
// modelview, projection and one texture matrix per unit, column-major like
// GL, with every matrix call the program makes. Pure arithmetic, no GL.
#pragma once

#include <cstdint>

namespace shaderlayer {

constexpr int LAYER_UNITS = 4;  // texture units the layer offers

struct Mat4 {
    float m[16];
};

Mat4 identityMatrix();
// a * b, as glMultMatrix multiplies the current matrix a by b.
Mat4 multiplyMatrices(const Mat4& a, const Mat4& b);
Mat4 translationMatrix(float x, float y, float z);
Mat4 scalingMatrix(float x, float y, float z);
// glRotatef: degrees about (x, y, z), which need not be of unit length.
Mat4 rotationMatrix(float degrees, float x, float y, float z);
Mat4 orthoMatrix(double l, double r, double b, double t, double n, double f);
// gluPerspective's matrix.
Mat4 perspectiveMatrix(double fovyDegrees, double aspect, double zNear, double zFar);
// The inverse transpose of the upper 3 x 3 (column-major, 9 values), which
// turns object normals into eye normals; the identity for a singular matrix.
void normalMatrix(const Mat4& modelview, float out[9]);

enum class StackError { None, Overflow, Underflow };

// One stack of fixed depth; the top is the current matrix.
template <int Depth>
class MatrixStack {
public:
    MatrixStack() { items_[0] = identityMatrix(); }
    Mat4& top() { return items_[depth_]; }
    const Mat4& top() const { return items_[depth_]; }
    StackError push() {
        if (depth_ + 1 >= Depth) return StackError::Overflow;
        items_[depth_ + 1] = items_[depth_];
        ++depth_;
        return StackError::None;
    }
    StackError pop() {
        if (depth_ == 0) return StackError::Underflow;
        --depth_;
        return StackError::None;
    }
    int depth() const { return depth_ + 1; }

private:
    Mat4 items_[Depth];
    int depth_ = 0;
};

// The stacks and the current mode; every change of a matrix bumps its serial,
// so that a program knows when to send it again.
class MatrixStacks {
public:
    enum Mode { MODELVIEW, PROJECTION, TEXTURE };

    // GL_MODELVIEW, GL_PROJECTION or GL_TEXTURE; false for another value.
    bool setMode(unsigned glMode);
    unsigned glMode() const;
    void setActiveUnit(int unit) { unit_ = unit; }

    const Mat4& current() const;
    void load(const Mat4& m);
    void multiply(const Mat4& m);
    StackError push();
    StackError pop();

    const Mat4& modelview() const { return modelview_.top(); }
    const Mat4& projection() const { return projection_.top(); }
    const Mat4& texture(int unit) const { return texture_[unit].top(); }
    int depth(unsigned glMode) const;

    std::uint32_t modelviewSerial = 1, projectionSerial = 1, textureSerial = 1;

private:
    Mat4& currentMutable();
    void changed();

    Mode mode_ = MODELVIEW;
    int unit_ = 0;
    MatrixStack<32> modelview_;
    MatrixStack<32> projection_;
    MatrixStack<10> texture_[LAYER_UNITS];
};

}  // namespace shaderlayer
