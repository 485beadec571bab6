/*
 * Swaps three entries of glTable: the status check always refuses, while the two generators call
 * the saved table, so the names are real, and note the first name of each batch. Off writes the
 * saved table back, so it needs an earlier on.
 */
#define EMBM_GL_NO_MACROS
#include "tests/texture/refusing_framebuffers.h"

namespace {

GLTable saved;
RefusedFramebuffers* noted = nullptr;

GLenum EMBM_GLAPI refuse(GLenum) { return GL_FRAMEBUFFER_UNSUPPORTED; }

void EMBM_GLAPI genFramebuffers(GLsizei n, GLuint* names) {
    saved.glGenFramebuffers(n, names);
    if (noted && n > 0) noted->lastFramebuffer = names[0];
}

void EMBM_GLAPI genRenderbuffers(GLsizei n, GLuint* names) {
    saved.glGenRenderbuffers(n, names);
    if (noted && n > 0) noted->lastRenderbuffer = names[0];
}

}  // namespace

void refuseFramebuffers(bool on, RefusedFramebuffers* made) {
    if (on) {
        saved = glTable;
        noted = made;
        glTable.glCheckFramebufferStatus = refuse;
        glTable.glGenFramebuffers = genFramebuffers;
        glTable.glGenRenderbuffers = genRenderbuffers;
    } else {
        glTable = saved;
        noted = nullptr;
    }
}
