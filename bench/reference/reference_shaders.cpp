/*
 * Turns a ReferenceProgram value into a linked GLSL 1.20 program. The choice picks a vertex and a
 * fragment source, which are compiled, linked with the shared attribute locations and given fixed
 * texture units for their samplers. The three object programs share one vertex shader and differ
 * only in how the fragment shader combines the sphere map, the bump texture and the earth texture.
 * A failed compile or link deletes what was made and hands the driver's log up through the error
 * string.
 */
#include "bench/reference/reference_shaders.h"

#include "bench/reference/reference_gl.h"

namespace {

// Eye space as the program's cube-reflection bracket makes it: the world's
// orientation with the eye at the origin, so the reflected ray indexes the
// world-aligned cube map directly. `rotatedProjection` is the projection times
// the view's rotation, `eyeOffset` the view's translation turned back.
const char* const CUBE_REFLECTION_VERTEX = R"(#version 120
attribute vec3 position;
attribute vec3 normal;
uniform mat4 rotatedProjection;
uniform vec3 eyeOffset;
varying vec3 direction;
void main() {
    vec3 eye = position + eyeOffset;
    vec3 u = normalize(eye);
    direction = u - 2.0 * dot(normal, u) * normal;
    gl_Position = rotatedProjection * vec4(eye, 1.0);
}
)";

// The interpolated direction need not be renormalised: a cube map lookup depends only on where the
// vector points, not on its length.
const char* const CUBE_REFLECTION_FRAGMENT = R"(#version 120
uniform samplerCube environment;
varying vec3 direction;
void main() { gl_FragColor = vec4(textureCube(environment, direction).rgb, 1.0); }
)";

// The sphere-map coordinate of the eye ray reflected at the vertex, per
// vertex as the fixed pipeline's GL_SPHERE_MAP generation makes it.
const char* const OBJECT_VERTEX = R"(#version 120
attribute vec3 position;
attribute vec3 normal;
attribute vec2 surface;
uniform mat4 modelview;
uniform mat4 projection;
varying vec2 reflection;
varying vec2 surfaceCoord;
void main() {
    vec4 eye = modelview * vec4(position, 1.0);
    vec3 n = mat3(modelview) * normal;
    vec3 u = normalize(eye.xyz);
    vec3 r = u - 2.0 * dot(u, n) * n;
    float m = 2.0 * sqrt(r.x * r.x + r.y * r.y + (r.z + 1.0) * (r.z + 1.0));
    reflection = r.xy / m + 0.5;
    surfaceCoord = surface;
    gl_Position = projection * eye;
}
)";

// A ray reflected straight back, r = (0, 0, 1), gives m = 4 in the vertex shader and arrives here
// as (0.5, 0.5), the centre of the sphere map.
const char* const SPHERE_MAPPED_FRAGMENT = R"(#version 120
uniform sampler2D environment;
varying vec2 reflection;
void main() { gl_FragColor = vec4(texture2D(environment, reflection).rgb, 1.0); }
)";

// The bump texture's red and green, 0..1, move the reflection; a flat texel
// holds 127 / 255 in both, which the bias takes back out.
const char* const BUMP_MAPPED_FRAGMENT = R"(#version 120
uniform sampler2D environment;
uniform sampler2D bumpMap;
varying vec2 reflection;
varying vec2 surfaceCoord;
void main() {
    vec2 offset = texture2D(bumpMap, surfaceCoord).rg - 0.498;
    gl_FragColor = vec4(texture2D(environment, reflection + offset).rgb, 1.0);
}
)";

// Only the sphere map read is moved by the bump; the earth texture stays at the surface
// coordinate. The sum is cut off per channel, so 0.7 + 0.6 gives 1.0.
const char* const BUMP_MAPPED_EARTH_FRAGMENT = R"(#version 120
uniform sampler2D environment;
uniform sampler2D bumpMap;
uniform sampler2D earth;
varying vec2 reflection;
varying vec2 surfaceCoord;
void main() {
    vec2 offset = texture2D(bumpMap, surfaceCoord).rg - 0.498;
    vec3 sum = texture2D(earth, surfaceCoord).rgb + texture2D(environment, reflection + offset).rgb;
    gl_FragColor = vec4(min(sum, 1.0), 1.0);
}
)";

