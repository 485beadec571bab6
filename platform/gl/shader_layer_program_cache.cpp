/*
 * Turns a state key into a linked GL program and keeps the result for later draws. A lookup hashes
 * the key into a table of indices that point into a dense array; a miss fills an entry, generates
 * both shader texts, compiles and links them, and records the uniform locations. The text buffers
 * are static and the GL calls act on the current context, so calls must not overlap. After a
 * successful build the new program is left bound.
 */
#define EMBM_GL_NO_MACROS
#include "platform/gl/shader_layer_program_cache.h"

#include <cstdio>

#include "platform/gl/shader_layer_program_text.h"

namespace shaderlayer {

namespace {

GLuint compile(GLenum type, const char* text, char* error, std::size_t room) {
    GLuint shader = glDriver.glCreateShader(type);
    if (!shader) return 0;
    glDriver.glShaderSource(shader, 1, &text, nullptr);
    glDriver.glCompileShader(shader);
    GLint ok = GL_FALSE;
    glDriver.glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        glDriver.glGetShaderInfoLog(shader, static_cast<GLsizei>(room), nullptr, error);
        // The log belongs to the shader object, so it has to be read before the delete.
        glDriver.glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

bool ProgramCache::build(Program& p, ShaderDialect dialect) {
    static char vertexText[SHADER_TEXT_ROOM];
    static char fragmentText[SHADER_TEXT_ROOM];
    // Cleared first, so that an early return leaves the entry marked as rejected.
    p.name = 0;
    if (!writeVertexShader(p.key, dialect, vertexText, sizeof vertexText) ||
        !writeFragmentShader(p.key, dialect, fragmentText, sizeof fragmentText)) {
        std::snprintf(error_, sizeof error_, "shader text does not fit");
        return false;
    }
    GLuint vs = compile(GL_VERTEX_SHADER, vertexText, error_, sizeof error_);
    // Skipped after a vertex failure, which keeps the vertex log in error_ from being overwritten.
    GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, fragmentText, error_, sizeof error_) : 0;
    if (!vs || !fs) {
        if (vs) glDriver.glDeleteShader(vs);
        return false;
    }
    GLuint program = glDriver.glCreateProgram();
    glDriver.glAttachShader(program, vs);
    glDriver.glAttachShader(program, fs);
    // Attribute bindings take effect only at the next link, so they have to come before
    // glLinkProgram.
    glDriver.glBindAttribLocation(program, ATTR_POSITION, "aPosition");
    glDriver.glBindAttribLocation(program, ATTR_COLOR, "aColor");
    glDriver.glBindAttribLocation(program, ATTR_NORMAL, "aNormal");
    for (int u = 0; u < LAYER_UNITS; ++u) {
        char name[16];
        std::snprintf(name, sizeof name, "aTexCoord%d", u);
        glDriver.glBindAttribLocation(program, ATTR_TEXCOORD0 + u, name);
    }
    glDriver.glLinkProgram(program);
    // A shader still attached is only marked for deletion; it goes away together with the program.
    glDriver.glDeleteShader(vs);
    glDriver.glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glDriver.glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        glDriver.glGetProgramInfoLog(program, sizeof error_, nullptr, error_);
        glDriver.glDeleteProgram(program);
        return false;
    }
    p.name = program;
    // A uniform that the text doesn't declare or the linker drops gives -1, which glUniform calls
    // ignore silently. uLight in an unlit program is one such case.
    p.modelview = glDriver.glGetUniformLocation(program, "uModelview");
    p.projection = glDriver.glGetUniformLocation(program, "uModelviewProjection");
    p.normalMatrix = glDriver.glGetUniformLocation(program, "uNormalMatrix");
    p.texMatrix = glDriver.glGetUniformLocation(program, "uTexMatrix");
    p.envColor = glDriver.glGetUniformLocation(program, "uEnvColor");
    p.bumpMatrix = glDriver.glGetUniformLocation(program, "uBumpMatrix");
    p.objectPlanes = glDriver.glGetUniformLocation(program, "uObjectPlane");
    p.eyePlanes = glDriver.glGetUniformLocation(program, "uEyePlane");
    p.lodBias = glDriver.glGetUniformLocation(program, "uLodBias");
    p.lights = glDriver.glGetUniformLocation(program, "uLight");
    p.material = glDriver.glGetUniformLocation(program, "uMaterial");
    // Samplers name their units once; the caller binds its own program next.
    glDriver.glUseProgram(program);
    for (int u = 0; u < LAYER_UNITS; ++u) {
        char name[16];
        std::snprintf(name, sizeof name, "uTexture%d", u);
        GLint location = glDriver.glGetUniformLocation(program, name);
        if (location >= 0) glDriver.glUniform1i(location, u);
    }
    return true;
}

std::uint32_t hashOf(const ProgramKey& key) {
    // Hash and operator== both work on the raw bytes, so any padding counts too: equal keys must
    // be equal byte for byte.
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&key);
    std::uint32_t h = 2166136261u;  // FNV-1a
    for (std::size_t i = 0; i < sizeof key; ++i) h = (h ^ bytes[i]) * 16777619u;
    return h;
}

int ProgramCache::slotOf(const ProgramKey& key) const {
    // Linear probing with wraparound: after slot 255 comes (255 + 1) & 255 = 0. With 256 slots and
    // at most 128 entries an empty slot exists, so the search ends.
    int slot = static_cast<int>(hashOf(key) & (SLOTS - 1));
    while (slots_[slot] >= 0 && !(programs_[slots_[slot]].key == key)) slot = (slot + 1) & (SLOTS - 1);
    return slot;
}

void ProgramCache::reindex() {
    for (std::int16_t& s : slots_) s = -1;
    for (int i = 0; i < count_; ++i) slots_[slotOf(programs_[i].key)] = static_cast<std::int16_t>(i);
    indexed_ = true;
}

// The pointer refers to an array entry, which a later miss in a full cache can refill for another
// key.
Program* ProgramCache::find(const ProgramKey& key, ShaderDialect dialect, bool& built) {
    built = false;
    if (!indexed_) reindex();
    int slot = slotOf(key);
    if (slots_[slot] >= 0) {
        Program& p = programs_[slots_[slot]];
        p.lastUse = ++clock_;
        return &p;
    }
    int index = count_;
    if (count_ == CAPACITY) {
        // Full: the least recently used entry makes room.
        index = 0;
        for (int i = 1; i < count_; ++i)
            if (programs_[i].lastUse < programs_[index].lastUse) index = i;
        if (programs_[index].name) glDriver.glDeleteProgram(programs_[index].name);
        ++evictions_;
        programs_[index] = Program{};
        // The key is stored before reindexing so the new entry is filed as well. The whole table
        // is rebuilt because emptying a single slot could cut a probe chain that runs through it.
        programs_[index].key = key;
        reindex();
        slot = slotOf(key);
    } else {
        ++count_;
    }
    Program& p = programs_[index];
    p = Program{};
    p.key = key;
    p.lastUse = ++clock_;
    slots_[slot] = static_cast<std::int16_t>(index);
    build(p, dialect);
    built = true;
    return &p;
}

void ProgramCache::clear(bool contextLost) {
    for (int i = 0; i < count_; ++i)
        if (!contextLost && programs_[i].name) glDriver.glDeleteProgram(programs_[i].name);
    count_ = 0;
    evictions_ = 0;
    // Makes the next find() rebuild the table, whose slots still point at the forgotten entries.
    indexed_ = false;
}

}  // namespace shaderlayer
