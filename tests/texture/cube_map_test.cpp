// The environment cube map on real Mesa: face files, rotations, square
// fitting, the "bottom."/"down." fallback and the messages for missing faces.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/double/win32_double.h"
#include "state/load_failed.h"
#include "tests/texture/gl_fixture.h"
#include "tests/texture/test_files.h"
#include "texture/texture.h"

using testfiles::Picture;

namespace {

// WORDS, TARGETS and the pictures from writeFaces share one face index. Index 3 is the face that
// may also come from "down.". The words end in a dot, so the extension is appended directly:
// "right." and "bmp" give "right.bmp".
const char* const WORDS[6] = {"right.", "left.", "top.", "bottom.", "back.", "front."};
const GLenum TARGETS[6] = {GL_TEXTURE_CUBE_MAP_POSITIVE_X_ARB, GL_TEXTURE_CUBE_MAP_NEGATIVE_X_ARB,
                           GL_TEXTURE_CUBE_MAP_POSITIVE_Y_ARB, GL_TEXTURE_CUBE_MAP_NEGATIVE_Y_ARB,
                           GL_TEXTURE_CUBE_MAP_POSITIVE_Z_ARB, GL_TEXTURE_CUBE_MAP_NEGATIVE_Z_ARB};

// A rotation by 180 degrees: both coordinates are mirrored, so in a 4 x 4 picture (0, 0) takes the
// pixel from (3, 3) and (1, 0) the one from (2, 3). Channels keep their order within the pixel.
Picture turnedHalfway(const Picture& picture) {
    Picture turned = picture;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            for (int c = 0; c < picture.channels; ++c)
                turned.at(x, y)[c] = picture.at(picture.width - 1 - x, picture.height - 1 - y)[c];
    return turned;
}

// Writes the six faces (face i with pattern seed i) as BMP files.
std::vector<Picture> writeFaces(const std::string& dir, int width, int height,
                                const char* extension = "bmp") {
    std::vector<Picture> faces;
    // The seed differs per face, so that a face uploaded to the wrong target shows up in a
    // comparison of bytes.
    for (int i = 0; i < 6; ++i) {
        faces.push_back(testfiles::patternPicture(width, height, 3, i));
        testfiles::writeBmp24(dir + WORDS[i] + extension, faces.back());
    }
    return faces;
}

}  // namespace

class CubeMap : public MesaTextureTest {};

TEST_F(CubeMap, UploadsSixFacesWithTheSideFacesTurned) {
    const std::string dir = testfiles::makeTempDirectory();
    std::vector<Picture> faces = writeFaces(dir, 4, 4);
    Texture texture;
    glrecorder::start();
    ASSERT_TRUE(texture.loadCubeMap(dir.c_str(), "bmp", 1, false));
    glrecorder::stop();

    auto uploads = glrecorder::callsNamed("glTexImage2D");
    ASSERT_EQ(uploads.size(), 6u);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(uploads[i].args[0], TARGETS[i]) << "face order";
    // One bind covers all six uploads; the faces belong to a single texture object.
    EXPECT_EQ(callsWithFirstArg("glBindTexture", GL_TEXTURE_CUBE_MAP_ARB).size(), 1u);

    // textureBytes is given a target and no texture name, so the cube map has to be bound before
    // its faces are read back.
    glBindTexture(GL_TEXTURE_CUBE_MAP_ARB, texture.textureId);
    // All faces but top and bottom (2 and 3) are expected half a turn round from their files.
    const bool turned[6] = {true, true, false, false, true, true};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(WORDS[i]);
        Picture expected = turned[i] ? turnedHalfway(faces[i]) : faces[i];
        EXPECT_EQ(textureBytes(TARGETS[i], 0, GL_RGB, 3), expected.bytes);
    }
    EXPECT_STREQ(texture.path, dir.c_str());
    EXPECT_STREQ(texture.extension, "bmp");
    EXPECT_EQ(texture.image.pixels, nullptr);
    EXPECT_EQ(texture.image.width, 0) << "a cube map leaves its own Image alone";
    EXPECT_FALSE(loadFailed);
    EXPECT_TRUE(win32double::callsNamed("MessageBox").empty());
}

