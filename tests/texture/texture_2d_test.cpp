// 2D textures from files and from Images on real Mesa: the sizes, formats,
// filters and wrap modes that reach the driver, the missing-file message and
// what a failed rebuild leaves in place.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdio>
#include <cstring>
#include <new>

#include "platform/double/win32_double.h"
#include "state/load_failed.h"
#include "tests/texture/gl_fixture.h"
#include "tests/texture/test_files.h"
#include "texture/texture.h"

using testfiles::Picture;

namespace {

// The caption as the user's Windows shows it, converted from UTF-8 here so
// that the expectation does not repeat the code's escapes.
std::string windows1250(const char* utf8) {
    iconv_t cd = iconv_open("WINDOWS-1250", "UTF-8");
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
    std::string in(utf8);
    // Twice the input is ample room, since a Windows-1250 character takes one byte and its UTF-8
    // form at least one.
    std::string out(in.size() * 2, '\0');
    char* inPtr = in.data();
    size_t inLeft = in.size();
    char* outPtr = out.data();
    size_t outLeft = out.size();
    iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    // outLeft is the unused part of the buffer. The 15-letter caption is 18 bytes in UTF-8, so the
    // buffer has 36, 21 stay unused and 15 are kept.
    out.resize(out.size() - outLeft);
    return out;
}

// The bgr flag is a label here: the bytes are copied as they are, and the flag tells upload2D how
// to read them. A test that passes true therefore gets a picture whose first channel counts as
// blue.
Image imageFrom(const Picture& picture, bool bgr) {
    Image image;
    image.bytesPerPixel = picture.channels;
    image.width = picture.width;
    image.height = picture.height;
    image.bgr = bgr;
    image.pixels = new (std::nothrow) std::uint8_t[picture.bytes.size()];
    std::memcpy(image.pixels, picture.bytes.data(), picture.bytes.size());
    return image;
}

// The picture in red-first order, as the driver should hold it.
Picture redFirst(Picture picture, bool bgr) {
    // Pictures with one channel have nothing to swap. The parameter is a copy, so the caller's
    // picture keeps its order for the comparison with the bytes that were sent.
    if (bgr && picture.channels >= 3)
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x) std::swap(picture.at(x, y)[0], picture.at(x, y)[2]);
    return picture;
}

// None of these formats is blue first, so a read-back comes in red-first order however the picture
// was sent.
GLenum readFormatFor(int channels) {
    return channels == 1 ? GL_ALPHA : (channels == 3 ? GL_RGB : GL_RGBA);
}

}  // namespace

class Texture2D : public MesaTextureTest {};

// ---------------------------------------------------------------- sizes

struct SizeCase {
    int width, height;
    int limit;  // GL_MAX_TEXTURE_SIZE as the driver answers it; 0: Mesa's own
    int expectedWidth, expectedHeight;
};

// Each row goes through a real file, and the size is checked in three places: the arguments of the
// upload, the level the driver holds and the fields of the Image. For 2048 x 1024 under a limit of
// 512, halving both sides gives 1024 x 512, and halving the width gives 512 x 512.
TEST_F(Texture2D, UploadsPowerOfTwoSizesWithinTheLimit) {
    const SizeCase cases[] = {
        {256, 256, 0, 256, 256},    // already fine
        {300, 200, 0, 512, 256},    // each side rounded up on its own
        {300, 200, 256, 256, 256},  // then the width alone halved once
        {2048, 1024, 512, 512, 512},  // one halveBoth, then one halveWidth
        {1024, 4096, 512, 512, 512},  // one halveBoth, then the height alone
        {128, 1024, 256, 128, 256},   // only the height is too large
        {5, 1, 0, 8, 1},
    };
    const std::string dir = testfiles::makeTempDirectory();
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " limit " << c.limit);
        std::string file = dir + "picture.bmp";
        testfiles::writeBmp24(file, testfiles::patternPicture(c.width, c.height, 3, 1));
        if (c.limit) discoverWithLimit(GL_MAX_TEXTURE_SIZE, c.limit);
        // Recording starts after the discovery, so the log holds the calls of the load alone.
        glrecorder::start();
        Texture texture;
        ASSERT_TRUE(texture.loadFromFile(file.c_str(), false, 1, false));
        glrecorder::stop();
        auto uploads = glrecorder::callsNamed("glTexImage2D");
        // Filter mode 1 makes no mipmaps, so a single upload is expected. Arguments 3 and 4 of
        // glTexImage2D are its width and height.
        ASSERT_EQ(uploads.size(), 1u);
        EXPECT_EQ(uploads[0].args[3], c.expectedWidth);
        EXPECT_EQ(uploads[0].args[4], c.expectedHeight);
        EXPECT_EQ(levelParameter(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH), c.expectedWidth);
        EXPECT_EQ(levelParameter(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT), c.expectedHeight);
        EXPECT_EQ(texture.image.width, c.expectedWidth);
        EXPECT_EQ(texture.image.height, c.expectedHeight);
        EXPECT_EQ(texture.image.pixels, nullptr) << "pixels are freed after the upload";
        // The next row may have no limit of its own and must then see Mesa's.
        glCaps = mesaCaps;
        glrecorder::clear();
    }
}

