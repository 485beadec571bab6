// The reference program's GLSL 1.20 programs.
#pragma once

#include <string>

// Vertex attribute locations shared by every program.
constexpr unsigned ATTRIBUTE_POSITION = 0;
constexpr unsigned ATTRIBUTE_NORMAL = 1;
constexpr unsigned ATTRIBUTE_SURFACE = 2;

enum class ReferenceProgram {
    CubeReflection,  // the sphere-map pass: the cube map in a reflecting sphere
    SphereMapped,    // plain environment mapping: the sphere map at the reflection
    BumpMapped,      // the sphere map read at the reflection moved by the bump texture
    BumpMappedEarth, // the same added to the earth texture
    Textured,        // a texture times a colour: skybox, screen quads, text
    Count
};

// Compiles and links one program in the current context; 0 with the driver's
// log in `error` when it fails. Samplers: unit 0 the environment (cube map,
// or the sphere map), unit 1 the bump texture, unit 2 the earth texture; the
// Textured program reads unit 0.
unsigned buildReferenceProgram(ReferenceProgram which, std::string& error);
