// The shader layer's textures: the formats a core or ES context lacks
// (luminance, alpha, intensity and luminance-alpha, unsized and generic
// compressed internal formats, BGR(A) data on ES) stored as formats it has,
// with the same samples once the program's fetch rebuilds the GL 1.x texel
// (shader_layer_state.h, Layout); GL_CLAMP as GL_CLAMP_TO_EDGE;
// GL_GENERATE_MIPMAP_SGIS and gluBuild2DMipmaps through glGenerateMipmap;
// glReadPixels of formats ES cannot read through an RGBA read, and
// glGetTexImage through a framebuffer where ES has none. Conversions
// run at upload (and at a screenshot), never per frame.
#define EMBM_GL_NO_MACROS
#include <cstring>
#include <new>

#include "platform/gl/shader_layer_context.h"

using namespace texenv;

namespace shaderlayer {

namespace {

// The program's alignments, copied by layerPixelStorei so that conversions can step over the
// program's rows and put the driver's setting back without a glGet. 4 is GL's initial value.
GLint unpackAlignment = 4;
GLint packAlignment = 4;

// What an internal format becomes: the stored format and the layout.
struct Storage {
    GLint internalFormat;
    GLenum format;  // the transfer format of that storage
    Layout layout;
    // Kept in the texture's record by remember; layerTexSubImage2D needs it to tell GL_RGB storage
    // from GL_RGBA, since both have LAYOUT_RGBA.
    FormatClass formatClass;
};

// Leaves `out` untouched when it returns false, so a caller must fill in a fallback before using
// it, as layerTexImage2D and layerCopyTexImage2D do.
bool storageOf(GLint internalFormat, Storage& out) {
    switch (internalFormat) {
        // GL 1.x also accepts a plain component count, 1 to 4, as the internal format; each count
        // shares the case of its unsized format.
        case 1:
        case GL_LUMINANCE:
        case GL_LUMINANCE8:
        case GL_COMPRESSED_LUMINANCE: out = {GL_R8, GL_RED, LAYOUT_LUMINANCE_R, FORMAT_COLOR}; return true;
        case 2:
        case GL_LUMINANCE_ALPHA:
        case GL_LUMINANCE8_ALPHA8:
        case GL_COMPRESSED_LUMINANCE_ALPHA:
            out = {GL_RG8, GL_RG, LAYOUT_LUMINANCE_ALPHA_RG, FORMAT_COLOR_ALPHA};
            return true;
        case GL_ALPHA:
        case GL_ALPHA8:
        case GL_COMPRESSED_ALPHA: out = {GL_R8, GL_RED, LAYOUT_ALPHA_R, FORMAT_ALPHA}; return true;
        case GL_INTENSITY:
        case GL_INTENSITY8:
        // Stored byte for byte like luminance. Only the layout and the format class keep the two
        // apart, so they must travel with the texture.
        case GL_COMPRESSED_INTENSITY: out = {GL_R8, GL_RED, LAYOUT_INTENSITY_R, FORMAT_INTENSITY}; return true;
        case 3:
        case GL_RGB:
        case GL_RGB8:
        case GL_COMPRESSED_RGB: out = {GL_RGB8, GL_RGB, LAYOUT_RGBA, FORMAT_COLOR}; return true;
        case 4:
        case GL_RGBA:
        case GL_RGBA8:
        case GL_COMPRESSED_RGBA: out = {GL_RGBA8, GL_RGBA, LAYOUT_RGBA, FORMAT_COLOR_ALPHA}; return true;
    }
    return false;
}

// Components of one pixel of transfer format `format` (unsigned bytes) as GL
// unpacks them into R, G, B, A.
bool unpackPixel(GLenum format, const std::uint8_t* p, std::uint8_t rgba[4]) {
    // Channels the format lacks keep these values. BGR bytes 10, 20, 30 become 30, 20, 10, 255,
    // and storing them as luminance-alpha then writes 30, 255.
    rgba[0] = rgba[1] = rgba[2] = 0;
    rgba[3] = 255;
    switch (format) {
        case GL_RED:
        case GL_LUMINANCE: rgba[0] = p[0]; return true;
        case GL_ALPHA: rgba[3] = p[0]; return true;
        case GL_RG: rgba[0] = p[0]; rgba[1] = p[1]; return true;
        case GL_LUMINANCE_ALPHA: rgba[0] = p[0]; rgba[3] = p[1]; return true;
        case GL_RGB: std::memcpy(rgba, p, 3); return true;
        case GL_RGBA: std::memcpy(rgba, p, 4); return true;
        case GL_BGR: rgba[0] = p[2]; rgba[1] = p[1]; rgba[2] = p[0]; return true;
        case GL_BGRA: rgba[0] = p[2]; rgba[1] = p[1]; rgba[2] = p[0]; rgba[3] = p[3]; return true;
    }
    return false;
}

// 0 stands for a format the layer cannot take apart; convert, layerReadPixels and layerGetTexImage
// test for it before sizing any buffer.
int componentsOf(GLenum format) {
    switch (format) {
        case GL_RED:
        case GL_ALPHA:
        case GL_LUMINANCE: return 1;
        case GL_RG:
        case GL_LUMINANCE_ALPHA: return 2;
        case GL_RGB:
        case GL_BGR: return 3;
        case GL_RGBA:
        case GL_BGRA: return 4;
    }
    return 0;
}

// Where a stored channel comes from in the unpacked RGBA of GL 1.x: the
// luminance and intensity formats take red, the alpha format alpha.
void storePixel(Layout layout, GLenum storageFormat, const std::uint8_t rgba[4], std::uint8_t* out) {
    // Writes exactly componentsOf(storageFormat) bytes, the step convert advances by; a new layout
    // must keep the two equal.
    switch (layout) {
        case LAYOUT_ALPHA_R: out[0] = rgba[3]; return;
        case LAYOUT_LUMINANCE_R:
        case LAYOUT_INTENSITY_R: out[0] = rgba[0]; return;
        case LAYOUT_LUMINANCE_ALPHA_RG: out[0] = rgba[0]; out[1] = rgba[3]; return;
        // LAYOUT_RGBA covers three- and four-byte storage, so the length comes from the format.
        // Copying from R, G, B, A order is also what turns BGR(A) data round for ES.
        default: std::memcpy(out, rgba, static_cast<std::size_t>(componentsOf(storageFormat))); return;
    }
}

// True when data of `format` can go to the driver as it is for `storage`.
bool passesAsIs(GLenum format, Layout layout, GLenum storageFormat) {
    if (layout == LAYOUT_RGBA) {
        if (format == storageFormat) return true;
        // BGR(A) data: core contexts take it, ES contexts do not.
        return !layer.es && ((format == GL_BGR && storageFormat == GL_RGB) || (format == GL_BGRA && storageFormat == GL_RGBA));
    }
    // Single-channel data already holds the stored channel.
    if (storageFormat == GL_RED)
        return (layout == LAYOUT_ALPHA_R && format == GL_ALPHA) ||
               (layout != LAYOUT_ALPHA_R && (format == GL_LUMINANCE || format == GL_RED));
    // Two-channel storage is what remains here: both formats already hold two bytes in the order
    // red and green are stored.
    return format == GL_LUMINANCE_ALPHA || format == GL_RG;
}

// Rounds a row up to the alignment: 5 pixels of 3 components are 15 bytes, and with alignment 4
// the next row starts at (15 + 3) / 4 * 4 = 16.
std::size_t rowBytes(int width, int components, int alignment) {
    std::size_t row = static_cast<std::size_t>(width) * static_cast<std::size_t>(components);
    const std::size_t a = static_cast<std::size_t>(alignment);
    return (row + a - 1) / a * a;
}

// A converted copy of `pixels` (rows packed tightly), or null.
std::uint8_t* convert(const void* pixels, int w, int h, GLenum format, Layout layout, GLenum storageFormat) {
    // `pixels` must not be null. The caller owns the returned array and frees it with delete[].
    const int inComponents = componentsOf(format);
    const int outComponents = componentsOf(storageFormat);
    if (!inComponents || w <= 0 || h <= 0) return nullptr;
    std::uint8_t* out = new (std::nothrow) std::uint8_t[static_cast<std::size_t>(w) * h * outComponents];
    if (!out) return nullptr;
    // Source rows carry the program's padding while the output has none, which is why
    // uploadConverted sets the unpack alignment to 1 before sending it.
    const std::size_t inRow = rowBytes(w, inComponents, unpackAlignment);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* src = static_cast<const std::uint8_t*>(pixels) + inRow * static_cast<std::size_t>(y);
        std::uint8_t* dst = out + static_cast<std::size_t>(y) * w * outComponents;
        for (int x = 0; x < w; ++x) {
            std::uint8_t rgba[4];
            unpackPixel(format, src + x * inComponents, rgba);
            storePixel(layout, storageFormat, rgba, dst + x * outComponents);
        }
    }
    return out;
}

// True for the targets the layer keeps records of: GL_TEXTURE_2D,
// GL_TEXTURE_CUBE_MAP and its faces. Proxies and other targets go to the
// driver and leave the records alone.
bool followedTarget(GLenum target) {
    // The six face enumerants are consecutive, from positive X to negative Z, so a range test
    // finds them.
    return target == GL_TEXTURE_2D || target == GL_TEXTURE_CUBE_MAP ||
           (target >= GL_TEXTURE_CUBE_MAP_POSITIVE_X && target <= GL_TEXTURE_CUBE_MAP_NEGATIVE_Z);
}

// Anything but GL_TEXTURE_2D is taken as a cube map, so callers pass followed targets. The layer's
// own bindings cover the first LAYER_UNITS units; for a unit beyond them the driver is asked.
GLuint boundName(GLenum target) {
    const bool cube = target != GL_TEXTURE_2D;
    if (layer.activeUnit < LAYER_UNITS) return cube ? layer.boundCube[layer.activeUnit] : layer.bound2D[layer.activeUnit];
    GLint name = 0;
    glDriver.glGetIntegerv(cube ? GL_TEXTURE_BINDING_CUBE_MAP : GL_TEXTURE_BINDING_2D, &name);
    return static_cast<GLuint>(name);
}

bool isCubeFace(GLenum target) {
    return target >= GL_TEXTURE_CUBE_MAP_POSITIVE_X && target <= GL_TEXTURE_CUBE_MAP_NEGATIVE_Z;
}

// Image calls name a single face, but bindings and glGenerateMipmap belong to the whole cube map.
GLenum bindTargetOf(GLenum target) { return isCubeFace(target) ? GL_TEXTURE_CUBE_MAP : target; }

// The record of the texture bound to `target`, null for targets not followed.
TextureInfo* boundInfo(GLenum target) {
    // Null also comes back when textureInfo has no slot left for a large name, so callers check
    // the result even for a followed target.
    return followedTarget(target) ? textureInfo(boundName(bindTargetOf(target))) : nullptr;
}

// A 2D texture uses the first entry of the per-face records, which is where textureComplete looks
// when it checks one face.
int faceOf(GLenum target) { return isCubeFace(target) ? static_cast<int>(target - GL_TEXTURE_CUBE_MAP_POSITIVE_X) : 0; }

// A level specified: its face's bit, and its size (faces of another size
// at that level no longer count).
void noteLevel(GLenum target, GLint level, GLsizei w, GLsizei h) {
    TextureInfo* info = boundInfo(target);
    // faceLevels holds a bit per level in 16 bits, so levels 0 to 15 can be recorded.
    if (!info || level < 0 || level >= 16) return;
    const std::uint16_t bit = static_cast<std::uint16_t>(1u << level);
    const bool sized = w > 0 && h > 0 && w < 65536 && h < 65536;
    // The size is kept once per level for all faces. If six faces have level 0 at 64x64 and one is
    // specified again at 32x32, the other five lose their bit and the cube map is incomplete until
    // they follow.
    if (info->levelWidth[level] != w || info->levelHeight[level] != h)
        for (std::uint16_t& face : info->faceLevels) face = static_cast<std::uint16_t>(face & ~bit);
    // A size of 0 means no image at this level. Sizes that do not fit 16 bits are recorded that
    // way too instead of being cut short.
    info->levelWidth[level] = static_cast<std::uint16_t>(sized ? w : 0);
    info->levelHeight[level] = static_cast<std::uint16_t>(sized ? h : 0);
    std::uint16_t& face = info->faceLevels[faceOf(target)];
    face = static_cast<std::uint16_t>(sized ? face | bit : face & ~bit);
    // textureComplete reads these records, so its answer may have changed.
    layer.keyDirty = true;
}

// glGenerateMipmap: every level below the base, of every face with a base.
void noteMipmaps(GLenum bindTarget) {
    TextureInfo* info = boundInfo(bindTarget);
    // A base level past the recorded range has no size to start from; textureComplete reports such
    // a texture as incomplete.
    if (!info || info->baseLevel >= 16) return;
    const int base = info->baseLevel;
    int w = info->levelWidth[base], h = info->levelHeight[base];
    if (!w || !h) return;
    std::uint16_t chain = 0;
    // Follows GL's halving down to 1x1. A 64x16 base at level 0 gives 32x8, 16x4, 8x2, 4x1, 2x1
    // and 1x1, so `chain` ends as 0x7F, levels 0 to 6.
    for (int level = base; level < 16; ++level) {
        chain = static_cast<std::uint16_t>(chain | (1u << level));
        info->levelWidth[level] = static_cast<std::uint16_t>(w);
        info->levelHeight[level] = static_cast<std::uint16_t>(h);
        if (w == 1 && h == 1) break;
        w = w > 1 ? w / 2 : 1;
        h = h > 1 ? h / 2 : 1;
    }
    // A face without a base image gets no levels, so the cube map stays incomplete until that face
    // is specified.
    for (std::uint16_t& face : info->faceLevels)
        if (face & (1u << base)) face = static_cast<std::uint16_t>(face | chain);
    layer.keyDirty = true;
}

void generateMipmaps(GLenum bindTarget) {
    glDriver.glGenerateMipmap(bindTarget);
    noteMipmaps(bindTarget);
}

// The program's own calls come through here too; sent straight to the driver, they would leave the
// level records behind and textureComplete would miss the new levels.
void EMBM_GLAPI layerGenerateMipmap(GLenum target) { generateMipmaps(target); }

// After level 0 of `target` changed: the mipmaps GL_GENERATE_MIPMAP_SGIS
// asks for (a cube map once all its faces have an image).
void levelZeroChanged(GLenum target, GLint level) {
    if (level != 0) return;
    // Works on the record, so callers that specify an image run remember first: the face bit and
    // the base size must be in place before generation is decided.
    TextureInfo* info = boundInfo(target);
    if (!info || !info->generateMipmap) return;
    // One bit per face: 0x3F is all six. Until then glGenerateMipmap would fail on an incomplete
    // cube map, so the last face to arrive starts it.
    if (isCubeFace(target) && info->cubeFaces != 0x3F) return;
    generateMipmaps(bindTargetOf(target));
}

// Shared by full and partial uploads: `x` and `y` count only with `sub`, and s.internalFormat only
// without it. Unsigned bytes are the one type converted; other types go on with the data
// unchanged.
void uploadConverted(GLenum target, GLint level, const Storage& s, GLsizei w, GLsizei h, GLenum format, GLenum type,
                     const GLvoid* pixels, bool sub, GLint x, GLint y) {
    const void* data = pixels;
    std::uint8_t* converted = nullptr;
    GLenum sendFormat = format;
    if (pixels && type == GL_UNSIGNED_BYTE && !passesAsIs(format, s.layout, s.format)) {
        converted = convert(pixels, w, h, format, s.layout, s.format);
        // Nothing has been sent and the unpack alignment is still the program's, so there is
        // nothing to undo.
        if (!converted) return recordError(GL_OUT_OF_MEMORY);
        data = converted;
        sendFormat = s.format;
        // The converted rows are tight. With alignment 4 the driver would step 8 bytes for a
        // 5-pixel GL_RED row and read past the end of the copy.
        glDriver.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    } else if (!pixels || passesAsIs(format, s.layout, s.format)) {
        // Data of the stored channels under another name (GL_ALPHA for GL_RED).
        if (!(s.layout == LAYOUT_RGBA && (format == GL_BGR || format == GL_BGRA))) sendFormat = s.format;
    }
    if (sub)
        glDriver.glTexSubImage2D(target, level, x, y, w, h, sendFormat, type, data);
    else
        glDriver.glTexImage2D(target, level, s.internalFormat, w, h, 0, sendFormat, type, data);
    if (converted) {
        // Puts back the program's own value, since it may upload again without setting it. The
        // copy can go as well: glTexImage2D and glTexSubImage2D have read client memory by the
        // time they return.
        glDriver.glPixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignment);
        delete[] converted;
    }
}

