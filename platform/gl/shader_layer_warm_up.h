// A pass of frames that draws nothing, through which the program tells the
// shader layer the states it draws with: from beginShaderLayerWarmUp to
// endShaderLayerWarmUp every draw through the table builds the program of
// its state (and learns the attributes that program reads) instead of
// drawing, so that the frames after it wait for no compile. Every other
// call acts as usual.
#pragma once

// False, and nothing begins, where the layer is not installed (the fixed
// pipeline builds nothing ahead): the caller need not run the pass.
bool beginShaderLayerWarmUp();
// Ends the pass; answers how many of the programs it built the driver
// refused (each one also in shaderLayerStats().programsRejected).
int endShaderLayerWarmUp();