struct SquareCase {
    int width, height;
    int limit;  // GL_MAX_CUBE_MAP_TEXTURE_SIZE_ARB as answered; 0: Mesa's
    // Expected width and height of level 0, the same for all six faces.
    int side;
};

TEST_F(CubeMap, FitsEveryFaceToAPowerOfTwoSquare) {
    // The longer side decides and is rounded up to a power of two: 256 x 128 becomes 256, 300
    // becomes 512, and 64 stays. A result above the limit is then halved until it fits, so 128 x
    // 512 under a limit of 128 goes from 512 to 256 to 128.
    const SquareCase cases[] = {
        {256, 128, 0, 256},
        {512, 512, 256, 256},  // halved once
        {300, 300, 0, 512},
        {64, 64, 0, 64},
        {128, 512, 128, 128},  // squared to 512, halved twice
    };
    for (const SquareCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " limit " << c.limit);
        const std::string dir = testfiles::makeTempDirectory();
        writeFaces(dir, c.width, c.height);
        if (c.limit) discoverWithLimit(GL_MAX_CUBE_MAP_TEXTURE_SIZE_ARB, c.limit);
        Texture texture;
        ASSERT_TRUE(texture.loadCubeMap(dir.c_str(), "bmp", 1, false));
        glBindTexture(GL_TEXTURE_CUBE_MAP_ARB, texture.textureId);
        for (GLenum target : TARGETS) {
            EXPECT_EQ(levelParameter(target, 0, GL_TEXTURE_WIDTH), c.side);
            EXPECT_EQ(levelParameter(target, 0, GL_TEXTURE_HEIGHT), c.side);
        }
        // Ends the case's limit. If the 256 of the second case stayed in force, the 300 x 300 case
        // after it would come out at 256 instead of 512.
        glCaps = mesaCaps;
    }
}

// Which face files exist; "bottom" may also be a file that is not a picture.
enum class Bottom { Present, Missing, Garbage };

struct MessageCase {
    const char* what;
    // Face 3 is left out because the field below decides its state.
    std::vector<int> missingFaces;  // among 0, 1, 2, 4, 5
    Bottom bottom;
    bool downPresent;
    // Also decides the outcome: the load is expected to succeed exactly when this is empty.
    std::vector<const char*> reported;  // face words of the messages, in order
};

TEST_F(CubeMap, ReportsEveryMissingFaceInFaceOrder) {
    // When neither file serves for face 3, the message names "down.", the fallback, and not
    // "bottom.". It keeps the place of face 3 in the order, between "top." and "back.", as the
    // last case shows with all six messages.
    const MessageCase cases[] = {
        {"all present", {}, Bottom::Present, true, {}},
        {"down. stands in for bottom.", {}, Bottom::Missing, true, {}},
        {"down. stands in for an unreadable bottom.", {}, Bottom::Garbage, true, {}},
        {"neither bottom. nor down.", {}, Bottom::Missing, false, {"down."}},
        {"unreadable bottom., no down.", {}, Bottom::Garbage, false, {"down."}},
        {"two faces missing", {0, 5}, Bottom::Present, false, {"right.", "front."}},
        {"everything missing", {0, 1, 2, 4, 5}, Bottom::Missing, false,
         {"right.", "left.", "top.", "down.", "back.", "front."}},
    };
    for (const MessageCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Message boxes and loadFailed outlast a single load, so both are cleared; otherwise the
        // messages of an earlier case would be counted in this one.
        win32double::reset();
        loadFailed = false;
        const std::string dir = testfiles::makeTempDirectory();
        std::vector<Picture> faces = writeFaces(dir, 4, 4);
        for (int face : c.missingFaces) std::remove((dir + WORDS[face] + "bmp").c_str());
        if (c.bottom == Bottom::Missing) std::remove((dir + "bottom.bmp").c_str());
        // Four bytes that form no BMP header: the file can be opened but gives no picture, which
        // must lead to the fallback just as a missing file does.
        if (c.bottom == Bottom::Garbage) testfiles::writeBytes(dir + "bottom.bmp", {'n', 'o', 'p', 'e'});
        // Seed 42 is none of the face seeds 0 to 5, so the bytes read back tell whether "down." or
        // "bottom." was used.
        Picture down = testfiles::patternPicture(4, 4, 3, 42);
        if (c.downPresent) testfiles::writeBmp24(dir + "down.bmp", down);

        Texture texture;
        bool loaded = texture.loadCubeMap(dir.c_str(), "bmp", 1, false);
        EXPECT_EQ(loaded, c.reported.empty());
        EXPECT_EQ(loadFailed, !c.reported.empty());
        auto boxes = win32double::callsNamed("MessageBox");
        ASSERT_EQ(boxes.size(), c.reported.size());
        for (size_t i = 0; i < boxes.size(); ++i) {
            EXPECT_EQ(boxes[i].text, dir + c.reported[i] + "bmp");
            // The literal is split before "bor" because b is a hexadecimal digit and would
            // otherwise be taken into the escape \xFA.
            EXPECT_EQ(boxes[i].caption, std::string("Nen\xE1jden\xFD s\xFA" "bor"));
        }
        if (loaded) {
            glBindTexture(GL_TEXTURE_CUBE_MAP_ARB, texture.textureId);
            // A readable "bottom." wins even when "down." exists too, as in the first case. Face 3
            // is not turned, so its bytes compare directly with the file's picture.
            const Picture& negativeY = c.bottom == Bottom::Present ? faces[3] : down;
            EXPECT_EQ(textureBytes(TARGETS[3], 0, GL_RGB, 3), negativeY.bytes);
        } else {
            // A failed first load leaves the Texture without a GL name and without a stored path,
            // so there is nothing to rebuild from later.
            EXPECT_EQ(texture.textureId, 0u);
            EXPECT_EQ(texture.path, nullptr);
        }
    }
}

