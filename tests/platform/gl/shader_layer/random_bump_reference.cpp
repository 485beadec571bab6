#define EMBM_GL_NO_MACROS
#include "tests/platform/gl/shader_layer/random_bump_reference.h"

#include <cstdio>

namespace randomstates {

namespace {

// The texture coordinates of both units as the fixed pipeline would give
// them: the bump unit's through its texture matrix; the target's unchanged
// (a bump set-up gives its target neither texgen nor a texture matrix).
const char VERTEX[] =
    "#version 120\n"
    "varying vec2 vBump;\n"
    "varying vec2 vTarget;\n"
    "void main() {\n"
    "    gl_Position = ftransform();\n"
    "    vec4 bump = gl_TextureMatrix[%d] * gl_MultiTexCoord%d;\n"
    "    vBump = bump.xy / bump.w;\n"
    "    vTarget = gl_MultiTexCoord%d.xy / gl_MultiTexCoord%d.w;\n"
    "}\n";

// The extension's read: (du, dv) are the bump texel's first two components;
// the 2x2 rotation matrix, given as four values (m0, m1, m2, m3), moves the
// target's coordinates by
//     s' = s + m0 du + m1 dv
//     t' = t + m2 du + m3 dv
// and the target's texture is sampled at (s', t').
const char FRAGMENT[] =
    "#version 120\n"
    "uniform sampler2D uBumpMap;\n"
    "uniform sampler2D uTarget;\n"
    "uniform vec4 uRotation;\n"
    "varying vec2 vBump;\n"
    "varying vec2 vTarget;\n"
    "void main() {\n"
    "    vec2 d = texture2D(uBumpMap, vBump).xy;\n"
    "    vec2 moved = vTarget + vec2(uRotation.x * d.x + uRotation.y * d.y,\n"
    "                                uRotation.z * d.x + uRotation.w * d.y);\n"
    "    gl_FragColor = texture2D(uTarget, moved);\n"
    "}\n";

GLuint compile(const GLTable& gl, GLenum type, const char* text, std::string& error) {
    GLuint shader = gl.glCreateShader(type);
    gl.glShaderSource(shader, 1, &text, nullptr);
    gl.glCompileShader(shader);
    GLint ok = 0;
    gl.glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        gl.glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string("the bump reference does not compile: ") + log;
        gl.glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// The base format a copy into the target's format takes (GL_RGB for the
// unsized 3, which glCopyTexImage2D does not accept).
GLenum copyFormat(GLint internalFormat) {
    switch (internalFormat) {
        case 3: return GL_RGB8;
        case 4: return GL_RGBA8;
        default: return static_cast<GLenum>(internalFormat);
    }
}

}  // namespace

bool BumpReference::create(const GLTable& gl, GLuint drawFramebuffer, int side, std::string& error) {
    drawFramebuffer_ = drawFramebuffer;
    gl.glGenTextures(1, &colour_);
    gl.glBindTexture(GL_TEXTURE_2D, colour_);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, side, side, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    gl.glGenFramebuffers(1, &framebuffer_);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
    const bool complete = gl.glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl.glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_);
    if (!complete) {
        error = "the bump reference's frame buffer is incomplete";
        return false;
    }
    gl.glGenTextures(UNITS, moved_);
    for (GLuint moved : moved_) {
        gl.glBindTexture(GL_TEXTURE_2D, moved);
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    return true;
}

GLuint BumpReference::program(const GLTable& gl, int bumpUnit, int targetUnit, std::string& error) {
    GLuint& p = programs_[bumpUnit][targetUnit];
    if (p) return p;
    char vertex[sizeof VERTEX + 16];
    std::snprintf(vertex, sizeof vertex, VERTEX, bumpUnit, bumpUnit, targetUnit, targetUnit);
    const GLuint vs = compile(gl, GL_VERTEX_SHADER, vertex, error);
    const GLuint fs = vs ? compile(gl, GL_FRAGMENT_SHADER, FRAGMENT, error) : 0;
    if (!fs) return 0;
    p = gl.glCreateProgram();
    gl.glAttachShader(p, vs);
    gl.glAttachShader(p, fs);
    gl.glLinkProgram(p);
    gl.glDeleteShader(vs);
    gl.glDeleteShader(fs);
    GLint ok = 0;
    gl.glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        gl.glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("the bump reference does not link: ") + log;
        gl.glDeleteProgram(p);
        p = 0;
    }
    return p;
}

GLuint BumpReference::movedTexels(const GLTable& gl, const Setup& s, int b, const TexturePool& pool, int x, int y,
                                  std::string& error) {
    const int t = s.unit[b].bumpTarget;
    const GLuint p = program(gl, b, t, error);
    if (!p) return 0;
    resetState(gl);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl.glClearColor(0, 0, 0, 0);
    gl.glClear(GL_COLOR_BUFFER_BIT);
    loadMatrices(gl, s, x, y);
    gl.glActiveTextureARB(GL_TEXTURE0 + static_cast<GLenum>(b));
    if (s.unit[b].textureMatrix) loadTextureMatrix(gl, s.unit[b]);
    gl.glActiveTextureARB(GL_TEXTURE0);
    gl.glBindTexture(GL_TEXTURE_2D, pool.texture(s.unit[b].texture));
    gl.glActiveTextureARB(GL_TEXTURE1);
    gl.glBindTexture(GL_TEXTURE_2D, pool.texture(s.unit[t].texture));
    gl.glUseProgram(p);
    gl.glUniform1i(gl.glGetUniformLocation(p, "uBumpMap"), 0);
    gl.glUniform1i(gl.glGetUniformLocation(p, "uTarget"), 1);
    gl.glUniform4fv(gl.glGetUniformLocation(p, "uRotation"), 1, s.unit[b].bumpMatrix);
    emitPrimitives(gl, s, 0);
    gl.glUseProgram(0);
    // GL's rules for a copy take the format's own channels from the colour
    // the pass wrote (luminance and intensity from red, alpha from alpha).
    gl.glActiveTextureARB(GL_TEXTURE0);
    gl.glBindTexture(GL_TEXTURE_2D, moved_[t]);
    gl.glCopyTexImage2D(GL_TEXTURE_2D, 0, copyFormat(textureFormat(s.unit[t].texture / VARIANTS).internalFormat), x, y,
                        TILE, TILE, 0);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_);
    return moved_[t];
}

}  // namespace randomstates
