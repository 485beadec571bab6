// The six skybox face textures: plain 2D textures, the "bottom."/"down."
// choice by whether the file opens, and one message per face that fails.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/double/win32_double.h"
#include "state/load_failed.h"
#include "tests/texture/gl_fixture.h"
#include "tests/texture/test_files.h"
#include "texture/skybox_faces.h"

using testfiles::Picture;

namespace {
// The order is the face index, so WORDS[i] names the file behind faces[i]. Each word keeps its
// dot, which lets dir + WORDS[i] + "bmp" give a complete file name. Index 3 is the face with a
// second possible name, "down.".
const char* const WORDS[6] = {"right.", "left.", "top.", "bottom.", "back.", "front."};
}

class SkyboxFaces : public MesaTextureTest {};

// State of the "bottom." file on disk. Garbage means that it opens but holds no picture, which is
// a different case from Missing because the choice of name depends on opening alone.
enum class Bottom { Present, Missing, Garbage };

struct FaceCase {
    const char* what;
    Bottom bottom;
    bool downPresent;
    int missingFace;  // another face removed, or -1
    std::vector<std::string> reported;  // file names of the messages, in order
    std::string bottomFile;             // what faces[3] loaded from ("" when it failed)
};

// Each row builds its own directory of six good faces, damages it as the row says, loads it, and
// then compares the messages and each face with the row. A failing face must not stop the others:
// with "left." missing, faces 2 to 5 are still expected to hold their pictures.
TEST_F(SkyboxFaces, LoadsEveryFaceAndReportsTheFailures) {
    const FaceCase cases[] = {
        {"all present", Bottom::Present, false, -1, {}, "bottom.bmp"},
        {"down. stands in for a missing bottom.", Bottom::Missing, true, -1, {}, "down.bmp"},
        {"neither bottom. nor down.", Bottom::Missing, false, -1, {"down.bmp"}, ""},
        {"a bottom. that opens is kept even when unreadable", Bottom::Garbage, true, -1, {"bottom.bmp"}, ""},
        {"one other face missing", Bottom::Present, false, 1, {"left.bmp"}, "bottom.bmp"},
        {"two failures in face order", Bottom::Missing, false, 5, {"down.bmp", "front.bmp"}, ""},
    };
    for (const FaceCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The message log and loadFailed outlast a row, so both are cleared first. Otherwise the
        // message of the third row would be counted again in the fourth.
        win32double::reset();
        loadFailed = false;
        const std::string dir = testfiles::makeTempDirectory();
        std::vector<Picture> pictures;
        for (int i = 0; i < 6; ++i) {
            // The face index is the seed, so two faces loaded into each other's slots would differ
            // in their bytes.
            pictures.push_back(testfiles::patternPicture(8, 4, 3, i));  // not square: stays 8 x 4
            testfiles::writeBmp24(dir + WORDS[i] + "bmp", pictures.back());
        }
        // All six files exist by now, so the damage is done by removing or overwriting. The
        // directory then differs from a good one just in what the row names.
        if (c.bottom == Bottom::Missing) std::remove((dir + "bottom.bmp").c_str());
        if (c.bottom == Bottom::Garbage) testfiles::writeBytes(dir + "bottom.bmp", {'n', 'o'});
        // Seed 77 lies outside the face seeds 0 to 5, so the picture of "down." cannot pass for
        // that of "bottom.".
        Picture down = testfiles::patternPicture(8, 4, 3, 77);
        if (c.downPresent) testfiles::writeBmp24(dir + "down.bmp", down);
        if (c.missingFace >= 0) std::remove((dir + WORDS[c.missingFace] + "bmp").c_str());

        Texture faces[SKYBOX_FACES];
        bool loaded = loadSkyboxFaces(dir.c_str(), "bmp", faces, false, 3, false);
        EXPECT_EQ(loaded, c.reported.empty());
        EXPECT_EQ(loadFailed, !c.reported.empty());
        auto boxes = win32double::callsNamed("MessageBox");
        // Fatal on a mismatch, because the loop below indexes both lists with the same i.
        ASSERT_EQ(boxes.size(), c.reported.size());
        // The message text is the whole path. When both bottom names are absent it is the "down."
        // path, the last one tried, that is reported.
        for (size_t i = 0; i < boxes.size(); ++i) EXPECT_EQ(boxes[i].text, dir + c.reported[i]);

        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(WORDS[i]);
            // The bottom face is judged by bottomFile, as its failure depends on two files. In the
            // last row i == 3 fails through the empty name and i == 5 through missingFace.
            bool failed = i == c.missingFace || (i == 3 && c.bottomFile.empty());
            if (failed) {
                EXPECT_EQ(faces[i].textureId, 0u);
                continue;
            }
            ASSERT_NE(faces[i].textureId, 0u);
            // The stored path has to be that of the file really used, so for face 3 it may end in
            // "down.bmp" instead of the name in WORDS.
            std::string file = i == 3 ? c.bottomFile : std::string(WORDS[i]) + "bmp";
            EXPECT_STREQ(faces[i].path, (dir + file).c_str());
            glBindTexture(GL_TEXTURE_2D, faces[i].textureId);
            const Picture& expected = i == 3 && c.bottomFile == "down.bmp" ? down : pictures[i];
            EXPECT_EQ(textureBytes(GL_TEXTURE_2D, 0, GL_RGB, 3), expected.bytes) << "no rotation, no squaring";
            EXPECT_EQ(textureParameter(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
            EXPECT_EQ(textureParameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
        }
    }
}

// The extension is used in two ways, to build the file names and to choose the reader. The files
// exist with "JPG" in capitals, so on a case-sensitive file system a lowered name would not open,
// while a case-sensitive choice of reader would find none.
TEST_F(SkyboxFaces, CapitalExtensionStaysInTheNamesAndStillPicksTheReader) {
    const std::string dir = testfiles::makeTempDirectory();
    for (int i = 0; i < 6; ++i) testfiles::writeJpeg(dir + WORDS[i] + "JPG", testfiles::patternPicture(8, 8, 3, i));
    Texture faces[SKYBOX_FACES];
    EXPECT_TRUE(loadSkyboxFaces(dir.c_str(), "JPG", faces, false, 3, false));
    EXPECT_STREQ(faces[0].path, (dir + "right.JPG").c_str());
    EXPECT_STREQ(faces[3].path, (dir + "bottom.JPG").c_str());
    EXPECT_FALSE(loadFailed);
    EXPECT_TRUE(win32double::callsNamed("MessageBox").empty());
}

// The faces are prepared side by side; each must come out as the same face
// loaded on its own by Texture::loadFromFile: every level's size, internal
// format and bytes, through fitting, halving to the limit, the red-blue swap
// and every filter mode.
TEST_F(SkyboxFaces, EveryLevelMatchesEachFaceLoadedOnItsOwn) {
    struct Case {
        const char* what;
        int width, height;
        int filterMode;
        GLint sizeLimit;  // 0: Mesa's own
        bool bgra;
    };
    // The sizes make each step happen: 12 x 5 grows to 16 x 8, 20 x 6 to 32 x 8 and 9 x 7 to 16 x
    // 8, while 64 x 32 under a limit of 16 is halved to 32 x 16 and then in width to 16 x 16.
    const Case cases[] = {
        {"power of two, trilinear", 16, 8, 3, 0, true},
        {"resampled to a power of two, nearest mipmaps", 12, 5, 2, 0, true},
        {"halved to the size limit", 64, 32, 3, 16, true},
        {"turned red-first without GL_EXT_bgra", 20, 6, 3, 0, false},
        {"no mipmaps, linear", 9, 7, 1, 0, true},
        {"no mipmaps, nearest", 8, 8, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting from Mesa's own capabilities keeps the limit of 16 in one row from reaching the
        // next. hasBGRA is set after the discovery so that the row's value is the last one
        // written.
        glCaps = mesaCaps;
        if (c.sizeLimit) discoverWithLimit(GL_MAX_TEXTURE_SIZE, c.sizeLimit);
        glCaps.hasBGRA = c.bgra;
        const std::string dir = testfiles::makeTempDirectory();
        for (int i = 0; i < 6; ++i)
            testfiles::writeBmp24(dir + WORDS[i] + "bmp", testfiles::patternPicture(c.width, c.height, 3, 10 + i));

        Texture faces[SKYBOX_FACES];
        ASSERT_TRUE(loadSkyboxFaces(dir.c_str(), "bmp", faces, false, c.filterMode, false));
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(WORDS[i]);
            Texture alone;
            ASSERT_TRUE(alone.loadFromFile((dir + WORDS[i] + "bmp").c_str(), false, c.filterMode, false));
            // Without mipmaps one pass is enough. With them the loop runs down to 1 x 1, so 16 x 8
            // gives levels 0 to 4. A level that does not exist reports size 0 and ends the loop as
            // well.
            for (GLint level = 0;; ++level) {
                SCOPED_TRACE(level);
                // The queries read whatever is bound, so the values of the lone texture are saved
                // before the face takes its place.
                glBindTexture(GL_TEXTURE_2D, alone.textureId);
                const GLint width = levelParameter(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH);
                const GLint height = levelParameter(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT);
                const GLint format = levelParameter(GL_TEXTURE_2D, level, GL_TEXTURE_INTERNAL_FORMAT);
                const auto bytes = textureBytes(GL_TEXTURE_2D, level, GL_RGB, 3);
                glBindTexture(GL_TEXTURE_2D, faces[i].textureId);
                EXPECT_EQ(levelParameter(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH), width);
                EXPECT_EQ(levelParameter(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT), height);
                EXPECT_EQ(levelParameter(GL_TEXTURE_2D, level, GL_TEXTURE_INTERNAL_FORMAT), format);
                EXPECT_EQ(textureBytes(GL_TEXTURE_2D, level, GL_RGB, 3), bytes);
                if (c.sizeLimit && level == 0) {
                    EXPECT_LE(width, c.sizeLimit);
                }
                if (c.filterMode < 2 || (width <= 1 && height <= 1)) break;
            }
            // The level loop leaves the face bound, hence the new bind before the lone texture's
            // filter is read.
            glBindTexture(GL_TEXTURE_2D, alone.textureId);
            const GLint minFilter = textureParameter(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER);
            glBindTexture(GL_TEXTURE_2D, faces[i].textureId);
            EXPECT_EQ(textureParameter(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER), minFilter);
        }
    }
}
