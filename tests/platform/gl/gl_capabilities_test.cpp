// Capability discovery: which names count as listed, which limits are queried,
// which entry points are fetched, how a missing one fails the run, and what
// real Mesa reports.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/double/win32_double.h"
#include "platform/gl/envmap_bumpmap_standin.h"
#include "platform/gl/gl_recorder.h"
#include "platform/gl/gl_capabilities.h"
#include "tests/support/offscreen_gl.h"

namespace {

// The order counts, since the tests compare it with the sequence of fetches and not as a set.
const std::vector<std::string> MULTITEXTURE_ENTRY_POINTS = {
    "glActiveTextureARB",    "glClientActiveTextureARB", "glMultiTexCoord1fARB", "glMultiTexCoord1fvARB",
    "glMultiTexCoord2fARB",  "glMultiTexCoord2fvARB",    "glMultiTexCoord3fARB", "glMultiTexCoord3fvARB"};
const std::vector<std::string> BUMP_ENTRY_POINTS = {"glTexBumpParameterfvATI", "glGetTexBumpParameterivATI"};

// Turns the flags into a list of names so that a failed comparison prints what differs. The names
// come out in the order of the calls below, and each expected list in the cases must keep to it.
std::vector<std::string> setFlags(const GLCapabilities& c) {
    std::vector<std::string> out;
    auto add = [&](bool flag, const char* name) {
        if (flag) out.push_back(name);
    };
    add(c.hasMultitexture, "multitexture");
    add(c.hasTextureCompression, "compression");
    add(c.hasCubeMap, "cubeMap");
    add(c.hasTextureEnvAdd, "envAdd");
    add(c.hasTextureEnvCombine, "envCombine");
    add(c.hasTextureEnvDot3, "envDot3");
    add(c.hasEnvmapBumpmap, "envmapBumpmap");
    add(c.hasBGRA, "bgra");
    add(c.hasEdgeClamp, "edgeClamp");
    add(c.hasAnisotropicFilter, "anisotropic");
    add(c.hasGenerateMipmap, "generateMipmap");
    return out;
}

// Reads the double's call log since its last reset, so a name fetched twice appears twice and
// fails the comparison.
std::vector<std::string> fetchedNames() {
    std::vector<std::string> out;
    for (const auto& call : win32double::callsNamed("wglGetProcAddress")) out.push_back(call.text);
    return out;
}

std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A driver invented by the test: the recorder answers the extension string and
// the limits, nothing is forwarded, and wglGetProcAddress (the double) hands
// out the recorder's entries.
class InventedDriver : public ::testing::Test {
protected:
    // The table is saved before the recorder starts and put back after it stops, so later tests
    // find the one they had. The four limits differ from 1, the value the tests expect where an
    // extension is missing, so an answer from the driver can be told from the fallback.
    void SetUp() override {
        glCaps = GLCapabilities{};
        win32double::reset();
        saved = glTable;
        glrecorder::start();
        glrecorder::setForwarding(false);
        glrecorder::clear();
        glrecorder::overrideInteger(GL_MAX_TEXTURE_SIZE, {2048});
        glrecorder::overrideInteger(GL_MAX_TEXTURE_UNITS_ARB, {4});
        glrecorder::overrideInteger(GL_MAX_CUBE_MAP_TEXTURE_SIZE_ARB, {512});
        glrecorder::overrideInteger(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, {16});
    }
    // Undoes SetUp in reverse: overrides and forwarding first, then the recorder, and the saved
    // table last.
    void TearDown() override {
        glrecorder::clearOverrides();
        glrecorder::setForwarding(true);
        glrecorder::stop();
        glTable = saved;
        glCaps = GLCapabilities{};
    }
    GLTable saved{};
};

// One extension string and the flags it must give, in the order in which setFlags lists them.
struct ListCase {
    const char* what;
    const char* extensions;
    std::vector<std::string> flags;
};

// Between them the rows place a name first, last and alone in the string, and set it beside
// longer, shorter and run-together names that a plain substring search would accept. Where two
// extensions serve one flag, as for cube maps and edge clamping, each appears without the other.
const ListCase LIST_CASES[] = {
    {"first name", "GL_ARB_multitexture GL_EXT_bgra GL_SGIS_generate_mipmap",
     {"multitexture", "bgra", "generateMipmap"}},
    {"last name without trailing blank", "GL_EXT_bgra GL_ARB_multitexture", {"multitexture", "bgra"}},
    {"last name with trailing blank, doubled blanks", "GL_EXT_bgra  GL_ARB_multitexture ",
     {"multitexture", "bgra"}},
    {"the only name", "GL_ARB_multitexture", {"multitexture"}},
    {"longer names and prefixes do not count",
     "GL_ARB_multitexture2 XGL_EXT_bgra GL_EXT_bgr GL_ARB_texture_cube GL_ATI_envmap_bumpmap_x "
     "GL_SGIS_generate_mipmapGL_EXT_texture_edge_clamp",
     {}},
    {"only the EXT cube map", "GL_EXT_texture_cube_map", {"cubeMap"}},
    {"ARB cube map", "GL_ARB_texture_cube_map", {"cubeMap"}},
    {"SGIS edge clamp", "GL_SGIS_texture_edge_clamp", {"edgeClamp"}},
    {"EXT edge clamp", "GL_EXT_texture_edge_clamp", {"edgeClamp"}},
    {"the environment and filter names",
     "GL_ARB_texture_env_add GL_ARB_texture_env_combine GL_ARB_texture_env_dot3 GL_ARB_texture_compression "
     "GL_EXT_texture_filter_anisotropic",
     {"compression", "envAdd", "envCombine", "envDot3", "anisotropic"}},
    {"bump mapping", "GL_ATI_envmap_bumpmap", {"envmapBumpmap"}},
    {"empty list", "", {}},
};

TEST_F(InventedDriver, FlagsLimitsAndFetchesFollowTheList) {
    for (const ListCase& c : LIST_CASES) {
        SCOPED_TRACE(c.what);
        glCaps = GLCapabilities{};
        // Empties the log of fetches, so that fetchedNames reports this round only.
        win32double::reset();
        glrecorder::clear();
        glrecorder::overrideString(GL_EXTENSIONS, c.extensions);

        EXPECT_TRUE(discoverGLCapabilities());
        EXPECT_EQ(setFlags(glCaps), c.flags);

        EXPECT_EQ(glCaps.maxTextureSize, 2048);
        // Without the extension the limit must be 1, although the recorder would answer 4 if
        // asked; the same holds for the two limits below.
        EXPECT_EQ(glCaps.textureUnits, glCaps.hasMultitexture ? 4 : 1);
        EXPECT_EQ(glCaps.maxCubeMapSize, glCaps.hasCubeMap ? 512 : 1);
        EXPECT_EQ(glCaps.maxAnisotropy, glCaps.hasAnisotropicFilter ? 16 : 1);

        std::vector<std::string> expected;
        if (glCaps.hasMultitexture) expected = MULTITEXTURE_ENTRY_POINTS;
        // The bump entries come after the multitexture ones; with neither extension listed,
        // nothing may be fetched at all.
        if (glCaps.hasEnvmapBumpmap) expected = concat(expected, BUMP_ENTRY_POINTS);
        EXPECT_EQ(fetchedNames(), expected);
        EXPECT_EQ(glCaps.glActiveTextureARB != nullptr, glCaps.hasMultitexture);
        EXPECT_EQ(glCaps.glMultiTexCoord2fARB != nullptr, glCaps.hasMultitexture);
        EXPECT_EQ(glCaps.glTexBumpParameterfvATI != nullptr, glCaps.hasEnvmapBumpmap);
        // The three calls ask for the number of units, the size of the rotation matrix and the
        // list of units. A driver without the extension must not be asked.
        EXPECT_EQ(glrecorder::callsNamed("glGetTexBumpParameterivATI").size(), glCaps.hasEnvmapBumpmap ? 3u : 0u);
    }
}

// One matcher for the discovery's prepared copy (a name per line) and for the
// driver's own string (blank-separated), which the loader and the stand-in
// read.
TEST_F(InventedDriver, WholeNameTestOnPreparedAndDriverLists) {
    // Names may be divided by newlines, blanks or both, as in the last row. A match needs a
    // divider or the end of the text on either side, so GL_A is not found in GL_AB, XGL_A or
    // GL_A_B.
    struct Case {
        const char* list;
        const char* name;
        bool present;
    } cases[] = {
        {"GL_A\nGL_B\nGL_C", "GL_A", true},  {"GL_A\nGL_B\nGL_C", "GL_C", true},
        {"GL_A\nGL_B\nGL_C", "GL_B", true},  {"GL_AB\nGL_B", "GL_A", false},
        {"GL_A\nGL_B", "GL_AB", false},      {"XGL_A\n", "GL_A", false},
        {"GL_A\n", "GL_A", true},            {"", "GL_A", false},
        {"GL_A GL_B", "GL_B", true},         {"GL_AB GL_B", "GL_A", false},
        {"GL_A GL_B ", "GL_B", true},        {"GL_A_B GL_C", "GL_A", false},
        {" GL_A", "GL_A", true},             {"GL_A GL_B\nGL_C", "GL_C", true},
    };
    for (const Case& c : cases) EXPECT_EQ(hasExtension(c.list, c.name), c.present) << c.list << " / " << c.name;
}

// One entry point that the driver lacks, and the names that must be fetched all the same.
struct MissingCase {
    const char* what;
    const char* extensions;
    const char* nullEntryPoint;
    std::vector<std::string> fetched;
};

TEST_F(InventedDriver, ANullEntryPointFailsTheRunAfterAllFetches) {
    const MissingCase cases[] = {
        {"bump query missing", "GL_ATI_envmap_bumpmap", "glGetTexBumpParameterivATI", BUMP_ENTRY_POINTS},
        {"first multitexture entry missing", "GL_ARB_multitexture GL_ATI_envmap_bumpmap", "glActiveTextureARB",
         concat(MULTITEXTURE_ENTRY_POINTS, BUMP_ENTRY_POINTS)},
    };
    for (const MissingCase& c : cases) {
        SCOPED_TRACE(c.what);
        glCaps = GLCapabilities{};
        win32double::reset();
        glrecorder::clear();
        glrecorder::overrideString(GL_EXTENSIONS, c.extensions);
        // Makes wglGetProcAddress answer null for this one name; it has to follow the reset above,
        // which would drop it.
        win32double::setProcAddress(c.nullEntryPoint, nullptr);

        EXPECT_FALSE(discoverGLCapabilities());
        EXPECT_TRUE(glCaps.entryPointMissing);
        // A null answer does not cut the fetching short: in the second case the very first name
        // fails, and all 8 + 2 names are still asked for.
        EXPECT_EQ(fetchedNames(), c.fetched);
        // The bump limits are not queried once anything is missing, even in the second case, where
        // the query function itself was found. Both numbers therefore stay 0.
        EXPECT_TRUE(glrecorder::callsNamed("glGetTexBumpParameterivATI").empty());
        EXPECT_EQ(glCaps.bumpNumTexUnits, 0);
        EXPECT_EQ(glCaps.bumpRotMatrixSize, 0);

        // The next run with a complete driver starts afresh.
        win32double::reset();
        // glCaps is not cleared here, unlike at the top of the loop, so the discovery itself has
        // to take back the entryPointMissing left by the failed run.
        EXPECT_TRUE(discoverGLCapabilities());
        EXPECT_FALSE(glCaps.entryPointMissing);
    }
}

// An ATI driver invented here: reports `bumpUnitCount` units and writes that
// many entries, GL_TEXTURE0_ARB upwards.
int bumpUnitCount = 0;
// Like a real driver it is not told how much room the caller has: the unit list is written in
// full, so the caller must pass a buffer large enough for the reported count.
void EMBM_GLAPI inventedGetTexBumpParameteriv(GLenum pname, GLint* param) {
    switch (pname) {
        case GL_BUMP_NUM_TEX_UNITS_ATI: *param = bumpUnitCount; break;
        case GL_BUMP_ROT_MATRIX_SIZE_ATI: *param = 4; break;
        case GL_BUMP_TEX_UNITS_ATI:
            for (int i = 0; i < bumpUnitCount; ++i) param[i] = GL_TEXTURE0_ARB + i;
            break;
    }
}

TEST_F(InventedDriver, BumpUnitsAreReadWithinTheRoomOfTheRecord) {
    glrecorder::overrideString(GL_EXTENSIONS, "GL_ARB_multitexture GL_ATI_envmap_bumpmap");
    // Replaces only the query; the other entry points still come from the double.
    win32double::setProcAddress("glGetTexBumpParameterivATI",
                                reinterpret_cast<PROC>(reinterpret_cast<void*>(&inventedGetTexBumpParameteriv)));
    // Taken from the array itself, so the cases follow if its size changes.
    const int room = static_cast<int>(sizeof glCaps.bumpTexUnits / sizeof glCaps.bumpTexUnits[0]);
    // The cases are a few units, exactly as many as fit, a few too many and far too many; from
    // room upwards the number kept stays at room.
    struct Case {
        int reported;
        int kept;
    } cases[] = {{3, 3}, {room, room}, {room + 8, room}, {1000, room}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reported);
        glCaps = GLCapabilities{};
        bumpUnitCount = c.reported;
        ASSERT_TRUE(discoverGLCapabilities());
        EXPECT_EQ(glCaps.bumpNumTexUnits, c.kept);
        EXPECT_EQ(glCaps.bumpRotMatrixSize, 4);
        // Kept entries count up from GL_TEXTURE0_ARB. The rest must still be 0 from the fresh
        // record, also when the driver wrote more than was kept.
        for (int i = 0; i < room; ++i) EXPECT_EQ(glCaps.bumpTexUnits[i], i < c.kept ? GL_TEXTURE0_ARB + i : 0);
        // What follows the list in the record is untouched.
        EXPECT_FALSE(glCaps.entryPointMissing);
        // An overrun of the list would leave unit numbers in these pointers, so they are compared
        // with the table entries they should hold.
        EXPECT_EQ(reinterpret_cast<void*>(glCaps.glActiveTextureARB), glTableEntry("glActiveTextureARB"));
        EXPECT_EQ(reinterpret_cast<void*>(glCaps.glClientActiveTextureARB), glTableEntry("glClientActiveTextureARB"));
        EXPECT_EQ(reinterpret_cast<void*>(glCaps.glMultiTexCoord1fARB), glTableEntry("glMultiTexCoord1fARB"));
    }
}

