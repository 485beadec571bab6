/*
 * Replays a flat list of GL calls as a small state machine. Attribute calls update one current
 * vertex, and each vertex call inside glBegin/glEnd copies it into the open strip. As in GL,
 * attribute values persist across vertices and strips; only the list of attribute calls starts
 * afresh.
 */
#include "tests/geometry/recorded_strips.h"

#include "platform/gl/gl_api.h"

RecordedDrawing replayDrawing(const std::vector<GLCall>& calls) {
    RecordedDrawing drawing;
    RecordedVertex current;
    bool inside = false;
    for (const GLCall& call : calls) {
        const std::vector<double>& a = call.args;
        auto note = [&](const char* tag) {
            if (!inside) return;
            if (!current.attributeCalls.empty()) current.attributeCalls += ' ';
            current.attributeCalls += tag;
        };
        if (call.name == "glBegin") {
            drawing.strips.push_back(RecordedStrip{static_cast<int>(a[0]), {}});
            inside = true;
            // Drops tags left by attributes set after the last vertex of the previous strip.
            current.attributeCalls.clear();
        } else if (call.name == "glEnd") {
            inside = false;
        } else if (call.name == "glTexCoord2f") {
            current.texCoord[0] = a[0];
            current.texCoord[1] = a[1];
            note("tc");
        } else if (call.name == "glMultiTexCoord2fARB") {
            // Coordinates for units outside 0 to 2 are not stored, but the call is still noted as
            // "u?", so order checks see it.
            int unit = static_cast<int>(a[0]) - GL_TEXTURE0_ARB;
            if (unit >= 0 && unit < 3) {
                current.unit[unit][0] = a[1];
                current.unit[unit][1] = a[2];
            }
            static const char* tags[] = {"u0", "u1", "u2", "u?"};
            note(tags[unit >= 0 && unit < 3 ? unit : 3]);
        } else if (call.name == "glNormal3fv" || call.name == "glNormal3f") {
            for (int i = 0; i < 3; ++i) current.normal[i] = a[i];
            if (inside) {
                note("n");
            } else {
                drawing.outsideNormals.push_back({a[0], a[1], a[2]});
                // The number of strips so far is the index of the next one; it equals the final
                // size if none follows.
                drawing.stripsAfterOutsideNormal.push_back(drawing.strips.size());
            }
        } else if (call.name == "glVertex3fv" || call.name == "glVertex3f") {
            for (int i = 0; i < 3; ++i) current.position[i] = a[i];
            if (inside && !drawing.strips.empty()) drawing.strips.back().vertices.push_back(current);
            current.attributeCalls.clear();
        }
    }
    return drawing;
}

RecordedDrawing recordedDrawing() { return replayDrawing(glrecorder::calls()); }

size_t countCalls(const std::vector<GLCall>& calls, const char* name) {
    size_t n = 0;
    for (const GLCall& call : calls)
        if (call.name == name) ++n;
    return n;
}