void remember(GLenum target, GLint level, const Storage& s, bool known, GLsizei w, GLsizei h) {
    // Runs for each level, while the fields below describe the texture as a whole and follow level
    // 0.
    noteLevel(target, level, w, h);
    if (level != 0) return;
    TextureInfo* info = boundInfo(target);
    if (!info) return;
    info->width = static_cast<std::uint16_t>(w > 0 && w < 65536 ? w : 0);
    info->height = static_cast<std::uint16_t>(h > 0 && h < 65536 ? h : 0);
    // `known` says the layer chose the storage itself. Without it, later partial uploads and
    // read-backs treat the texture as plain RGBA.
    info->known = known ? 1 : 0;
    info->layout = s.layout;
    info->formatClass = s.formatClass;
    // Gathers the faces whose level 0 has been specified, which levelZeroChanged and
    // layerBuild2DMipmaps compare with 0x3F.
    if (isCubeFace(target)) info->cubeFaces |= static_cast<std::uint8_t>(1u << (target - GL_TEXTURE_CUBE_MAP_POSITIVE_X));
    layer.keyDirty = true;
}

void EMBM_GLAPI layerTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei w, GLsizei h, GLint border,
                                GLenum format, GLenum type, const GLvoid* pixels) {
    Storage s;
    if (!storageOf(internalFormat, s)) {
        // Formats storageOf does not list go through with the program's own arguments, border
        // included; the converted path sends a border of 0.
        glDriver.glTexImage2D(target, level, internalFormat, w, h, border, format, type, pixels);
        s = {internalFormat, format, LAYOUT_RGBA, FORMAT_COLOR_ALPHA};
        remember(target, level, s, false, w, h);
    } else {
        uploadConverted(target, level, s, w, h, format, type, pixels, false, 0, 0);
        remember(target, level, s, true, w, h);
    }
    // Last, because generation reads the size and the face bits remember has just written.
    levelZeroChanged(target, level);
}

