// The texture units of the bump-mapping phases, their restore, the plain
// phases' coordinate generation and what each phase draws, from recorded
// frames of a whole Scene on real Mesa.
#include <algorithm>

#include "platform/win32.h"
#include "platform/gl/gl_api.h"
#include "scene/display_state.h"
#include "platform/gl/gl_capabilities.h"
#include "tests/scene/gl_trace.h"
#include "state/load_failed.h"
#include "tests/scene/recording.h"
#include "tests/scene/scene_fixture.h"

namespace {

// Records one whole frame as a list of GL calls. The tests search that list by call name and
// rebuild the state that held at a chosen index, so they can check what was set at the moment of a
// draw and not just at the end of the frame.
class EmbmUnits : public BuiltSceneTest {
protected:
    std::vector<GLCall> recordFrame() {
        return recordCalls([&] { frame(); });
    }
};

// Checks the RGB half of a combiner unit. The function and the first source vary between callers;
// the rest must be the same everywhere. GL_REPLACE reads argument 0 alone, GL_MODULATE and GL_ADD
// read 0 and 1, so argument 2 has no effect on the picture here but is still held to its expected
// value.
void expectCombiner(const TraceUnit& unit, int function, int source0, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_EQ(unit.environment.at(GL_TEXTURE_ENV_MODE), GL_COMBINE_ARB);
    EXPECT_EQ(unit.environment.at(GL_COMBINE_RGB_ARB), function);
    EXPECT_EQ(unit.environment.at(GL_SOURCE0_RGB_ARB), source0);
    EXPECT_EQ(unit.environment.at(GL_OPERAND0_RGB_ARB), GL_SRC_COLOR);
    EXPECT_EQ(unit.environment.at(GL_SOURCE1_RGB_ARB), GL_TEXTURE);
    EXPECT_EQ(unit.environment.at(GL_OPERAND1_RGB_ARB), GL_SRC_COLOR);
    EXPECT_EQ(unit.environment.at(GL_SOURCE2_RGB_ARB), GL_TEXTURE);
    EXPECT_EQ(unit.environment.at(GL_OPERAND2_RGB_ARB), GL_SRC_ALPHA);
}

}  // namespace

TEST_F(EmbmUnits, EachBumpMappingPhaseSetsUpTheThreeUnitsBeforeItDraws) {
    // The phases from 3 up that are not multiples of three; the multiples are the plain ones.
    for (int phase : {4, 5, 7, 8, 10, 11}) {
        SCOPED_TRACE("phase " + std::to_string(phase));
        displayState.phase = phase;
        std::vector<GLCall> calls = recordFrame();
        // findCall gives calls.size() when nothing matches, so the ASSERT_LT below must come
        // before the index is used.
        size_t bump = findCall(calls, "glTexBumpParameterfvATI");
        ASSERT_LT(bump, calls.size());
        // The parameter name comes first, then the 2x2 identity matrix: the bump offsets are
        // applied unrotated.
        EXPECT_EQ(calls[bump].args, (std::vector<double>{GL_BUMP_ROT_MATRIX_ATI, 1, 0, 0, 1}));
        // The search starts at the bump matrix because the strips of the sphere-map pass come
        // earlier in the frame; a search from the start would find one of those.
        size_t draw = findCall(calls, "glBegin", bump);
        ASSERT_LT(draw, calls.size());
        // The matrix belongs to whichever unit is active when the call is made, so the state is
        // taken at that call first and at the draw afterwards.
        TraceState at = stateAt(calls, bump);
        EXPECT_EQ(at.activeUnit, 2) << "the rotation matrix goes to the bump unit";
        at = stateAt(calls, draw);

        const TraceUnit& base = at.units[0];
        EXPECT_TRUE(base.texture2D);
        EXPECT_EQ(base.bound2D, scene->baseTexture.textureId);
        expectCombiner(base, GL_MODULATE, GL_PREVIOUS_ARB, "unit 0");

        const TraceUnit& sphere = at.units[1];
        EXPECT_TRUE(sphere.texture2D);
        EXPECT_EQ(sphere.bound2D, scene->sphereMapTexture.textureId);
        // Phases 5, 8 and 11 leave remainder 2 and add the reflection to the base texture; 4, 7
        // and 10 leave 1, and unit 1 discards what unit 0 produced.
        if (phase % 3 == 2)
            expectCombiner(sphere, GL_ADD, GL_PREVIOUS_ARB, "unit 1 adds to the earth");
        else
            expectCombiner(sphere, GL_REPLACE, GL_TEXTURE, "unit 1 replaces");

        const TraceUnit& bumpUnit = at.units[2];
        EXPECT_TRUE(bumpUnit.texture2D);
        EXPECT_EQ(bumpUnit.bound2D, scene->bumpTexture.textureId);
        EXPECT_EQ(bumpUnit.environment.at(GL_TEXTURE_ENV_MODE), GL_COMBINE_ARB);
        EXPECT_EQ(bumpUnit.environment.at(GL_COMBINE_RGB_ARB), GL_BUMP_ENVMAP_ATI);
        // Unit 2 yields no colour of its own: it shifts the texture coordinates of unit 1, where
        // the sphere map is bound.
        EXPECT_EQ(bumpUnit.environment.at(GL_BUMP_TARGET_ATI), GL_TEXTURE1_ARB);
        EXPECT_FALSE(base.genS || base.genT) << "no sphere-map generation while bump mapping";
    }
}

