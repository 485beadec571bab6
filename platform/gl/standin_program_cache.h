// The fragment programs of the GL_ATI_envmap_bumpmap stand-in, one per
// combiner set-up, built on first use and kept in a fixed-size table. A
// set-up the driver rejects is remembered as rejected, so that it is not
// compiled again in every frame. Calls the driver's entry points directly.
#pragma once

#include "platform/gl/gl_api.h"
#include "platform/gl/standin_unit_state.h"

namespace standin {

constexpr int PROGRAM_CACHE_SIZE = 16;

class ProgramCache {
public:
    // Forgets every program without deleting it (the context that owned them
    // is gone).
    void forget();

    // The program for `key`, 0 when the driver rejected it. Builds it when it
    // is not in the table; `built` tells whether that happened. Leaves the
    // program bound as the current fragment program.
    GLuint programFor(const SetupKey& key, bool& built);

    // Binds `program` unless it is bound already.
    void bind(GLuint program);

    // The driver's message for the last rejected program ("" when none).
    const char* lastError() const { return lastError_; }

private:
    struct Entry {
        SetupKey key;
        GLuint program;
    };
    GLuint build(const SetupKey& key);

    Entry entries_[PROGRAM_CACHE_SIZE];
    int count_ = 0;
    int nextVictim_ = 0;
    GLuint bound_ = 0;
    char lastError_[256] = "";
};

}  // namespace standin
