/*
 * Hands out compiled fragment programs by combiner set-up. add does not look for an existing
 * entry, so find has to come first, or one key would take two slots. On a miss, add picks a slot,
 * has the text written into the shared buffer and loads it into the driver. bound_ mirrors the
 * driver's current fragment program so that bind can skip repeated calls, which holds only while
 * binds go through this class.
 */
#define EMBM_GL_NO_MACROS
#include "platform/gl/standin_program_cache.h"

#include <cstdio>

#include "platform/gl/standin_program_text.h"

using namespace texenv;

namespace standin {

namespace {

// Program text is written here, only when a set-up is seen for the first time.
char programText[PROGRAM_TEXT_ROOM];

}  // namespace

void ProgramCache::forget() {
    count_ = 0;
    nextVictim_ = 0;
    bound_ = 0;
    lastError_[0] = '\0';
}

void ProgramCache::bind(GLuint program) {
    if (program == bound_) return;
    glDriver.glBindProgramARB(GL_FRAGMENT_PROGRAM_ARB, program);
    bound_ = program;
}

bool ProgramCache::find(const SetupKey& key, GLuint& program) const {
    for (int i = 0; i < count_; ++i)
        if (entries_[i].key == key) {
            // A rejected set-up also answers true, with program 0, which tells it apart from one
            // not seen yet.
            program = entries_[i].program;
            return true;
        }
    return false;
}

GLuint ProgramCache::add(const SetupKey& key) {
    int slot = count_;
    if (count_ < PROGRAM_CACHE_SIZE) {
        ++count_;
    } else {
        slot = nextVictim_;
        // Slots fill from 0 to 15, so the 17th set-up replaces slot 0, the 18th slot 1, and so on
        // round the table.
        nextVictim_ = (nextVictim_ + 1) % PROGRAM_CACHE_SIZE;
        GLuint old = entries_[slot].program;
        if (old) {
            glDriver.glDeleteProgramsARB(1, &old);
            // Deleting the bound program returns the driver to program 0; a stale bound_ would
            // make bind skip a new program that got the same name.
            if (bound_ == old) bound_ = 0;
        }
    }
    entries_[slot].key = key;
    entries_[slot].program = build(key);
    return entries_[slot].program;
}

GLuint ProgramCache::build(const SetupKey& key) {
    std::size_t length = writeProgramText(key, programText, sizeof programText);
    if (length == 0) {
        std::snprintf(lastError_, sizeof lastError_, "program text too long");
        return 0;
    }
    GLuint program = 0;
    glDriver.glGenProgramsARB(1, &program);
    // glProgramStringARB loads into the bound program, so the bind comes first.
    bind(program);
    glDriver.glProgramStringARB(GL_FRAGMENT_PROGRAM_ARB, GL_PROGRAM_FORMAT_ASCII_ARB,
                                static_cast<GLsizei>(length), programText);
    GLint errorPosition = -1;
    glDriver.glGetIntegerv(GL_PROGRAM_ERROR_POSITION_ARB, &errorPosition);
    if (errorPosition == -1) return program;

    const GLubyte* message = glDriver.glGetString(GL_PROGRAM_ERROR_STRING_ARB);
    std::snprintf(lastError_, sizeof lastError_, "at %d: %s", errorPosition,
                  message ? reinterpret_cast<const char*>(message) : "");
    glDriver.glDeleteProgramsARB(1, &program);
    bound_ = 0;
    return 0;
}

}  // namespace standin
