// Plays a driver that has framebuffer objects but calls every framebuffer
// incomplete (as one without the depth format would), in front of real Mesa.
#pragma once

#include "platform/gl/gl_api.h"

struct RefusedFramebuffers {
    GLuint lastFramebuffer = 0;   // the last names the program generated
    GLuint lastRenderbuffer = 0;
};

// While on, glCheckFramebufferStatus answers GL_FRAMEBUFFER_UNSUPPORTED and
// the generated names are noted in `made`; off puts the table back.
void refuseFramebuffers(bool on, RefusedFramebuffers* made = nullptr);