// Real Mesa: the flags agree with the driver's own list (read through
// glGetStringi, outside the program's table), the limits with its answers,
// and the fetched entry points work.
typedef const GLubyte*(EMBM_GLAPI* GetStringiFn)(GLenum, GLuint);
typedef void(EMBM_GLAPI* GetIntegervFn)(GLenum, GLint*);

TEST(MesaCapabilities, DiscoveryAgreesWithTheDriver) {
    OffscreenGL gl(64, 64);
    REQUIRE_GL(gl);
    // Drops entry points that an earlier test replaced or set to null, which would otherwise reach
    // this discovery too.
    win32double::reset();
    glCaps = GLCapabilities{};
    ASSERT_TRUE(discoverGLCapabilities());

    auto getStringi = reinterpret_cast<GetStringiFn>(OffscreenGL::procAddress("glGetStringi"));
    auto getIntegerv = reinterpret_cast<GetIntegervFn>(OffscreenGL::procAddress("glGetIntegerv"));
    ASSERT_NE(getStringi, nullptr);
    GLint count = 0;
    getIntegerv(GL_NUM_EXTENSIONS, &count);
    // A set of whole names makes the lookup exact, independent of the string matching under test.
    std::set<std::string> listed;
    for (GLint i = 0; i < count; ++i) listed.insert(reinterpret_cast<const char*>(getStringi(GL_EXTENSIONS, i)));
    auto has = [&](const char* name) { return listed.count(name) != 0; };

    EXPECT_EQ(glCaps.hasMultitexture, has("GL_ARB_multitexture"));
    EXPECT_EQ(glCaps.hasTextureCompression, has("GL_ARB_texture_compression"));
    // Either extension is enough for the flag, as for edge clamping below.
    EXPECT_EQ(glCaps.hasCubeMap, has("GL_ARB_texture_cube_map") || has("GL_EXT_texture_cube_map"));
    EXPECT_EQ(glCaps.hasTextureEnvAdd, has("GL_ARB_texture_env_add"));
    EXPECT_EQ(glCaps.hasTextureEnvCombine, has("GL_ARB_texture_env_combine"));
    EXPECT_EQ(glCaps.hasTextureEnvDot3, has("GL_ARB_texture_env_dot3"));
    EXPECT_EQ(glCaps.hasEnvmapBumpmap, has("GL_ATI_envmap_bumpmap") || envmapBumpmapStandInActive());
    EXPECT_EQ(glCaps.hasBGRA, has("GL_EXT_bgra"));
    EXPECT_EQ(glCaps.hasEdgeClamp, has("GL_EXT_texture_edge_clamp") || has("GL_SGIS_texture_edge_clamp"));
    EXPECT_EQ(glCaps.hasAnisotropicFilter, has("GL_EXT_texture_filter_anisotropic"));
    EXPECT_EQ(glCaps.hasGenerateMipmap, has("GL_SGIS_generate_mipmap"));

    GLint value = 0;
    getIntegerv(GL_MAX_TEXTURE_SIZE, &value);
    EXPECT_EQ(glCaps.maxTextureSize, value);
    // Stops the test here on failure, because the unit count and the call through
    // glActiveTextureARB below depend on multitexturing.
    ASSERT_TRUE(glCaps.hasMultitexture) << "llvmpipe offers multitexturing";
    getIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &value);
    EXPECT_EQ(glCaps.textureUnits, value);
    // Three units are needed for GL_TEXTURE2_ARB, the third, to be a valid choice below.
    EXPECT_GE(glCaps.textureUnits, 3);
    ASSERT_TRUE(glCaps.hasCubeMap);
    getIntegerv(GL_MAX_CUBE_MAP_TEXTURE_SIZE_ARB, &value);
    EXPECT_EQ(glCaps.maxCubeMapSize, value);

    // The fetched unit selector reaches the driver.
    glCaps.glActiveTextureARB(GL_TEXTURE2_ARB);
    // Reads the selected unit back from the driver itself, so a fetched pointer that did nothing
    // would be noticed.
    getIntegerv(GL_ACTIVE_TEXTURE_ARB, &value);
    EXPECT_EQ(value, GL_TEXTURE2_ARB);
    // Back to the first unit, the one GL starts with.
    glCaps.glActiveTextureARB(GL_TEXTURE0_ARB);

    if (glCaps.hasEnvmapBumpmap) {
        EXPECT_GE(glCaps.bumpNumTexUnits, 1);
        EXPECT_LE(glCaps.bumpNumTexUnits, glCaps.textureUnits);
        EXPECT_EQ(glCaps.bumpRotMatrixSize, 4);
    }
}

}  // namespace