TEST_F(CubeMap, RefusesFacesWithoutTransferFormat) {
    const std::string dir = testfiles::makeTempDirectory();
    // All six files exist, but the top face has two channels where the others have three. The one
    // message expected below must therefore come from the channel count and not from a file that
    // could not be found.
    for (int i = 0; i < 6; ++i)
        testfiles::writeJpeg(dir + WORDS[i] + "jpg", testfiles::patternPicture(4, 4, i == 2 ? 2 : 3, i));
    Texture texture;
    EXPECT_FALSE(texture.loadCubeMap(dir.c_str(), "jpg", 1, false));
    auto boxes = win32double::callsNamed("MessageBox");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, dir + "top.jpg");
    EXPECT_TRUE(loadFailed);
}

TEST_F(CubeMap, FailedRebuildKeepsThePreviousCubeMap) {
    const std::string dir = testfiles::makeTempDirectory();
    std::vector<Picture> faces = writeFaces(dir, 4, 4);
    Texture texture;
    ASSERT_TRUE(texture.loadCubeMap(dir.c_str(), "bmp", 1, false));
    const GLuint id = texture.textureId;
    std::remove((dir + "back.bmp").c_str());

    // Tries the rebuild both ways, with the directory given and with null for the stored one. The
    // cast gives both list elements the type const char*, without which the loop's list would not
    // compile.
    for (const char* directory : {dir.c_str(), static_cast<const char*>(nullptr)}) {
        glrecorder::start();
        EXPECT_FALSE(texture.loadCubeMap(directory, directory ? "bmp" : nullptr, 1, false));
        glrecorder::stop();
        // The old texture must not be deleted at any point of the failed rebuild: its name stays
        // the same, is still known to GL, and still holds the first pictures.
        EXPECT_TRUE(glrecorder::callsNamed("glDeleteTextures").empty());
        EXPECT_EQ(texture.textureId, id);
        EXPECT_TRUE(glIsTexture(id));
        glBindTexture(GL_TEXTURE_CUBE_MAP_ARB, id);
        EXPECT_EQ(textureBytes(TARGETS[2], 0, GL_RGB, 3), faces[2].bytes);
        glrecorder::clear();
    }
    // One message per attempt, both for the removed "back." file.
    EXPECT_EQ(win32double::callsNamed("MessageBox").size(), 2u);
    EXPECT_STREQ(texture.path, dir.c_str());
}

