// Replays recorded GL calls into the texture-unit state they set, so a test
// can ask what the units looked like at any point of a recorded frame.
#pragma once

#include <map>
#include <vector>

#include "platform/gl/gl_api.h"
#include "platform/gl/gl_recorder.h"

struct TraceUnit {
    bool texture2D = false;
    bool genS = false;
    bool genT = false;
    double bound2D = -1;               // -1: not seen
    std::map<int, double> environment;  // GL_TEXTURE_ENV parameter -> value
};

struct TraceState {
    int activeUnit = 0;
    TraceUnit units[32];
    // Units on which a glDisable(GL_TEXTURE_2D) was seen since the last reset.
    std::vector<int> disabledUnits;
};

inline void replay(TraceState& state, const GLCall& call) {
    TraceUnit& unit = state.units[state.activeUnit];
    const std::vector<double>& a = call.args;
    if (call.name == "glActiveTextureARB") {
        state.activeUnit = static_cast<int>(a[0]) - GL_TEXTURE0_ARB;
    } else if (call.name == "glEnable" || call.name == "glDisable") {
        bool on = call.name == "glEnable";
        int cap = static_cast<int>(a[0]);
        if (cap == GL_TEXTURE_2D) {
            unit.texture2D = on;
            if (!on) state.disabledUnits.push_back(state.activeUnit);
        }
        if (cap == GL_TEXTURE_GEN_S) unit.genS = on;
        if (cap == GL_TEXTURE_GEN_T) unit.genT = on;
    } else if (call.name == "glBindTexture" && static_cast<int>(a[0]) == GL_TEXTURE_2D) {
        unit.bound2D = a[1];
    } else if ((call.name == "glTexEnvi" || call.name == "glTexEnvf") && static_cast<int>(a[0]) == GL_TEXTURE_ENV) {
        unit.environment[static_cast<int>(a[1])] = a[2];
    }
}

// The index of the first call named `name` at or after `from` (calls.size()
// when there is none).
inline size_t findCall(const std::vector<GLCall>& calls, const char* name, size_t from = 0) {
    for (size_t i = from; i < calls.size(); ++i)
        if (calls[i].name == name) return i;
    return calls.size();
}

// The state after replaying calls [0, end).
inline TraceState stateAt(const std::vector<GLCall>& calls, size_t end) {
    TraceState state;
    for (size_t i = 0; i < end && i < calls.size(); ++i) replay(state, calls[i]);
    return state;
}