// -------------------------------------------------------------- formats

struct FormatCase {
    // The first six fields are the input, the last two what glTexImage2D must receive. bgr
    // describes the picture, driverHasBGRA and driverCompresses the driver, and compress is what
    // the caller asks for. Compression needs both compress and driverCompresses.
    int channels;
    int width;
    bool bgr;
    bool driverHasBGRA;
    bool compress;
    bool driverCompresses;
    GLenum format;
    GLint internalFormat;
};

// Calls upload2D directly on an Image made in memory, so the channel order can be chosen freely.
// Each row checks the call, then the Image, then the driver's copy. A blue-first picture reaches
// the driver in one of two ways: sent as it is with a BGR format, or swapped in memory first and
// sent as RGB.
TEST_F(Texture2D, SendsTheTransferFormatOfTheTable) {
    const FormatCase cases[] = {
        {1, 4, false, true, false, true, GL_ALPHA, GL_ALPHA8},
        {1, 4, true, false, false, true, GL_ALPHA, GL_ALPHA8},
        {3, 4, false, true, false, true, GL_RGB, GL_RGB8},
        {3, 4, true, true, false, true, GL_BGR_EXT, GL_RGB8},
        {3, 4, true, false, false, true, GL_RGB, GL_RGB8},
        {4, 4, false, false, false, true, GL_RGBA, GL_RGBA8},
        {4, 4, true, true, false, true, GL_BGRA_EXT, GL_RGBA8},
        {4, 4, true, false, false, true, GL_RGBA, GL_RGBA8},
        {1, 4, false, true, true, true, GL_ALPHA, GL_COMPRESSED_ALPHA_ARB},
        {3, 4, true, true, true, true, GL_BGR_EXT, GL_COMPRESSED_RGB_ARB},
        {4, 4, false, true, true, true, GL_RGBA, GL_COMPRESSED_RGBA_ARB},
        {3, 4, false, true, true, false, GL_RGB, GL_RGB8},  // no compression offered
        // Rows of 6, 3, 2 and 1 bytes: packed without the driver's default padding.
        {3, 2, false, true, false, true, GL_RGB, GL_RGB8},
        {3, 1, true, false, false, true, GL_RGB, GL_RGB8},
        {1, 2, false, true, false, true, GL_ALPHA, GL_ALPHA8},
        {1, 1, false, true, false, true, GL_ALPHA, GL_ALPHA8},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.channels << " channels, width " << c.width
                                        << (c.bgr ? ", bgr" : "") << (c.driverHasBGRA ? ", EXT_bgra" : "")
                                        << (c.compress ? ", compress" : ""));
        // The driver's abilities are imitated by overwriting glCaps, which must happen before the
        // upload. The real Mesa below still accepts both kinds of call.
        glCaps.hasBGRA = c.driverHasBGRA;
        glCaps.hasTextureCompression = c.driverCompresses;
        // Widths 1, 2 and 4 and the height 4 are powers of two, so no resampling changes the bytes
        // compared below.
        Picture picture = testfiles::patternPicture(c.width, 4, c.channels, 2);
        Texture texture;
        texture.image = imageFrom(picture, c.bgr);
        glrecorder::start();
        ASSERT_TRUE(texture.upload2D(false, 1, c.compress));
        glrecorder::stop();
        auto uploads = glrecorder::callsNamed("glTexImage2D");
        ASSERT_EQ(uploads.size(), 1u);
        EXPECT_EQ(uploads[0].args[0], GL_TEXTURE_2D);
        EXPECT_EQ(uploads[0].args[2], c.internalFormat);
        EXPECT_EQ(uploads[0].args[6], c.format);
        EXPECT_EQ(uploads[0].args[7], GL_UNSIGNED_BYTE);
        // For a compressed texture the driver may pick a specific format and lose detail, so
        // neither the format it reports nor its pixels can be compared exactly. Those rows check
        // just the arguments of the call.
        const bool uncompressed = !c.compress || !c.driverCompresses;
        if (uncompressed) {
            EXPECT_EQ(levelParameter(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT), c.internalFormat);
        }

        // The driver holds the picture in red-first order whichever way it was sent.
        bool swapped = c.bgr && c.channels >= 3 && !c.driverHasBGRA;
        // After a swap in memory the Image must say that it is red first. For 3 channels with bgr
        // set and no BGRA support the flag turns false; with support it stays true, as the bytes
        // were left alone.
        EXPECT_EQ(texture.image.bgr, c.bgr && !swapped);
        Picture expected = redFirst(picture, c.bgr);
        Picture sent = swapped ? expected : picture;
        // Reads the pixels after the upload, which works because upload2D leaves them in place;
        // loadFromFile is the one after which they are gone.
        EXPECT_EQ(std::vector<std::uint8_t>(texture.image.pixels, texture.image.pixels + sent.bytes.size()),
                  sent.bytes)
            << "the Image's bytes are reordered only without GL_EXT_bgra";
        if (uncompressed) {
            EXPECT_EQ(textureBytes(GL_TEXTURE_2D, 0, readFormatFor(c.channels), c.channels), expected.bytes);
        }
        glrecorder::clear();
        glCaps = mesaCaps;
    }
}

