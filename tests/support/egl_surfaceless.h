// A context on Mesa's surfaceless EGL platform, without a surface, made
// current: what every offscreen context of the tests and benchmarks starts
// from (the program's OffscreenGL and the reference program's context).
#pragma once

#include <string>

enum class SurfacelessKind { Compatibility, Core33, Es30 };

// "compatibility", "core 3.3" or "ES 3.0", for test names and messages.
const char* surfacelessKindName(SurfacelessKind kind);

struct SurfacelessContext {
    void* display = nullptr;  // null when no display could be had
    void* context = nullptr;  // null when no context could be made
};

// Desktop GL with the compatibility profile, desktop GL 3.3 with the core
// profile, or OpenGL ES 3.0. False, with the reason in `error`, when a step
// fails; what was made until then is in `made`, for releaseSurfaceless.
bool makeSurfacelessContext(SurfacelessKind kind, SurfacelessContext& made, std::string& error);
bool makeSurfacelessCurrent(const SurfacelessContext& made);
// Ends the context; the display too when asked (a display shared with other
// live contexts of the process stays).
void releaseSurfaceless(SurfacelessContext& made, bool terminateDisplay);