TEST_F(CubeMap, NullDirectoryRebuildsFromTheStoredPair) {
    Texture texture;
    glrecorder::start();
    // With no stored directory the call has to give up before it touches GL, which the empty log
    // below confirms.
    EXPECT_FALSE(texture.loadCubeMap(nullptr, nullptr, 1, false)) << "nothing stored yet";
    glrecorder::stop();
    EXPECT_TRUE(glrecorder::calls().empty());

    const std::string dir = testfiles::makeTempDirectory();
    writeFaces(dir, 4, 4, "BMP");  // capitals: file names keep them, the reader is still BMP
    ASSERT_TRUE(texture.loadCubeMap(dir.c_str(), "BMP", 1, false));
    std::vector<Picture> changed;
    // Overwrites the files with seeds 10 to 15 in place of 0 to 5, so the bytes checked at the end
    // can only match if the rebuild read the files again.
    for (int i = 0; i < 6; ++i) {
        changed.push_back(testfiles::patternPicture(4, 4, 3, 10 + i));
        testfiles::writeBmp24(dir + WORDS[i] + "BMP", changed.back());
    }
    glrecorder::start();
    ASSERT_TRUE(texture.loadCubeMap(nullptr, nullptr, 1, false));
    glrecorder::stop();
    EXPECT_EQ(glrecorder::callsNamed("glTexImage2D").size(), 6u);
    EXPECT_STREQ(texture.path, dir.c_str());
    EXPECT_STREQ(texture.extension, "BMP");
    glBindTexture(GL_TEXTURE_CUBE_MAP_ARB, texture.textureId);
    // Face 3 is one of the two that are not turned, so the new picture is compared as it is.
    EXPECT_EQ(textureBytes(TARGETS[3], 0, GL_RGB, 3), changed[3].bytes);
    EXPECT_FALSE(loadFailed);
}

TEST_F(CubeMap, WithoutCubeMapsNothingHappens) {
    // Switches the capability off in the program's own record; the driver is unchanged. The
    // directory is left empty, so a load that went on to look for files would report missing faces
    // and fail the checks on messages and loadFailed.
    glCaps.hasCubeMap = false;
    const std::string dir = testfiles::makeTempDirectory();
    Texture texture;
    glrecorder::start();
    EXPECT_FALSE(texture.loadCubeMap(dir.c_str(), "bmp", 1, false)) << "even with every face missing";
    glrecorder::stop();
    EXPECT_TRUE(glrecorder::calls().empty());
    EXPECT_TRUE(win32double::calls().empty());
    EXPECT_FALSE(loadFailed);
    EXPECT_EQ(texture.path, nullptr);
}

struct CubeSettingsCase {
    bool driverHasEdgeClamp;
    // From 2 upwards the test expects a full mipmap chain, below that level 0 alone.
    int filterMode;
    // Expected for both S and T: GL_CLAMP_TO_EDGE where the capability is set, otherwise plain
    // GL_CLAMP.
    GLint wrap;
};

