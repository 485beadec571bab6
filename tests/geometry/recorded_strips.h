// Turns recorded GL calls back into the strips and vertices they drew, with
// the attributes current at each vertex and the order in which they were set.
#pragma once

#include <string>
#include <vector>

#include "platform/gl/gl_recorder.h"

struct RecordedVertex {
    double position[3] = {0, 0, 0};
    double normal[3] = {0, 0, 0};
    // glTexCoord2f, and glMultiTexCoord2fARB for units 0, 1 and 2.
    double texCoord[2] = {0, 0};
    double unit[3][2] = {{0, 0}, {0, 0}, {0, 0}};
    // The attribute calls since the previous vertex of the strip, e.g.
    // "u1 u0 u2 n" (uK: unit K, tc: glTexCoord2f, n: normal).
    std::string attributeCalls;
};

struct RecordedStrip {
    int mode = -1;
    std::vector<RecordedVertex> vertices;
};

struct RecordedDrawing {
    std::vector<RecordedStrip> strips;
    // Normals set outside glBegin/glEnd, in order.
    std::vector<std::vector<double>> outsideNormals;
    // Index into `strips` of the first strip after each outside normal.
    std::vector<size_t> stripsAfterOutsideNormal;
};

RecordedDrawing replayDrawing(const std::vector<GLCall>& calls);

// The recorded calls since the last glrecorder::clear, replayed.
RecordedDrawing recordedDrawing();

size_t countCalls(const std::vector<GLCall>& calls, const char* name);
