/*
 * Routes each matrix operation to the stack chosen by the current mode, with the active unit
 * picking among the texture stacks. Loads, multiplications and successful pops then bump that
 * mode's serial, by which a program can tell that its matrix is old. The texture units share one
 * serial.
 */
#include "platform/gl/shader_layer_matrices.h"

namespace shaderlayer {

namespace {

constexpr unsigned GL_MODELVIEW_ENUM = 0x1700;
constexpr unsigned GL_PROJECTION_ENUM = 0x1701;
constexpr unsigned GL_TEXTURE_ENUM = 0x1702;

}  // namespace

bool MatrixStacks::setMode(unsigned glMode) {
    switch (glMode) {
        case GL_MODELVIEW_ENUM: mode_ = MODELVIEW; return true;
        case GL_PROJECTION_ENUM: mode_ = PROJECTION; return true;
        case GL_TEXTURE_ENUM: mode_ = TEXTURE; return true;
    }
    return false;
}

unsigned MatrixStacks::glMode() const {
    return mode_ == MODELVIEW ? GL_MODELVIEW_ENUM : mode_ == PROJECTION ? GL_PROJECTION_ENUM : GL_TEXTURE_ENUM;
}

const Matrix4& MatrixStacks::current() const {
    switch (mode_) {
        case MODELVIEW: return modelview_.top();
        case PROJECTION: return projection_.top();
        default: return texture_[unit_].top();
    }
}

// Reuses the selection in current(); the cast is valid because this method is itself non-const.
Matrix4& MatrixStacks::currentMutable() { return const_cast<Matrix4&>(current()); }

void MatrixStacks::changed() {
    switch (mode_) {
        case MODELVIEW: ++modelviewSerial; break;
        case PROJECTION: ++projectionSerial; break;
        default: ++textureSerial; break;
    }
}

void MatrixStacks::load(const Matrix4& m) {
    currentMutable() = m;
    changed();
}

void MatrixStacks::multiply(const Matrix4& m) {
    Matrix4& top = currentMutable();
    // The new matrix goes on the right, so it acts on a vertex before the older ones. The `::`
    // reaches the free function instead of this method.
    top = ::multiply(top, m);
    changed();
}

// No serial changes, as the new top is a copy of the old.
StackError MatrixStacks::push() {
    switch (mode_) {
        case MODELVIEW: return modelview_.push();
        case PROJECTION: return projection_.push();
        default: return texture_[unit_].push();
    }
}

StackError MatrixStacks::pop() {
    StackError e;
    switch (mode_) {
        case MODELVIEW: e = modelview_.pop(); break;
        case PROJECTION: e = projection_.pop(); break;
        default: e = texture_[unit_].pop(); break;
    }
    if (e == StackError::None) changed();
    return e;
}

// Asks by enum, independent of the current mode; values other than modelview and projection give
// the active unit's texture stack.
int MatrixStacks::depth(unsigned glMode) const {
    switch (glMode) {
        case GL_MODELVIEW_ENUM: return modelview_.depth();
        case GL_PROJECTION_ENUM: return projection_.depth();
        default: return texture_[unit_].depth();
    }
}

}  // namespace shaderlayer
