// What the GL_ATI_envmap_bumpmap stand-in remembers of texture objects: the
// format class of each texture's level 0, by name, so that a draw need not
// ask the driver (every glGetTexLevelParameteriv makes Mesa flush).
#pragma once

#include <cstdint>

#include "platform/gl/gl_api.h"
#include "platform/gl/texture_environment.h"

namespace standin {

// The class of an image specified with `internalFormat` (1 to 4, the base
// formats and their sized forms); false for the formats whose class is left
// to the driver's answer (compressed, depth, floating-point, sRGB, ...).
bool formatClassOfInternalFormat(GLint internalFormat, texenv::FormatClass& out);

// The class the driver reports for the bound texture of `target` on the
// active unit (a cube map: its +X face), from its level 0's channel sizes.
texenv::FormatClass formatOfBoundTexture(GLenum target);

// Format classes by texture name, in a table of fixed size; names from
// TABLE_NAMES on are never remembered. Name 0 stands for the default texture
// of each target, and the default 2D texture and cube map are two objects.
class TextureFormatTable {
public:
    static constexpr GLuint TABLE_NAMES = 4096;

    bool find(GLuint name, bool cube, texenv::FormatClass& out) const;
    void learn(GLuint name, bool cube, texenv::FormatClass format);
    void forget(GLuint name, bool cube);
    void forgetAll();

private:
    std::uint8_t* slot(GLuint name, bool cube);
    const std::uint8_t* slot(GLuint name, bool cube) const;

    // 0: not known; otherwise the class + 1.
    std::uint8_t byName_[TABLE_NAMES] = {};
    std::uint8_t defaultCube_ = 0;
};

}  // namespace standin