void EMBM_GLAPI layerTexSubImage2D(GLenum target, GLint level, GLint x, GLint y, GLsizei w, GLsizei h, GLenum format,
                                   GLenum type, const GLvoid* pixels) {
    const TextureInfo* info = boundInfo(target);
    Storage s = {GL_RGBA8, GL_RGBA, LAYOUT_RGBA, FORMAT_COLOR_ALPHA};
    // The program names its data's format, not the storage's, so the stored transfer format is
    // worked out again from the record: GL_RG for luminance-alpha, GL_RED for the other
    // single-channel layouts, and GL_RGB or GL_RGBA by format class.
    if (info && info->known) {
        s.layout = static_cast<Layout>(info->layout);
        s.format = s.layout == LAYOUT_LUMINANCE_ALPHA_RG ? GL_RG
                   : s.layout != LAYOUT_RGBA             ? GL_RED
                   : info->formatClass == FORMAT_COLOR   ? GL_RGB
                                                         : GL_RGBA;
    } else {
        // With no known storage, BGR(A) is given its RGB(A) counterpart, so ES gets swapped bytes
        // while desktop GL takes the data as it is. Any other format equals itself and passes
        // through.
        s.format = format == GL_BGR ? GL_RGB : format == GL_BGRA ? GL_RGBA : format;
    }
    uploadConverted(target, level, s, w, h, format, type, pixels, true, x, y);
    // The size is unchanged, so no level is noted, but new texels in level 0 make generated
    // mipmaps stale.
    levelZeroChanged(target, level);
}