// After the object the units go back to: unit 0 active with the neutral
// combiner, unit 1 neutral without coordinate generation, every unit above 0
// disabled, on the real driver too, whatever was enabled there before.
TEST_F(EmbmUnits, RestoreLeavesUnitZeroActiveAndEveryOtherUnitDisabled) {
    // Bump mapping uses units 0 to 2, so at least one unit beyond them is needed to show that the
    // restore reaches units the phase never touched.
    ASSERT_GT(glCaps.textureUnits, 3) << "the driver should offer more than three units for this test";
    // One phase for each object, sphere, square and cube, with both combiners of unit 1 among
    // them: replace in 4, add in 8 and 11.
    for (int phase : {4, 8, 11}) {
        SCOPED_TRACE("phase " + std::to_string(phase));
        displayState.phase = phase;
        // Done again for each phase, since the restore of the previous round has disabled these
        // units. It happens outside the recording, so the trace does not know of it.
        for (int unit = 1; unit < glCaps.textureUnits; ++unit) {
            glCaps.glActiveTextureARB(GL_TEXTURE0_ARB + unit);
            glEnable(GL_TEXTURE_2D);
        }
        glCaps.glActiveTextureARB(GL_TEXTURE0_ARB);
        std::vector<GLCall> calls = recordFrame();
        size_t draw = findCall(calls, "glBegin", findCall(calls, "glTexBumpParameterfvATI"));
        // Index of the end of the object's first strip. The next unit switch after it is taken as
        // the start of the restore, which relies on the object's strips being drawn without
        // switching units in between.
        size_t skybox = findCall(calls, "glEnd", draw);
        // The object's last strip ends before the skybox; find the first bind
        // after the restore, which is the skybox's first face.
        size_t restoreStart = findCall(calls, "glActiveTextureARB", skybox);
        ASSERT_LT(restoreStart, calls.size());
        size_t firstFace = findCall(calls, "glBindTexture", restoreStart);
        TraceState before = stateAt(calls, restoreStart);
        // Forgets the units disabled earlier in the frame, so that the list holds just what the
        // restore itself disables.
        before.disabledUnits.clear();
        TraceState after = before;
        // Stops short of the skybox's first bind, so nothing the skybox sets can pass for the work
        // of the restore.
        for (size_t i = restoreStart; i < firstFace; ++i) replay(after, calls[i]);

        EXPECT_EQ(after.activeUnit, 0);
        EXPECT_TRUE(after.units[0].texture2D);
        expectCombiner(after.units[0], GL_MODULATE, GL_PREVIOUS_ARB, "unit 0 neutral");
        expectCombiner(after.units[1], GL_MODULATE, GL_PREVIOUS_ARB, "unit 1 neutral");
        EXPECT_FALSE(after.units[1].genS || after.units[1].genT);
        for (int unit = 1; unit < glCaps.textureUnits; ++unit) {
            EXPECT_FALSE(after.units[unit].texture2D) << "unit " << unit;
            // The flag alone proves little: a unit the trace never saw enabled reads as disabled
            // anyway. An explicit disable must have been recorded too.
            EXPECT_NE(std::find(after.disabledUnits.begin(), after.disabledUnits.end(), unit),
                      after.disabledUnits.end())
                << "unit " << unit << " disabled by the restore";
        }
        EXPECT_EQ(after.units[2].environment.at(GL_COMBINE_RGB_ARB), GL_BUMP_ENVMAP_ATI)
            << "the bump unit keeps its combiner, disabled";

        // glIsEnabled answers for the active unit, so each one is selected before asking the
        // driver.
        for (int unit = 1; unit < glCaps.textureUnits; ++unit) {
            glCaps.glActiveTextureARB(GL_TEXTURE0_ARB + unit);
            EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D)) << "driver state of unit " << unit;
        }
        // Selects unit 0 again for the check below and for the next round's frame.
        glCaps.glActiveTextureARB(GL_TEXTURE0_ARB);
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    }
}