// One matrix takes positions straight to clip space, so the caller multiplies projection and
// modelview beforehand.
const char* const TEXTURED_VERTEX = R"(#version 120
attribute vec3 position;
attribute vec2 surface;
uniform mat4 transform;
varying vec2 surfaceCoord;
void main() {
    surfaceCoord = surface;
    gl_Position = transform * vec4(position, 1.0);
}
)";

// The tint scales alpha as well as colour; a tint of four ones leaves the texel as it is.
const char* const TEXTURED_FRAGMENT = R"(#version 120
uniform sampler2D picture;
uniform vec4 tint;
varying vec2 surfaceCoord;
void main() { gl_FragColor = texture2D(picture, surfaceCoord) * tint; }
)";

// Returns a shader that the caller must delete, or 0 after deleting it here. `error` is written
// only on failure, with at most 2047 characters of the log.
GLuint compile(GLenum stage, const char* source, std::string& error) {
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Acts on the program in use, so `program` must be current. A name without an active uniform gives
// location -1 and is skipped, which lets the builder offer the same sampler list to every program.
void setSampler(GLuint program, const char* name, int unit) {
    const GLint location = glGetUniformLocation(program, name);
    if (location >= 0) glUniform1i(location, unit);
}

}  // namespace

// The object vertex shader is the default, so only CubeReflection and Textured replace it. On
// success no program is left in use, whatever was current before.
unsigned buildReferenceProgram(ReferenceProgram which, std::string& error) {
    const char* vertex = OBJECT_VERTEX;
    const char* fragment = nullptr;
    switch (which) {
    case ReferenceProgram::CubeReflection:
        vertex = CUBE_REFLECTION_VERTEX;
        fragment = CUBE_REFLECTION_FRAGMENT;
        break;
    case ReferenceProgram::SphereMapped: fragment = SPHERE_MAPPED_FRAGMENT; break;
    case ReferenceProgram::BumpMapped: fragment = BUMP_MAPPED_FRAGMENT; break;
    case ReferenceProgram::BumpMappedEarth: fragment = BUMP_MAPPED_EARTH_FRAGMENT; break;
    case ReferenceProgram::Textured:
        vertex = TEXTURED_VERTEX;
        fragment = TEXTURED_FRAGMENT;
        break;
    case ReferenceProgram::Count: return 0;
    }
    const GLuint vs = compile(GL_VERTEX_SHADER, vertex, error);
    // The fragment shader is not compiled after a vertex failure, so `error` keeps the vertex log,
    // and a zero `fs` stands for either failure.
    const GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, fragment, error) : 0;
    if (!fs) {
        if (vs) glDeleteShader(vs);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Bindings take effect only at the next link, so they must come before glLinkProgram. Binding
    // a name that a program lacks, such as "normal" in the Textured one, is allowed.
    glBindAttribLocation(program, ATTRIBUTE_POSITION, "position");
    glBindAttribLocation(program, ATTRIBUTE_NORMAL, "normal");
    glBindAttribLocation(program, ATTRIBUTE_SURFACE, "surface");
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here and go away with the program, so deleting
    // the program later frees everything.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error = log;
        glDeleteProgram(program);
        return 0;
    }
    // Sampler units are stored in the program itself, so setting them once after the link is
    // enough; glUniform1i needs the program in use to reach them.
    glUseProgram(program);
    setSampler(program, "environment", 0);
    setSampler(program, "picture", 0);
    setSampler(program, "bumpMap", 1);
    setSampler(program, "earth", 2);
    glUseProgram(0);
    return program;
}