void EMBM_GLAPI layerCopyTexImage2D(GLenum target, GLint level, GLenum internalFormat, GLint x, GLint y, GLsizei w,
                                    GLsizei h, GLint border) {
    Storage s;
    const bool known = storageOf(static_cast<GLint>(internalFormat), s);
    if (!known) s = {static_cast<GLint>(internalFormat), GL_RGBA, LAYOUT_RGBA, FORMAT_COLOR_ALPHA};
    // ES copies only into unsized formats of the frame buffer's kind.
    GLenum copied = static_cast<GLenum>(s.internalFormat);
    // The stored transfer format doubles as the unsized internal format: GL_LUMINANCE8, stored as
    // GL_R8, is copied as GL_RED.
    if (layer.es && known) copied = s.format == GL_RGB ? GL_RGB : s.format == GL_RGBA ? GL_RGBA : s.format;
    glDriver.glCopyTexImage2D(target, level, copied, x, y, w, h, border);
    remember(target, level, s, known, w, h);
    levelZeroChanged(target, level);
}

void EMBM_GLAPI layerCopyTexSubImage2D(GLenum target, GLint level, GLint xoff, GLint yoff, GLint x, GLint y, GLsizei w,
                                       GLsizei h) {
    glDriver.glCopyTexSubImage2D(target, level, xoff, yoff, x, y, w, h);
    levelZeroChanged(target, level);
}

