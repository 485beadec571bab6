/*
 * Finds the format class of a texture and remembers it by name. The class comes either from the
 * internal format an image was specified with or, where that does not settle it, from the channel
 * sizes the driver reports. The table keeps one byte per name, and the lookups and updates of
 * single textures go through slot, which decides where a texture's byte lives or that it has none.
 */
#define EMBM_GL_NO_MACROS
#include "platform/gl/standin_texture_formats.h"

using namespace texenv;

namespace standin {

// Luminance counts as colour here, since it fills red, green and blue and leaves alpha at 1. When
// the answer is false, `out` is left untouched.
bool formatClassOfInternalFormat(GLint internalFormat, FormatClass& out) {
    switch (internalFormat) {
        case 1:
        case GL_LUMINANCE:
        case GL_LUMINANCE4:
        case GL_LUMINANCE8:
        case GL_LUMINANCE12:
        case GL_LUMINANCE16:
        case 3:
        case GL_RGB:
        case GL_R3_G3_B2:
        case GL_RGB4:
        case GL_RGB5:
        case GL_RGB8:
        case GL_RGB10:
        case GL_RGB12:
        case GL_RGB16: out = FORMAT_COLOR; return true;
        case 2:
        case GL_LUMINANCE_ALPHA:
        case GL_LUMINANCE4_ALPHA4:
        case GL_LUMINANCE6_ALPHA2:
        case GL_LUMINANCE8_ALPHA8:
        case GL_LUMINANCE12_ALPHA4:
        case GL_LUMINANCE12_ALPHA12:
        case GL_LUMINANCE16_ALPHA16:
        case 4:
        case GL_RGBA:
        case GL_RGBA2:
        case GL_RGBA4:
        case GL_RGB5_A1:
        case GL_RGBA8:
        case GL_RGB10_A2:
        case GL_RGBA12:
        case GL_RGBA16: out = FORMAT_COLOR_ALPHA; return true;
        case GL_ALPHA:
        case GL_ALPHA4:
        case GL_ALPHA8:
        case GL_ALPHA12:
        case GL_ALPHA16: out = FORMAT_ALPHA; return true;
        case GL_INTENSITY:
        case GL_INTENSITY4:
        case GL_INTENSITY8:
        case GL_INTENSITY12:
        case GL_INTENSITY16: out = FORMAT_INTENSITY; return true;
    }
    return false;
}

FormatClass formatOfBoundTexture(GLenum target) {
    // Level queries take a single face, not the cube map target itself.
    if (target == GL_TEXTURE_CUBE_MAP_ARB) target = GL_TEXTURE_CUBE_MAP_POSITIVE_X_ARB;
    GLint red = 0, alpha = 0, luminance = 0, intensity = 0;
    glDriver.glGetTexLevelParameteriv(target, 0, GL_TEXTURE_RED_SIZE, &red);
    glDriver.glGetTexLevelParameteriv(target, 0, GL_TEXTURE_ALPHA_SIZE, &alpha);
    glDriver.glGetTexLevelParameteriv(target, 0, GL_TEXTURE_LUMINANCE_SIZE, &luminance);
    glDriver.glGetTexLevelParameteriv(target, 0, GL_TEXTURE_INTENSITY_SIZE, &intensity);
    // Intensity is tested first because it supplies colour and alpha at once and has a class of
    // its own.
    if (intensity > 0) return FORMAT_INTENSITY;
    bool color = red > 0 || luminance > 0;
    if (color) return alpha > 0 ? FORMAT_COLOR_ALPHA : FORMAT_COLOR;
    return alpha > 0 ? FORMAT_ALPHA : FORMAT_NO_CHANNELS;
}

// Cube maps with a non-zero name share byName_ with the other targets, as GL gives a texture name
// to one target only. Null means the name is 4096 or above, and callers must check for it.
const std::uint8_t* TextureFormatTable::slot(GLuint name, bool cube) const {
    if (name == 0 && cube) return &defaultCube_;
    return name < TABLE_NAMES ? &byName_[name] : nullptr;
}

std::uint8_t* TextureFormatTable::slot(GLuint name, bool cube) {
    return const_cast<std::uint8_t*>(static_cast<const TextureFormatTable*>(this)->slot(name, cube));
}

bool TextureFormatTable::find(GLuint name, bool cube, FormatClass& out) const {
    const std::uint8_t* s = slot(name, cube);
    if (!s || *s == 0) return false;
    // Undoes the + 1 of learn, which keeps class 0 (FORMAT_COLOR_ALPHA) distinct from an unknown
    // entry: FORMAT_COLOR, code 1, is stored as 2.
    out = static_cast<FormatClass>(*s - 1);
    return true;
}

// A name beyond the table is dropped silently, so a later find still answers false and the caller
// needs another way to get the class.
void TextureFormatTable::learn(GLuint name, bool cube, FormatClass format) {
    if (std::uint8_t* s = slot(name, cube)) *s = static_cast<std::uint8_t>(format + 1);
}

void TextureFormatTable::forget(GLuint name, bool cube) {
    if (std::uint8_t* s = slot(name, cube)) *s = 0;
}

void TextureFormatTable::forgetAll() {
    for (std::uint8_t& s : byName_) s = 0;
    defaultCube_ = 0;
}

}  // namespace standin