TEST_F(CubeMap, ClampsAndFiltersOnTheCubeTarget) {
    const CubeSettingsCase cases[] = {
        {true, 1, GL_CLAMP_TO_EDGE},
        {false, 1, GL_CLAMP},
        {true, 3, GL_CLAMP_TO_EDGE},
    };
    const std::string dir = testfiles::makeTempDirectory();
    writeFaces(dir, 8, 8);
    for (const CubeSettingsCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "edge clamp " << c.driverHasEdgeClamp << ", filter " << c.filterMode);
        glCaps.hasEdgeClamp = c.driverHasEdgeClamp;
        Texture texture;
        glrecorder::start();
        ASSERT_TRUE(texture.loadCubeMap(dir.c_str(), "bmp", c.filterMode, false));
        glrecorder::stop();
        EXPECT_EQ(textureParameter(GL_TEXTURE_CUBE_MAP_ARB, GL_TEXTURE_WRAP_S), c.wrap);
        EXPECT_EQ(textureParameter(GL_TEXTURE_CUBE_MAP_ARB, GL_TEXTURE_WRAP_T), c.wrap);
        // Looks at the recorded calls and not at the texture's state, since a parameter set to its
        // default value could not be told from one never set.
        for (const GLCall& call : callsWithFirstArg("glTexParameteri", GL_TEXTURE_CUBE_MAP_ARB)) {
            EXPECT_NE(call.args[1], GL_TEXTURE_WRAP_R) << "the R wrap mode is never set";
            EXPECT_NE(call.args[1], GL_GENERATE_MIPMAP_SGIS) << "the levels are made here, not by the driver";
        }

        bool mipmapped = c.filterMode >= 2;
        // Face by face in face order, each with its whole chain (8, 4, 2, 1).
        std::vector<std::vector<double>> sequence;
        for (const GLCall& call : glrecorder::calls()) {
            // Arguments 0, 1 and 3 of glTexImage2D are target, level and width. Kept in call
            // order, they make the comparison below check the sequence of uploads as well as their
            // number.
            if (call.name == "glTexImage2D") sequence.push_back({call.args[0], call.args[1], call.args[3]});
            EXPECT_NE(call.name, "gluBuild2DMipmaps");
        }
        std::vector<std::vector<double>> expected;
        for (GLenum target : TARGETS) {
            // An 8 x 8 face has four levels, 8, 4, 2 and 1 wide, so filter mode 3 expects 24
            // uploads and mode 1 expects 6.
            const int levels = mipmapped ? 4 : 1;
            for (int level = 0; level < levels; ++level)
                expected.push_back({static_cast<double>(target), static_cast<double>(level), static_cast<double>(8 >> level)});
        }
        EXPECT_EQ(sequence, expected);
        // Level 1 of an 8 x 8 face is 4 wide; a level that was never uploaded reports width 0.
        for (GLenum target : TARGETS)
            EXPECT_EQ(levelParameter(target, 1, GL_TEXTURE_WIDTH), mipmapped ? 4 : 0);
        // The sequence above is built from the whole log, so uploads left over from this case
        // would spoil the next one.
        glrecorder::clear();
        glCaps = mesaCaps;
    }
}

// Every level of every mipmapped face agrees with the same picture loaded as
// a 2D texture, turned where the face is: the faces are prepared side by side
// on threads and their lower levels made before the upload, the 2D texture
// makes its levels at the upload, one face at a time.
TEST_F(CubeMap, MipLevelsOfEveryFaceAgreeWithThe2DTextureOfTheSamePicture) {
    const std::string dir = testfiles::makeTempDirectory();
    for (int side : {16, 64}) {
        SCOPED_TRACE(side);
        writeFaces(dir, side, side);
        Texture cube;
        ASSERT_TRUE(cube.loadCubeMap(dir.c_str(), "bmp", 3, false));
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(WORDS[i]);
            Texture flat;
            ASSERT_TRUE(flat.loadFromFile((dir + WORDS[i] + "bmp").c_str(), false, 3, false));
            // The same rule as in the upload test: top and bottom (2 and 3) stay as they are.
            const bool turned = i != 2 && i != 3;
            // Runs down to the 1 x 1 level: side 16 has levels 0 to 4, side 64 has levels 0 to 6.
            for (int level = 0; (side >> level) >= 1; ++level) {
                glBindTexture(GL_TEXTURE_2D, flat.textureId);
                std::vector<std::uint8_t> expected = textureBytes(GL_TEXTURE_2D, level, GL_RGB, 3);
                glBindTexture(GL_TEXTURE_CUBE_MAP_ARB, cube.textureId);
                std::vector<std::uint8_t> face = textureBytes(TARGETS[i], level, GL_RGB, 3);
                ASSERT_EQ(face.size(), expected.size()) << "level " << level;
                // Two empty reads would have equal sizes and compare equal, so a level missing
                // from both textures would pass unnoticed without this.
                ASSERT_FALSE(face.empty());
                if (turned) {
                    // Pixels in reverse order, each pixel's bytes kept.
                    std::vector<std::uint8_t> reversed(expected.size());
                    // With rows stored without gaps, half a turn is the pixel list read backwards:
                    // in a 4 x 4 level, pixel 1 moves to 16 - 1 - 1 = 14. Reversing whole bytes
                    // instead would also swap red and blue.
                    const std::size_t pixels = expected.size() / 3;
                    for (std::size_t p = 0; p < pixels; ++p)
                        for (int c = 0; c < 3; ++c) reversed[(pixels - 1 - p) * 3 + c] = expected[p * 3 + c];
                    expected = reversed;
                }
                EXPECT_TRUE(face == expected) << "level " << level;
            }
        }
    }
}