GLint EMBM_GLAPI layerBuild2DMipmaps(GLenum target, GLint internalFormat, GLsizei w, GLsizei h, GLenum format,
                                     GLenum type, const void* data) {
    if (w <= 0 || h <= 0) return GLU_INVALID_VALUE;
    // Goes through the layer's own entry, so the format is converted and level 0 recorded before
    // the chain is built from it. The image keeps its size; it is not scaled to a power of two.
    layerTexImage2D(target, 0, internalFormat, w, h, 0, format, type, data);
    TextureInfo* info = boundInfo(target);
    // gluBuild2DMipmaps is called face by face on a cube map, but glGenerateMipmap needs all six,
    // so the chain waits for the last one.
    if (!isCubeFace(target) || (info && info->cubeFaces == 0x3F)) generateMipmaps(bindTargetOf(target));
    return 0;
}

GLint wrapMode(GLint mode) { return mode == GL_CLAMP ? GL_CLAMP_TO_EDGE : mode; }

// The parameters completeness depends on, noted on their way to the driver.
void noteTexParameter(GLenum target, GLenum pname, GLint value) {
    TextureInfo* info = boundInfo(target);
    if (!info) return;
    switch (pname) {
        // The two filters without mipmaps are named; any other value makes textureComplete check
        // the levels below the base as well.
        case GL_TEXTURE_MIN_FILTER: info->mipmapFilter = value != GL_NEAREST && value != GL_LINEAR; break;
        // Clamped to fit the 8-bit field. No answer is lost: from 16 upwards textureComplete
        // returns false whatever the exact value.
        case GL_TEXTURE_BASE_LEVEL: info->baseLevel = static_cast<std::uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value); break;
        // 1000 is GL's initial maximum level, and already far beyond the 16 levels recorded.
        case GL_TEXTURE_MAX_LEVEL: info->maxLevel = static_cast<std::uint16_t>(value < 0 ? 0 : value > 1000 ? 1000 : value); break;
        default: return;
    }
    layer.keyDirty = true;
}

