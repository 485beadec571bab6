// The GL on top of a WebGL 2 context: the program's GL 1.x calls are drawn
// by the layer on shaders (GLSL ES 3.00), installed over the table that
// loadGLEntryPoints has filled from the context. Where the layer cannot be
// installed the table keeps WebGL's own entries, and the capability
// discovery reports what is missing.
#pragma once

void installWebGLLayer();
// Before the context goes: the layer forgets its objects and state.
void releaseWebGLLayer();
