// The shader layer's programs: one per distinct ProgramKey, compiled and
// linked on first use. Found through a hash of the key; when all CAPACITY
// entries hold programs, the one used least recently is deleted to make room,
// so no state is ever refused (a program a state had is built again when the
// state comes back). A program the driver rejects keeps its entry (name 0),
// so that its state is not compiled again at every draw. No allocation.
#pragma once

#include <cstdint>

#include "platform/gl/gl_api.h"
#include "platform/gl/shader_layer.h"
#include "platform/gl/shader_layer_state.h"

namespace shaderlayer {

struct Program {
    ProgramKey key;
    GLuint name = 0;  // 0: the driver rejected it
    GLint modelview = -1, projection = -1, normalMatrix = -1, texMatrix = -1, envColor = -1, bumpMatrix = -1;
    GLint objectPlanes = -1, eyePlanes = -1, lodBias = -1, lights = -1, material = -1;
    // The serials of the values last sent to this program.
    std::uint32_t modelviewSerial = 0, projectionSerial = 0, textureSerial = 0, envSerial = 0, bumpSerial = 0,
                  texgenSerial = 0, lightSerial = 0;
    std::uint32_t lastUse = 0;
    std::uint8_t vertexParts = 0;  // the attributes it reads (shader_layer_vertex_layout.cpp)
};

class ProgramCache {
public:
    static constexpr int CAPACITY = 128;

    // The program of `key`, built when it is new (then `built` is true; its
    // name is 0 when the driver rejected it). Never null.
    Program* find(const ProgramKey& key, ShaderDialect dialect, bool& built);
    // Deletes every program (the context must be current) or, with
    // `contextLost`, only forgets them.
    void clear(bool contextLost);
    int size() const { return count_; }
    int evictions() const { return evictions_; }
    const char* lastError() const { return error_; }
    // The entry at `i` (0 .. size()-1), in no particular order.
    const Program& at(int i) const { return programs_[i]; }

private:
    static constexpr int SLOTS = 2 * CAPACITY;  // a power of two
    bool build(Program& p, ShaderDialect dialect);
    int slotOf(const ProgramKey& key) const;  // where `key` is, or the empty slot it would take
    void reindex();

    Program programs_[CAPACITY];
    std::int16_t slots_[SLOTS];  // index into programs_, -1 empty
    int count_ = 0;
    int evictions_ = 0;
    std::uint32_t clock_ = 0;
    bool indexed_ = false;
    char error_[1024] = "";
};

std::uint32_t hashOf(const ProgramKey& key);

}  // namespace shaderlayer