// True means the parameter has been dealt with and must not reach the driver: core and ES contexts
// have no GL_GENERATE_MIPMAP and would raise an error.
bool takeTexParameter(GLenum target, GLenum pname, GLint value) {
    if (pname != GL_GENERATE_MIPMAP) {
        noteTexParameter(target, pname, value);
        return false;
    }
    // Setting the flag builds nothing by itself; the next change of level 0 does, through
    // levelZeroChanged.
    if (TextureInfo* info = boundInfo(target)) info->generateMipmap = value ? 1 : 0;
    return true;
}

void EMBM_GLAPI layerTexParameteri(GLenum target, GLenum pname, GLint param) {
    if (takeTexParameter(target, pname, param)) return;
    if (pname == GL_TEXTURE_WRAP_S || pname == GL_TEXTURE_WRAP_T || pname == GL_TEXTURE_WRAP_R) param = wrapMode(param);
    glDriver.glTexParameteri(target, pname, param);
}

void EMBM_GLAPI layerTexParameterf(GLenum target, GLenum pname, GLfloat param) {
    // Enumerants sent as floats survive the cast, being small enough for a float to hold exactly.
    // Other parameters are passed on below as floats, so a fractional value keeps its fraction.
    if (takeTexParameter(target, pname, static_cast<GLint>(param))) return;
    if (pname == GL_TEXTURE_WRAP_S || pname == GL_TEXTURE_WRAP_T || pname == GL_TEXTURE_WRAP_R)
        return glDriver.glTexParameteri(target, pname, wrapMode(static_cast<GLint>(param)));
    glDriver.glTexParameterf(target, pname, param);
}

void EMBM_GLAPI layerGetTexParameteriv(GLenum target, GLenum pname, GLint* params) {
    // The driver never saw this parameter, as takeTexParameter kept it, so the answer has to come
    // from the record.
    if (pname == GL_GENERATE_MIPMAP && params) {
        const TextureInfo* info = boundInfo(target);
        params[0] = info && info->generateMipmap ? GL_TRUE : GL_FALSE;
        return;
    }
    glDriver.glGetTexParameteriv(target, pname, params);
}

void EMBM_GLAPI layerPixelStorei(GLenum pname, GLint param) {
    if (pname == GL_UNPACK_ALIGNMENT) unpackAlignment = param;
    if (pname == GL_PACK_ALIGNMENT) packAlignment = param;
    glDriver.glPixelStorei(pname, param);
}

// ES reads GL_RGBA with unsigned bytes; other formats are read that way
// and packed here.
void EMBM_GLAPI layerReadPixels(GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type, GLvoid* pixels) {
    const int components = componentsOf(format);
    // Only unsigned-byte reads on ES in a format the layer can pack are converted. The rest, empty
    // sizes and null pointers included, go to the driver, which raises any error itself.
    if (!layer.es || (format == GL_RGBA && type == GL_UNSIGNED_BYTE) || type != GL_UNSIGNED_BYTE || !components ||
        w <= 0 || h <= 0 || !pixels)
        return glDriver.glReadPixels(x, y, w, h, format, type, pixels);
    std::uint8_t* rgba = new (std::nothrow) std::uint8_t[static_cast<std::size_t>(w) * h * 4];
    if (!rgba) return recordError(GL_OUT_OF_MEMORY);
    // The temporary image has tight rows of 4 * w bytes. The program's alignment is put back right
    // after the read and then applied by hand to the packed rows.
    glDriver.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glDriver.glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glDriver.glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
    const std::size_t outRow = rowBytes(w, components, packAlignment);
    for (int row = 0; row < h; ++row) {
        const std::uint8_t* src = rgba + static_cast<std::size_t>(row) * w * 4;
        std::uint8_t* dst = static_cast<std::uint8_t*>(pixels) + outRow * static_cast<std::size_t>(row);
        for (int i = 0; i < w; ++i, src += 4) {
            switch (format) {
                case GL_BGR: dst[0] = src[2]; dst[1] = src[1]; dst[2] = src[0]; break;
                case GL_BGRA: dst[0] = src[2]; dst[1] = src[1]; dst[2] = src[0]; dst[3] = src[3]; break;
                case GL_ALPHA: dst[0] = src[3]; break;
                case GL_LUMINANCE_ALPHA: dst[0] = src[0]; dst[1] = src[3]; break;
                // For the remaining formats the wanted channels come first in RGBA order, so the
                // leading bytes are enough: three for GL_RGB, one for GL_RED or GL_LUMINANCE.
                default: std::memcpy(dst, src, static_cast<std::size_t>(components)); break;
            }
            dst += components;
        }
    }
    delete[] rgba;
}

