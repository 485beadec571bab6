// The WebGL context the browser takes away and gives back (a phone puts a
// page in the background, a driver resets, the GPU process restarts).
//
// What it does: the loss is cancelled, so that the browser may give the
// context back, and becomes WM_GL_CONTEXT_LOST for the window; the page says
// what happened. When the context is back, the extensions the program's GL
// calls rely on are turned on again (a restored context starts without
// them) and the window gets WM_GL_CONTEXT_RESTORED: the shell makes the
// context current again, which loads the layer on shaders anew, and builds
// its Scene on it.
// What it lacks: a context that never comes back stays lost; the page then
// says to reload it.
#include <emscripten.h>
#include <emscripten/html5.h>

#include "platform/web/web_state.h"

using namespace web;

namespace {

EM_JS(void, embmContextLost, (), { embmPage.contextLost(); });
EM_JS(void, embmContextRestored, (), {
    // The extensions Emscripten turned on at the context's creation.
    var gl = GLctx;
    (gl.getSupportedExtensions() || []).forEach(function(name) {
        if (name.indexOf("lose_context") < 0 && name.indexOf("debug") < 0) gl.getExtension(name);
    });
    embmPage.contextRestored();
});

EM_BOOL onLost(int, const void*, void*) {
    state().contextLost = true;
    embmContextLost();
    post(windowHandle(), WM_GL_CONTEXT_LOST, 0, 0);
    return EM_TRUE;  // cancelled: the browser may restore it
}

EM_BOOL onRestored(int, const void*, void*) {
    State& s = state();
    if (!s.contextLost) return EM_FALSE;
    s.contextLost = false;
    // The extensions are turned on while this context is current.
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE current = emscripten_webgl_get_current_context();
    emscripten_webgl_make_context_current(s.context);
    embmContextRestored();
    emscripten_webgl_make_context_current(current);
    post(windowHandle(), WM_GL_CONTEXT_RESTORED, 0, 0);
    return EM_TRUE;
}

}  // namespace

namespace web {

void followContextLoss(bool on) {
    state().contextLost = false;
    emscripten_set_webglcontextlost_callback(canvasSelector(), nullptr, EM_TRUE, on ? onLost : nullptr);
    emscripten_set_webglcontextrestored_callback(canvasSelector(), nullptr, EM_TRUE, on ? onRestored : nullptr);
}

}  // namespace web