// Two channels match no transfer format. The refusal has to come before the first OpenGL call: the
// log must be empty, so not even a texture name may have been made.
TEST_F(Texture2D, RefusesImagesWithoutTransferFormat) {
    Texture texture;
    Picture picture = testfiles::patternPicture(4, 4, 2, 0);
    texture.image = imageFrom(picture, false);
    glrecorder::start();
    EXPECT_FALSE(texture.upload2D(false, 1, false));
    glrecorder::stop();
    EXPECT_EQ(texture.textureId, 0u);
    EXPECT_TRUE(glrecorder::calls().empty());
}

// -------------------------------------------------------------- filters

struct FilterCase {
    // The upload mode given to upload2D, with 5 and -1 standing for values outside the usual 0 to
    // 3.
    int filterMode;
    GLint magFilter, minFilter;
    bool mipmapped;
};

// Filters and mipmaps are decided separately, which the two odd modes show: both fall back to
// linear filtering, yet 5 still gets its smaller levels and -1 does not. The recorded calls are
// checked first, then what the driver ended up with.
TEST_F(Texture2D, SetsFiltersAndBuildsMipmapsByFilterMode) {
    const FilterCase cases[] = {
        {0, GL_NEAREST, GL_NEAREST, false},
        {1, GL_LINEAR, GL_LINEAR, false},
        {2, GL_LINEAR, GL_LINEAR_MIPMAP_NEAREST, true},
        {3, GL_LINEAR, GL_LINEAR_MIPMAP_LINEAR, true},
        {5, GL_LINEAR, GL_LINEAR, true},
        {-1, GL_LINEAR, GL_LINEAR, false},
    };
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "filter mode " << c.filterMode);
        Texture texture;
        texture.image = imageFrom(testfiles::patternPicture(8, 8, 3, 3), false);
        glrecorder::start();
        ASSERT_TRUE(texture.upload2D(true, c.filterMode, false));
        glrecorder::stop();

        // Holds every glTexParameteri call for 2D textures, so the loop sorts them by argument 1,
        // the parameter's name, and takes the value from argument 2.
        auto mag = callsWithFirstArg("glTexParameteri", GL_TEXTURE_2D);
        std::vector<double> magValues, minValues;
        for (const GLCall& call : mag) {
            if (call.args[1] == GL_TEXTURE_MAG_FILTER) magValues.push_back(call.args[2]);
            if (call.args[1] == GL_TEXTURE_MIN_FILTER) minValues.push_back(call.args[2]);
            EXPECT_NE(call.args[1], GL_GENERATE_MIPMAP_SGIS) << "the levels are made here, not by the driver";
        }
        ASSERT_FALSE(magValues.empty());
        // Mode 0 sets magnification twice, GL_LINEAR and then GL_NEAREST, so the first and last
        // values are compared. Minification must be set exactly once.
        EXPECT_EQ(magValues.front(), GL_LINEAR) << "magnification is set to linear first";
        EXPECT_EQ(magValues.back(), c.magFilter);
        EXPECT_EQ(minValues, std::vector<double>{static_cast<double>(c.minFilter)});

        // Mipmapped: levels 0 to 3 (8, 4, 2 and 1 pixels wide), in order.
        std::vector<double> levels, widths;
        // Arguments 1 and 3 are the level and the width. An 8 x 8 picture gives four uploads when
        // mipmapped and one otherwise.
        for (const GLCall& call : glrecorder::callsNamed("glTexImage2D")) {
            levels.push_back(call.args[1]);
            widths.push_back(call.args[3]);
        }
        const std::vector<double> chainLevels = {0, 1, 2, 3}, chainWidths = {8, 4, 2, 1};
        EXPECT_EQ(levels, c.mipmapped ? chainLevels : std::vector<double>(1, 0.0));
        EXPECT_EQ(widths, c.mipmapped ? chainWidths : std::vector<double>(1, 8.0));
        // Neither GLU nor the driver's automatic generation may be used; the uploads above have to
        // account for the whole chain.
        EXPECT_TRUE(glrecorder::callsNamed("gluBuild2DMipmaps").empty());
        EXPECT_TRUE(callsWithFirstArg("glHint", GL_GENERATE_MIPMAP_HINT_SGIS).empty());

        EXPECT_EQ(textureParameter(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER), c.magFilter);
        EXPECT_EQ(textureParameter(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER), c.minFilter);
        // The driver has the 4 x 4 level exactly when mipmaps were made.
        EXPECT_EQ(levelParameter(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH), c.mipmapped ? 4 : 0);
        glrecorder::clear();
    }
}

