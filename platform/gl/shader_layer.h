// A layer of the GL binding for contexts without the fixed pipeline (core
// profile, OpenGL ES 3, WebGL 2): it sits in front of the GL 1.x entries of
// glTable the program calls (immediate mode, the text's client arrays, the
// matrix stacks, texture environments and combiners, texgen, the
// GL_ATI_envmap_bumpmap dependent read, the enables and queries that go
// with them, and the texture formats such a context lacks) and draws them
// with GLSL 3.30 core or GLSL ES 3.00 programs through glDriver, one program
// per distinct state, built on first use and cached.
//
// Lighting is drawn per vertex as GL defines it, fog with GL's initial
// parameters (the table has no call to set others). What it does not carry
// is refused aloud (a GL error, and one stderr line per kind): display
// lists, 1-D and 3-D textures, stipples and smooth points. A state whose
// program the driver rejects answers its draws with GL_INVALID_OPERATION.
// Not carried either: glPolygonMode other than GL_FILL on OpenGL ES, and the
// secondary colour (GL_COLOR_SUM adds black, as no call sets another).
#pragma once

enum class ShaderDialect { Glsl330, Essl300 };

// Puts the layer in front of the GL 1.x entries of glTable (like the
// stand-in's install), drawing with GLSL 3.30 core or GLSL ES 3.00 programs
// through glDriver. Call it after loadGLEntryPoints with the new context
// current. False: the context cannot carry it (entry points missing, the
// programs do not build); the table is then left as it was.
bool installShaderLayer(ShaderDialect dialect);
// Forgets the layer's GL objects and state (at context loss, before a new
// load; the objects go with their context, no GL call is made) and gives the
// table back as it was before the install, unless a new load has filled it
// since.
void releaseShaderLayer();
bool shaderLayerInstalled();

// Counters for tests and benchmarks since the last install.
struct ShaderLayerStats {
    int programsBuilt = 0;
    int programsRejected = 0;
    int draws = 0;
    // What the draws wrote into buffer objects: the writes (into a
    // persistent mapping, a map with its unmap, or a glBufferSubData), the
    // times the full stream started again at its beginning, and the vertices
    // and their bytes.
    long long bufferWrites = 0;
    long long bufferMaps = 0;  // of the writes, those that mapped (and unmapped) the buffer
    long long bufferOrphans = 0;
    long long verticesWritten = 0;
    long long vertexBytesWritten = 0;
};
const ShaderLayerStats& shaderLayerStats();
// The driver's message for the last program that did not build, "" if none.
const char* shaderLayerLastProgramError();
