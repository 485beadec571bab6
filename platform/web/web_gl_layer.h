// The GL on top of a WebGL 2 context: the program's GL 1.x calls are drawn
// by the layer on shaders (GLSL ES 3.00), installed over the table that
// loadGLEntryPoints has filled from the context.
#pragma once

void installWebGLLayer();
