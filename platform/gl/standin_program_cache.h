// The fragment programs of the GL_ATI_envmap_bumpmap stand-in, one per
// combiner set-up, built on first use and kept in a fixed-size table. A
// set-up the driver rejects is remembered as rejected, so that it is not
// compiled again in every frame. Calls the driver's entry points directly.
#pragma once

#include "platform/gl/gl_api.h"
#include "platform/gl/texture_environment.h"

namespace standin {

constexpr int PROGRAM_CACHE_SIZE = 16;

class ProgramCache {
public:
    // Forgets every program without deleting it (the context that owned them
    // is gone).
    void forget();

    // Finds the program of `key` in the table (0: the driver rejected it).
    bool find(const texenv::SetupKey& key, GLuint& program) const;
    // Builds the program of `key` and keeps it, in place of the oldest one when
    // the table is full. Returns 0 when the driver rejects it. Leaves the new
    // program bound as the current fragment program.
    GLuint add(const texenv::SetupKey& key);

    // Binds `program` unless it is bound already.
    void bind(GLuint program);

    // The driver's message for the last rejected program ("" when none).
    const char* lastError() const { return lastError_; }

private:
    struct Entry {
        texenv::SetupKey key;
        GLuint program;
    };
    GLuint build(const texenv::SetupKey& key);

    Entry entries_[PROGRAM_CACHE_SIZE];
    int count_ = 0;
    int nextVictim_ = 0;
    GLuint bound_ = 0;
    char lastError_[256] = "";
};

}  // namespace standin
