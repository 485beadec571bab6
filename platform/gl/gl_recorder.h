// A recording layer in front of the GL table, for tests: every call through
// glTable (and through extension pointers fetched with glTableEntry while it
// runs) is logged with its arguments and then forwarded to what stood behind.
#pragma once

#include <string>
#include <vector>

#include "platform/gl/gl_api.h"

struct GLCall {
    std::string name;
    // Scalar arguments in order, as doubles. A pointer argument with a known
    // element count (glVertex3fv: 3, glLoadMatrixf: 16, glDeleteTextures: n, ...)
    // contributes its elements; other pointers contribute 1 when non-null, else 0.
    std::vector<double> args;
    // glCallLists: the bytes of the list names; glGetString: the answer.
    std::string text;
    // glDrawArrays: the drawn vertices' values in the vertex array and in the
    // client active unit's texture-coordinate array, `vertexSize` and
    // `texCoordSize` floats per vertex (0: that array is off, not of floats,
    // or not known because the calls are not forwarded).
    int vertexSize = 0;
    std::vector<float> vertices;
    int texCoordSize = 0;
    std::vector<float> texCoords;
};

namespace glrecorder {

// Saves the current table and puts the recorder in front of every entry.
void start();
// Puts the saved table back.
void stop();
bool running();

const std::vector<GLCall>& calls();
void clear();
// The calls with the given name, in order.
std::vector<GLCall> callsNamed(const std::string& name);
// Names of all calls in order, for comparisons of call sequences.
std::vector<std::string> callNames();

// Answers of the recorder instead of the driver's (tests of limits and of
// extension strings): glGetIntegerv(pname) writes the given values,
// glGetString(name) returns the given text.
void overrideInteger(GLenum pname, std::vector<GLint> values);
void overrideString(GLenum name, const std::string& value);
void clearOverrides();

// When false, calls are logged but not forwarded (queries then answer zeros,
// apart from the overrides). Default true.
void setForwarding(bool forward);

}  // namespace glrecorder