struct WrapCase {
    bool repeat;
    bool driverHasEdgeClamp;
    GLint wrap;
};

// Repeating does not depend on the driver. Without it, GL_CLAMP_TO_EDGE is preferred and GL_CLAMP
// is the substitute when edge clamping is not offered. Both directions must get the same mode.
TEST_F(Texture2D, SetsWrapModes) {
    const WrapCase cases[] = {
        {true, true, GL_REPEAT},
        {false, true, GL_CLAMP_TO_EDGE},
        {false, false, GL_CLAMP},
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "repeat " << c.repeat << ", edge clamp " << c.driverHasEdgeClamp);
        glCaps.hasEdgeClamp = c.driverHasEdgeClamp;
        Texture texture;
        // 4 x 4 needs no resizing, so the wrap mode is all that varies between rows.
        texture.image = imageFrom(testfiles::patternPicture(4, 4, 3, 4), false);
        ASSERT_TRUE(texture.upload2D(c.repeat, 1, false));
        EXPECT_EQ(textureParameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S), c.wrap);
        EXPECT_EQ(textureParameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T), c.wrap);
        glCaps = mesaCaps;
    }
}

// ----------------------------------------------------------- from files

struct FileCase {
    const char* name;
    int channels;
    // Decides whether a BMP has padded rows: 4 pixels fill 12 bytes exactly, 3 pixels leave 3
    // bytes of padding and also need resampling.
    int width;
    bool jpeg;
    GLenum format;      // with GL_EXT_bgra
    GLint internalFormat;
};