// A stored pixel, read back as RGBA, as GL 1.x hands texels back: luminance
// and intensity in red, alpha in alpha, green and blue 0, alpha 1 if absent.
void texelOfStored(Layout layout, const std::uint8_t* stored, std::uint8_t out[4]) {
    // `stored` is always four bytes, as the framebuffer read returns RGBA whatever the storage;
    // the layout says which of them carry data.
    switch (layout) {
        case LAYOUT_ALPHA_R: out[0] = out[1] = out[2] = 0; out[3] = stored[0]; return;
        case LAYOUT_LUMINANCE_R:
        case LAYOUT_INTENSITY_R: out[0] = stored[0]; out[1] = out[2] = 0; out[3] = 255; return;
        case LAYOUT_LUMINANCE_ALPHA_RG: out[0] = stored[0]; out[1] = out[2] = 0; out[3] = stored[1]; return;
        default: std::memcpy(out, stored, 4); return;
    }
}

// A texel packed into `format` as glGetTexImage gives it (luminance is red).
void packTexel(GLenum format, const std::uint8_t t[4], std::uint8_t* out) {
    switch (format) {
        case GL_BGR: out[0] = t[2]; out[1] = t[1]; out[2] = t[0]; return;
        case GL_BGRA: out[0] = t[2]; out[1] = t[1]; out[2] = t[0]; out[3] = t[3]; return;
        case GL_ALPHA: out[0] = t[3]; return;
        case GL_LUMINANCE_ALPHA: out[0] = t[0]; out[1] = t[3]; return;
        default: std::memcpy(out, t, static_cast<std::size_t>(componentsOf(format))); return;
    }
}

// Where ES has no glGetTexImage, and where the stored channels are not GL
// 1.x's, the level is read through a framebuffer and converted.
void EMBM_GLAPI layerGetTexImage(GLenum target, GLint level, GLenum format, GLenum type, GLvoid* pixels) {
    const TextureInfo* info = boundInfo(target);
    const Layout layout = info && info->known ? static_cast<Layout>(info->layout) : LAYOUT_RGBA;
    const int components = componentsOf(format);
    // Desktop GL can answer by itself when the stored channels are the texel's own. A texture of
    // unknown storage counts as such.
    if (!layer.es && layout == LAYOUT_RGBA) return glDriver.glGetTexImage(target, level, format, type, pixels);
    // A recorded width of 0 means level 0 was never given a usable size, so there is nothing to
    // derive this level's size from.
    if (!info || !info->width || !pixels || type != GL_UNSIGNED_BYTE || !components || level < 0 || level > 15)
        return recordError(GL_INVALID_OPERATION);
    // Halved once per level and never below 1: a 64-pixel width gives 8 at level 3, while 64 >> 7
    // is 0 and becomes 1.
    const int w = info->width >> level ? info->width >> level : 1;
    const int h = info->height >> level ? info->height >> level : 1;
    std::uint8_t* rgba = new (std::nothrow) std::uint8_t[static_cast<std::size_t>(w) * h * 4];
    if (!rgba) return recordError(GL_OUT_OF_MEMORY);
    GLint previous = 0;
    // The program may have its own framebuffer bound for reading; it is bound again once the
    // texels are out.
    glDriver.glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    // Made on first use and kept for later reads; releaseTextureObjects deletes it.
    if (!layer.readFramebuffer) glDriver.glGenFramebuffers(1, &layer.readFramebuffer);
    glDriver.glBindFramebuffer(GL_READ_FRAMEBUFFER, layer.readFramebuffer);
    glDriver.glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, target, boundName(bindTargetOf(target)),
                                    level);
    glDriver.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glDriver.glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glDriver.glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
    // Detached so that the kept framebuffer holds no reference to the texture, which could
    // otherwise outlive its deletion by the program.
    glDriver.glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, target, 0, 0);
    glDriver.glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
    const std::size_t outRow = rowBytes(w, components, packAlignment);
    for (int row = 0; row < h; ++row)
        for (int i = 0; i < w; ++i) {
            std::uint8_t texel[4];
            // Two steps, so each layout and each requested format is handled once: first the GL
            // 1.x texel from the stored channels, then that texel in the program's format.
            texelOfStored(layout, rgba + (static_cast<std::size_t>(row) * w + i) * 4, texel);
            packTexel(format, texel,
                      static_cast<std::uint8_t*>(pixels) + outRow * static_cast<std::size_t>(row) +
                          static_cast<std::size_t>(i) * components);
        }
    delete[] rgba;
}

