/*
 * Turns the requested GL path into an ordered list of context kinds and sets SDL's attributes for
 * one of them. wglCreateContext tries the list in order, setting the attributes before each
 * attempt, until a context is made.
 */
#include "platform/sdl2/sdl2_context_kinds.h"

#include <SDL.h>

#include "platform/gl/gl_path.h"

namespace sdl2 {

// Entries past the returned count are not written.
int contextAsks(ContextAsk asks[3]) {
    switch (glRequestFromEnvironment()) {
        case GLRequest::Core:
            asks[0] = ContextAsk::Core33;
            return 1;
        case GLRequest::Es:
            asks[0] = ContextAsk::Es30;
            return 1;
        default:
            asks[0] = ContextAsk::Plain;
            asks[1] = ContextAsk::Core33;
            asks[2] = ContextAsk::Es30;
            return 3;
    }
}

void setContextAttributes(ContextAsk ask) {
    int profile = 0, major = 1, minor = 0;
    if (ask == ContextAsk::Core33) {
        profile = SDL_GL_CONTEXT_PROFILE_CORE;
        major = 3;
        minor = 3;
    } else if (ask == ContextAsk::Es30) {
        profile = SDL_GL_CONTEXT_PROFILE_ES;
        major = 3;
        minor = 0;
    }
    // SDL keeps attributes between calls, so all four are set each time; otherwise an ask could
    // inherit the profile or version of the failed one before it.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, profile);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, minor);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, 0);
}

const char* contextAskName(ContextAsk ask) {
    switch (ask) {
        case ContextAsk::Core33:
            return "a core 3.3";
        case ContextAsk::Es30:
            return "an ES 3.0";
        default:
            return "a plain";
    }
}

}  // namespace sdl2