// The reader follows from the extension in either case of letters. The format column shows which
// path a file took: BMP rows without padding go out blue first, while the resampled one and the
// colour JPEG go out red first.
TEST_F(Texture2D, LoadsEveryReadableKindOfFile) {
    const FileCase cases[] = {
        {"blue_first.bmp", 3, 4, false, GL_BGR_EXT, GL_RGB8},  // unpadded rows: sent untouched
        {"padded.bmp", 3, 3, false, GL_RGB, GL_RGB8},          // resampled to 4 wide, red first
        {"CAPITALS.BMP", 3, 4, false, GL_BGR_EXT, GL_RGB8},
        {"colour.jpg", 3, 8, true, GL_RGB, GL_RGB8},
        {"grey.jpeg", 1, 8, true, GL_ALPHA, GL_ALPHA8},        // one channel: an alpha texture
    };
    const std::string dir = testfiles::makeTempDirectory();
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string file = dir + c.name;
        Picture picture = testfiles::patternPicture(c.width, 4, c.channels, 5);
        if (c.jpeg)
            testfiles::writeJpeg(file, picture);
        else
            testfiles::writeBmp24(file, picture);
        glrecorder::start();
        Texture texture;
        // Filter mode 0 gives one level, so one upload is expected for each file.
        ASSERT_TRUE(texture.loadFromFile(file.c_str(), false, 0, false));
        glrecorder::stop();
        auto uploads = glrecorder::callsNamed("glTexImage2D");
        ASSERT_EQ(uploads.size(), 1u);
        EXPECT_EQ(uploads[0].args[6], c.format);
        EXPECT_EQ(uploads[0].args[2], c.internalFormat);
        ASSERT_NE(texture.path, nullptr);
        EXPECT_STREQ(texture.path, file.c_str());
        EXPECT_FALSE(loadFailed);
        EXPECT_TRUE(win32double::callsNamed("MessageBox").empty());
        // The picture 3 pixels wide is left out because resampling changes its bytes. The others
        // keep their size and can be compared with what was written.
        if (c.width == 4 || c.jpeg) {
            auto held = textureBytes(GL_TEXTURE_2D, 0, readFormatFor(c.channels), c.channels);
            ASSERT_EQ(held.size(), picture.bytes.size());
            int worst = 0;
            // The bytes are promoted to int before the subtraction, so 10 against 12 gives -2 and
            // counts as 2. JPEG is lossy even at quality 100 and may be off by 3; a BMP must match
            // exactly.
            for (size_t i = 0; i < held.size(); ++i) worst = std::max(worst, std::abs(held[i] - picture.bytes[i]));
            EXPECT_LE(worst, c.jpeg ? 3 : 0);
        }
        glrecorder::clear();
    }
}

struct MissingCase {
    const char* name;
    const char* why;
};

// Five different causes must look the same to the user and to the caller: one message with the
// path and the fixed caption, loadFailed set, and a texture that is still empty.
TEST_F(Texture2D, ReportsFilesThatGiveNoPicture) {
    const std::string dir = testfiles::makeTempDirectory();
    // A BMP starts with 'B' and 'M', so the second byte already rules this file out.
    testfiles::writeBytes(dir + "garbage.bmp", {'B', 'X', 1, 2, 3, 4, 5, 6, 7, 8});
    // Both files hold a valid bitmap, which shows that the name's extension, not the content,
    // selects the reader.
    testfiles::writeBmp24(dir + "picture.png", testfiles::patternPicture(4, 4, 3, 0));
    testfiles::writeBmp24(dir + "noextension", testfiles::patternPicture(4, 4, 3, 0));
    // This one can be written as a real JPEG, and the failure comes from its channel count, the
    // same refusal upload2D gives for two channels.
    testfiles::writeJpeg(dir + "two_channels.jpg", testfiles::patternPicture(4, 4, 2, 0));
    const MissingCase cases[] = {
        {"absent.bmp", "no such file"},
        {"garbage.bmp", "not a bitmap"},
        {"picture.png", "no reader for the extension"},
        {"noextension", "no extension"},
        {"two_channels.jpg", "two channels have no transfer format"},
    };
    const std::string caption = windows1250("Nenájdený súbor");
    // Confirms the conversion itself: one byte for each of the 15 characters, where UTF-8 would
    // give 18.
    ASSERT_EQ(caption.size(), 15u);
    for (const MissingCase& c : cases) {
        SCOPED_TRACE(c.why);
        // Without this the messages of earlier rows would add up and the count of one would fail
        // from the second row on.
        win32double::reset();
        loadFailed = false;
        std::string file = dir + c.name;
        Texture texture;
        EXPECT_FALSE(texture.loadFromFile(file.c_str(), true, 1, false));
        auto boxes = win32double::callsNamed("MessageBox");
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, file);
        EXPECT_EQ(boxes[0].caption, caption);
        // The recorded numbers are the owner window, turned into an integer, and the button style.
        EXPECT_EQ(boxes[0].args, (std::vector<std::int64_t>{
                                     static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(testWindow())),
                                     static_cast<std::int64_t>(MB_OK)}));
        EXPECT_TRUE(loadFailed);
        EXPECT_EQ(texture.textureId, 0u);
        // The path is stored on success alone, so a later call with a null path has nothing to
        // reload.
        EXPECT_EQ(texture.path, nullptr);
    }
}

