// The program key of the layer's current state, the uniforms only some
// states read (texgen planes, LOD bias), and the draw a state without a
// program cannot make.
#define EMBM_GL_NO_MACROS
#include <cstdio>
#include <cstring>

#include "platform/gl/shader_layer_complaints.h"
#include "platform/gl/shader_layer_context.h"
#include "platform/gl/shader_layer_lighting.h"
#include "platform/gl/shader_layer_program_text.h"

using namespace texenv;

namespace shaderlayer {

namespace {

// The unit as the fixed pipeline samples it: an enabled target whose
// texture is not complete does not count, and the next enabled target in
// the order of precedence is taken (as Mesa does); none left, the unit is off.
UnitState effectiveUnit(int u) {
    // A copy is edited, so the layer's own enables stay as they were set and are judged afresh at
    // the next key.
    UnitState unit = layer.units[u];
    if (unit.enabledCube && !textureComplete(layer.boundCube[u], TARGET_CUBE)) unit.enabledCube = false;
    if (unit.enabled2D && !textureComplete(layer.bound2D[u], TARGET_2D)) unit.enabled2D = false;
    return unit;
}

FormatClass formatOf(const UnitState& unit, int u) {
    const GLuint name = enabledTarget(unit) == TARGET_CUBE ? layer.boundCube[u] : layer.bound2D[u];
    const TextureInfo* info = textureInfo(name);
    // Without a record of the texture, or with its format still unknown, the unit counts as colour
    // with alpha.
    return info && info->known ? static_cast<FormatClass>(info->formatClass) : FORMAT_COLOR_ALPHA;
}

}  // namespace

void buildProgramKey(ProgramKey& key) {
    // Fields skipped below must read 0, padding included: disabled units keep no layout or texgen,
    // and lightingKey() returns early with lighting off and otherwise ORs its light bits in.
    std::memset(&key, 0, sizeof key);
    UnitState units[LAYER_UNITS];
    FormatClass formats[MAX_UNITS] = {};
    for (int u = 0; u < LAYER_UNITS; ++u) {
        units[u] = effectiveUnit(u);
        formats[u] = formatOf(units[u], u);
    }
    unsigned formatMask = 0;
    key.combiners = makeSetupKey(units, LAYER_UNITS, formats, formatMask);
    for (int u = 0; u < LAYER_UNITS; ++u) {
        if (!unitEnabled(key, u)) continue;
        // The target comes from the key, not from the layer's enables: with an incomplete cube map
        // over a complete 2D texture it is the 2D name that is looked up.
        const GLuint name = key.combiners.units[u].target == TARGET_CUBE ? layer.boundCube[u] : layer.bound2D[u];
        const TextureInfo* info = textureInfo(name);
        key.layout[u] = info ? info->layout : static_cast<std::uint8_t>(LAYOUT_RGBA);
        // For a constant texel neither texgen nor LOD bias enters the key, so states that differ
        // only in these do not ask for different programs.
        if (key.combiners.units[u].constantTexel) continue;
        for (int c = 0; c < 4; ++c)
            key.texgen[u][c] = layer.texgenEnabled[u][c] ? layer.texgenMode[u][c] : static_cast<std::uint8_t>(GEN_OFF);
        // Only the fact of a bias is in the key, one bit a unit: a bias on unit 2 alone gives 4.
        // Its value travels as a uniform.
        if (layer.lodBias[u] != 0.0f) key.lodBiased = static_cast<std::uint8_t>(key.lodBiased | (1u << u));
    }
    key.flat = layer.shadeModel == GL_FLAT ? 1 : 0;
    key.normalize = layer.normalize ? 1 : 0;
    // Normalizing makes rescaling pointless, so with both on only normalize is set and the key
    // matches that of normalize alone.
    key.rescaleNormal = layer.rescaleNormal && !layer.normalize ? 1 : 0;
    lightingKey(key);
    key.fog = layer.fog ? 1 : 0;
}

void sendStateUniforms(Program& p) {
    sendLightingUniforms(p);
    // One serial covers the planes and the LOD bias, so a change to any of them has to bump
    // layer.texgenSerial or the program keeps old values. Lighting has its own serial and is sent
    // before this return.
    if (p.texgenSerial == layer.texgenSerial) return;
    // Four planes (s, t, r, q) for each of 4 units make 16 vectors. A negative location means the
    // program has no such uniform.
    if (p.objectPlanes >= 0) glDriver.glUniform4fv(p.objectPlanes, 4 * LAYER_UNITS, &layer.objectPlane[0][0][0]);
    if (p.eyePlanes >= 0) glDriver.glUniform4fv(p.eyePlanes, 4 * LAYER_UNITS, &layer.eyePlane[0][0][0]);
    if (p.lodBias >= 0) glDriver.glUniform4fv(p.lodBias, 1, layer.lodBias);
    p.texgenSerial = layer.texgenSerial;
}

bool refuseDraw() {
    recordError(GL_INVALID_OPERATION);
    char what[1200];
    std::snprintf(what, sizeof what, "a state's program did not build, its draws are lost (GL_INVALID_OPERATION): %s",
                  layer.programs.lastError());
    // A build log can span several lines; the complaint is kept to one.
    for (char* c = what; *c; ++c)
        if (*c == '\n') *c = ' ';
    complainOnce(Complaint::ProgramNotBuilt, what);
    return false;
}

namespace {

// "unit 0 2d modulate, unit 1 cube combine 7": enough to find the state.
void describeKey(const ProgramKey& key, char* out, std::size_t room) {
    static const char* const TARGETS[] = {"off", "1d", "2d", "3d", "cube"};
    static const char* const MODES[] = {"modulate", "replace", "decal", "blend", "add", "combine"};
    // snprintf returns the length it wanted, so `used` can pass `room` when the text is cut. The
    // loop and the combine branch test for that first, because `room - used` is unsigned and would
    // wrap.
    std::size_t used = 0;
    out[0] = '\0';
    for (int u = 0; u < LAYER_UNITS && used < room; ++u) {
        const UnitKey& k = key.combiners.units[u];
        if (k.target == TARGET_NONE) continue;
        const int n = std::snprintf(out + used, room - used, "%sunit %d %s %s", used ? ", " : "", u,
                                    TARGETS[k.target < 5 ? k.target : 0], MODES[k.mode < 6 ? k.mode : 0]);
        if (n < 0) break;
        used += static_cast<std::size_t>(n);
        if (used < room && k.mode == MODE_COMBINE) {
            const int m = std::snprintf(out + used, room - used, " function %d", k.rgbFunction);
            if (m > 0) used += static_cast<std::size_t>(m);
        }
    }
    if (!used) std::snprintf(out, room, "no texture unit");
}

}  // namespace

int reportUnbuiltPrograms() {
    char what[1024];
    int failed = 0;
    std::size_t used = static_cast<std::size_t>(std::snprintf(what, sizeof what, "programs that did not build:"));
    for (int i = 0; i < layer.programs.size(); ++i) {
        const Program& p = layer.programs.at(i);
        // A program name of 0 marks an entry whose build failed.
        if (p.name) continue;
        ++failed;
        char one[256];
        describeKey(p.key, one, sizeof one);
        // A full buffer only ends the listing; the count goes on, so the returned number covers
        // the failures that no longer fit.
        if (used < sizeof what) {
            const int n = std::snprintf(what + used, sizeof what - used, "%s (%s)", failed > 1 ? ";" : "", one);
            if (n > 0) used += static_cast<std::size_t>(n);
        }
    }
    if (failed) complainOnce(Complaint::PhaseProgramsNotBuilt, what);
    return failed;
}

}  // namespace shaderlayer