TEST_F(EmbmUnits, PlainPhasesGenerateSphereMapCoordinatesOnlyForTheObject) {
    for (int phase : {3, 6, 9}) {
        SCOPED_TRACE("phase " + std::to_string(phase));
        displayState.phase = phase;
        std::vector<GLCall> calls = recordFrame();
        size_t genOn = 0;
        std::vector<double> modes;
        for (size_t i = 0; i < calls.size(); ++i)
            if (calls[i].name == "glTexGeni" && calls[i].args[2] == GL_SPHERE_MAP) {
                // The first argument is the coordinate, the third the mode. Comparing the whole
                // list with S, T also fails if generation is set up twice in a frame or in another
                // order.
                modes.push_back(calls[i].args[0]);
                genOn = i;
            }
        EXPECT_EQ(modes, (std::vector<double>{GL_S, GL_T}));
        // genOn holds the last match, so this is the first strip drawn after both coordinates are
        // set up, past the strips of the sphere-map pass.
        size_t draw = findCall(calls, "glBegin", genOn);
        TraceState at = stateAt(calls, draw);
        EXPECT_EQ(at.activeUnit, 0);
        EXPECT_TRUE(at.units[0].genS && at.units[0].genT);
        EXPECT_EQ(at.units[0].bound2D, scene->sphereMapTexture.textureId);
        for (int unit = 1; unit < glCaps.textureUnits; ++unit) EXPECT_FALSE(at.units[unit].texture2D);
        size_t firstFace = findCall(calls, "glBindTexture", draw);
        at = stateAt(calls, firstFace);
        EXPECT_FALSE(at.units[0].genS || at.units[0].genT) << "generation off before the skybox";
        // An index equal to the size means not found: a plain phase sends no bump matrix.
        EXPECT_EQ(findCall(calls, "glTexBumpParameterfvATI"), calls.size());
    }
}

// What each phase draws, counted in triangle strips: 40 for the sphere-map
// pass in every phase, then the object (sphere 40, square 4, cube 24), the six
// skybox faces in phases 3 to 11, one screen quad in phases 1 and 2 and one
// more with the sphere-map overlay.
TEST_F(EmbmUnits, EveryPhaseDrawsItsObjectSkyboxAndQuads) {
    // Indexed by phase. Entry 0 is a filler because phases count from 1, and phases 1 and 2 draw
    // no object.
    const int objectStrips[12] = {0, 0, 0, 40, 40, 40, 4, 4, 4, 24, 24, 24};
    for (bool overlay : {false, true}) {
        displayState.showSphereMap = overlay;
        for (int phase = 1; phase <= 11; ++phase) {
            SCOPED_TRACE("phase " + std::to_string(phase) + (overlay ? " with overlay" : ""));
            displayState.phase = phase;
            std::vector<GLCall> calls = recordFrame();
            int strips = 0, quads = 0;
            for (const GLCall& c : calls)
                if (c.name == "glBegin" && c.args[0] == GL_TRIANGLE_STRIP) ++strips;
            for (const GLCall& c : calls)
                if (c.name == "glBegin" && c.args[0] == GL_QUADS) ++quads;
            // Phase 7 with the overlay gives 40 + 4 + 6 + 0 + 1 = 51 strips; phase 1 without it
            // gives 40 + 0 + 0 + 1 + 0 = 41.
            int expected = 40 + objectStrips[phase] + (phase >= 3 ? 6 : 0) + (phase <= 2 ? 1 : 0) + (overlay ? 1 : 0);
            EXPECT_EQ(strips, expected);
            EXPECT_EQ(quads, 0) << "no help page without H";
        }
    }
}