// A null path means "load the stored file again". With nothing stored the call just returns false,
// with no OpenGL call, no message and loadFailed untouched, unlike a file that cannot be read.
TEST_F(Texture2D, NullPathReloadsTheStoredFile) {
    Texture texture;
    glrecorder::start();
    EXPECT_FALSE(texture.loadFromFile(nullptr, false, 1, false)) << "nothing stored yet";
    glrecorder::stop();
    EXPECT_TRUE(glrecorder::calls().empty());
    EXPECT_TRUE(win32double::calls().empty());
    EXPECT_FALSE(loadFailed);

    const std::string file = testfiles::makeTempDirectory() + "picture.bmp";
    testfiles::writeBmp24(file, testfiles::patternPicture(4, 4, 3, 6));
    ASSERT_TRUE(texture.loadFromFile(file.c_str(), false, 1, false));
    // Both the width and the seed differ from the first picture, so neither old pixels nor an old
    // size could pass the final comparison.
    Picture changed = testfiles::patternPicture(8, 4, 3, 7);
    testfiles::writeBmp24(file, changed);
    GLuint first = texture.textureId;
    glrecorder::start();
    ASSERT_TRUE(texture.loadFromFile(nullptr, false, 1, false));
    glrecorder::stop();
    // Argument 0 is the count and argument 1 the name deleted. The call is checked rather than the
    // new name, because the driver may hand out the same number again. at() throws if no such call
    // was recorded.
    EXPECT_EQ(callsWithFirstArg("glDeleteTextures", 1).at(0).args.at(1), first)
        << "the previous name is deleted before a new one is made";
    EXPECT_STREQ(texture.path, file.c_str());
    glBindTexture(GL_TEXTURE_2D, texture.textureId);
    EXPECT_EQ(textureBytes(GL_TEXTURE_2D, 0, GL_RGB, 3), changed.bytes);
}

// A rebuild has to have its new picture ready before it gives up the old texture. Both ways to
// fail are tried on one texture: a new path that does not exist, and a null path whose stored file
// has been removed.
TEST_F(Texture2D, FailedRebuildKeepsThePreviousTexture) {
    const std::string dir = testfiles::makeTempDirectory();
    const std::string file = dir + "picture.bmp";
    Picture picture = testfiles::patternPicture(4, 4, 3, 8);
    testfiles::writeBmp24(file, picture);
    Texture texture;
    ASSERT_TRUE(texture.loadFromFile(file.c_str(), false, 1, false));
    const GLuint id = texture.textureId;

    const std::string other = dir + "absent.bmp";
    // The cast gives both entries the type const char*, which the braced list needs for its
    // element type to be deduced.
    for (const char* attempt : {other.c_str(), static_cast<const char*>(nullptr)}) {
        if (!attempt) std::remove(file.c_str());  // the stored file is gone too
        glrecorder::start();
        EXPECT_FALSE(texture.loadFromFile(attempt, false, 1, false));
        glrecorder::stop();
        EXPECT_TRUE(glrecorder::callsNamed("glDeleteTextures").empty());
        EXPECT_EQ(texture.textureId, id);
        EXPECT_TRUE(glIsTexture(id));
        // The first attempt must not replace the stored path with that of the absent file, or the
        // second would try to reload the wrong one.
        EXPECT_STREQ(texture.path, file.c_str());
        glBindTexture(GL_TEXTURE_2D, id);
        // A name that is still valid is not enough: the pixels must be the original ones, so
        // nothing may have been uploaded over them.
        EXPECT_EQ(textureBytes(GL_TEXTURE_2D, 0, GL_RGB, 3), picture.bytes);
        glrecorder::clear();
    }
    // One message for each attempt, as the log is not reset between them. A null path with a
    // stored file that is gone does report it.
    EXPECT_EQ(win32double::callsNamed("MessageBox").size(), 2u);
}

TEST_F(Texture2D, ReleaseDeletesTheNameAndForgetsThePath) {
    const std::string file = testfiles::makeTempDirectory() + "picture.bmp";
    testfiles::writeBmp24(file, testfiles::patternPicture(4, 4, 3, 9));
    Texture texture;
    ASSERT_TRUE(texture.loadFromFile(file.c_str(), false, 1, false));
    // Copied beforehand, since release sets the field to 0 and the old name is needed to ask the
    // driver about it.
    GLuint id = texture.textureId;
    texture.release();
    EXPECT_FALSE(glIsTexture(id));
    EXPECT_EQ(texture.textureId, 0u);
    EXPECT_EQ(texture.path, nullptr);
    // With the path forgotten, a null path has nothing to reload, although the file is still on
    // disk.
    EXPECT_FALSE(texture.loadFromFile(nullptr, false, 1, false));
}