// ES 3.0 cannot be asked for a level's size: the layer answers it for level 0
// of the textures it saw specified.
void EMBM_GLAPI layerGetTexLevelParameteriv(GLenum target, GLint level, GLenum pname, GLint* params) {
    if (!layer.es) return glDriver.glGetTexLevelParameteriv(target, level, pname, params);
    const TextureInfo* info = boundInfo(target);
    if (!params || !info || level != 0 || (pname != GL_TEXTURE_WIDTH && pname != GL_TEXTURE_HEIGHT))
        return recordError(GL_INVALID_ENUM);
    // Level 0 sizes as remember noted them; 0 if no usable image was specified.
    params[0] = pname == GL_TEXTURE_WIDTH ? info->width : info->height;
}

}  // namespace

// Names below TEXTURE_NAMES index the table directly; larger ones share LARGE_NAME_SLOTS searched
// slots. Looking up an unseen large name claims a slot, even for a mere query, and null means none
// is free.
TextureInfo* textureInfo(GLuint name) {
    if (name < TEXTURE_NAMES) return &layer.textures[name];
    int free = -1;
    // The search runs to the end even after a free slot turns up, since forgetTexture leaves holes
    // and the name may sit behind one. Stopping early would give one texture two records.
    for (int i = 0; i < LARGE_NAME_SLOTS; ++i) {
        if (layer.largeNames[i] == name) return &layer.largeTextures[i];
        if (free < 0 && layer.largeNames[i] == 0) free = i;
    }
    if (free < 0) return nullptr;
    layer.largeNames[free] = name;
    // forgetTexture frees a slot by its name alone, so the previous texture's record is cleared
    // here.
    layer.largeTextures[free] = TextureInfo{};
    return &layer.largeTextures[free];
}

bool textureComplete(GLuint name, std::uint8_t target) {
    const TextureInfo* info = textureInfo(name);
    if (!info || info->baseLevel >= 16) return false;
    const int base = info->baseLevel;
    const int faces = target == TARGET_CUBE ? 6 : 1;
    int w = info->levelWidth[base], h = info->levelHeight[base];
    // GL requires square faces of a cube map.
    if (!w || !h || (faces == 6 && w != h)) return false;
    // Without a mipmap filter the base level alone decides. With one, the maximum level limits the
    // check, cut to 15, the last level recorded.
    const int last = info->mipmapFilter ? (info->maxLevel < 15 ? info->maxLevel : 15) : base;
    // An 8x4 texture with a mipmap filter and the initial maximum level needs 8x4, 4x2, 2x1 and
    // 1x1. The loop ends at level 3 on reaching 1x1, long before `last`.
    for (int level = base; level <= last; ++level) {
        if (info->levelWidth[level] != w || info->levelHeight[level] != h) return false;
        for (int f = 0; f < faces; ++f)
            if (!(info->faceLevels[f] & (1u << level))) return false;
        if (w == 1 && h == 1) break;
        w = w > 1 ? w / 2 : 1;
        h = h > 1 ? h / 2 : 1;
    }
    return true;
}

void releaseTextureObjects(bool contextLost) {
    // In a lost context the name is already gone, so it is just forgotten; zero makes
    // layerGetTexImage create a new framebuffer.
    if (!contextLost && layer.readFramebuffer) glDriver.glDeleteFramebuffers(1, &layer.readFramebuffer);
    layer.readFramebuffer = 0;
}

void forgetTexture(GLuint name) {
    // A deleted name can be handed out again by GL, and the new texture must not inherit the old
    // one's layout, levels or parameters.
    if (name < TEXTURE_NAMES) {
        layer.textures[name] = TextureInfo{};
        return;
    }
    for (int i = 0; i < LARGE_NAME_SLOTS; ++i)
        if (layer.largeNames[i] == name) layer.largeNames[i] = 0;
}

void installTextureEntries() {
    // The copies go back to GL's initial values, which is what a fresh context has; values left
    // from an earlier one would misplace the rows of conversions.
    unpackAlignment = 4;
    packAlignment = 4;
    // The program calls through glTable while the layer's functions call glDriver, so replacing
    // these entries does not make them call themselves.
    glTable.glTexImage2D = &layerTexImage2D;
    glTable.glTexSubImage2D = &layerTexSubImage2D;
    glTable.glCopyTexImage2D = &layerCopyTexImage2D;
    glTable.glCopyTexSubImage2D = &layerCopyTexSubImage2D;
    glTable.gluBuild2DMipmaps = &layerBuild2DMipmaps;
    glTable.glTexParameteri = &layerTexParameteri;
    glTable.glTexParameterf = &layerTexParameterf;
    glTable.glGetTexParameteriv = &layerGetTexParameteriv;
    glTable.glPixelStorei = &layerPixelStorei;
    glTable.glReadPixels = &layerReadPixels;
    glTable.glGetTexImage = &layerGetTexImage;
    glTable.glGetTexLevelParameteriv = &layerGetTexLevelParameteriv;
    glTable.glGenerateMipmap = &layerGenerateMipmap;
}

}  // namespace shaderlayer
