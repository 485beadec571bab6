// The kinds of OpenGL context the SDL2 back-end asks for, in turn.
//
// Without EMBM_GL (and with fixed or shaders) it first asks the way an old
// driver can answer: no profile and no version, which SDL turns into
// glXCreateContext, so that a driver that reports GL 1.x or 2.0 still gives
// one. Then a core 3.3 context, then an ES 3.0 one. EMBM_GL=core and =es ask
// for that one kind alone. Whatever the driver gives, the GL loader looks at
// what it is (platform/gl/gl_path.h).
#pragma once

namespace sdl2 {

enum class ContextAsk { Plain, Core33, Es30 };

// The asks in their order; returns how many (1 to 3).
int contextAsks(ContextAsk asks[3]);

// Sets SDL's context attributes for one ask. The window must be made with
// the first ask's attributes set: some drivers fix the kind with the window.
void setContextAttributes(ContextAsk ask);

// "a plain", "a core 3.3", "an ES 3.0", for messages.
const char* contextAskName(ContextAsk ask);

}  // namespace sdl2
