// The matrix stacks of the fixed pipeline as the shader layer keeps them:
// modelview, projection and one texture matrix per unit, each a Matrix4
// (math/gl_matrices.h builds the matrices of the calls). Pure arithmetic, no
// GL.
#pragma once

#include <cstdint>

#include "math/gl_matrices.h"
#include "math/matrix4.h"

namespace shaderlayer {

constexpr int LAYER_UNITS = 4;  // texture units the layer offers

enum class StackError { None, Overflow, Underflow };

// One stack of fixed depth; the top is the current matrix.
template <int Depth>
class MatrixStack {
public:
    MatrixStack() = default;
    Matrix4& top() { return items_[depth_]; }
    const Matrix4& top() const { return items_[depth_]; }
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
    Matrix4 items_[Depth];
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

    const Matrix4& current() const;
    void load(const Matrix4& m);
    void multiply(const Matrix4& m);
    StackError push();
    StackError pop();

    const Matrix4& modelview() const { return modelview_.top(); }
    const Matrix4& projection() const { return projection_.top(); }
    const Matrix4& texture(int unit) const { return texture_[unit].top(); }
    int depth(unsigned glMode) const;

    std::uint32_t modelviewSerial = 1, projectionSerial = 1, textureSerial = 1;

private:
    Matrix4& currentMutable();
    void changed();

    Mode mode_ = MODELVIEW;
    int unit_ = 0;
    MatrixStack<32> modelview_;
    MatrixStack<32> projection_;
    MatrixStack<10> texture_[LAYER_UNITS];
};

}  // namespace shaderlayer
