// The shader layer's programs: one per distinct ProgramKey, compiled and
// linked on first use and kept until the layer is released. A fixed number
// of entries, found by comparing keys; no allocation after the first use.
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
    // The serials of the values last sent to this program.
    std::uint32_t modelviewSerial = 0, projectionSerial = 0, textureSerial = 0, envSerial = 0, bumpSerial = 0;
    std::uint8_t vertexParts = 0;  // the attributes it reads (shader_layer_vertex_layout.cpp)
};

class ProgramCache {
public:
    static constexpr int CAPACITY = 96;

    // The program of `key`, built when it is new; null when the cache is full.
    // `built` tells whether it was built by this call.
    Program* find(const ProgramKey& key, ShaderDialect dialect, bool& built);
    // Deletes every program (the context must be current) or, with
    // `contextLost`, only forgets them.
    void clear(bool contextLost);
    int size() const { return count_; }
    const char* lastError() const { return error_; }

private:
    bool build(Program& p, ShaderDialect dialect);

    Program programs_[CAPACITY];
    int count_ = 0;
    char error_[1024] = "";
};

}  // namespace shaderlayer
