// The panorama's faces made ahead on a thread: the same faces as made on the
// spot, handed out once, only for the file and size asked for; a file that
// gives no panorama is handed out as no faces; what is not taken is freed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "image/bmp_writer.h"
#include "image/image_readers.h"
#include "texture/panorama_read_ahead.h"

namespace {

// Owns its six pictures and frees them on leaving scope, so a test that a failed ASSERT ends early
// still releases its faces.
struct Faces {
    Image face[PANORAMA_FACES];
    ~Faces() {
        for (Image& f : face) releasePixels(f);
    }
};

// Only builds a path and creates nothing, which the missing-file case relies on. The process id
// keeps test runs going on at the same time apart.
std::string scratch(const char* name) {
    const char* folder = std::getenv("TMPDIR");
    return std::string(folder ? folder : "/tmp") + "/embm_read_ahead_" + std::to_string(getpid()) + "_" + name;
}

std::string writePanorama(const char* name, int width, int height) {
    std::vector<std::uint8_t> pixels(static_cast<size_t>(width) * height * 3);
    // The i / 97 term makes the rows differ: a 256-pixel row is 768 bytes, a multiple of 256, so i
    // * 31 alone would repeat the same row all the way down. Byte 97 is 3007 + 1 = 3008, stored as
    // 192.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 31 + i / 97);
    Image image;
    image.bytesPerPixel = 3;
    image.width = width;
    image.height = height;
    // Borrowed from the vector, which frees it; this image must not go to releasePixels.
    image.pixels = pixels.data();
    const std::string path = scratch(name);
    writeBmp(image, path.c_str());
    return path;
}

bool sameFaces(const Image a[PANORAMA_FACES], const Image b[PANORAMA_FACES]) {
    for (int i = 0; i < PANORAMA_FACES; ++i) {
        // A face without pixels on either side counts as different, so two refused sets do not
        // pass as equal and memcmp gets no null pointer.
        if (!a[i].pixels || !b[i].pixels || a[i].width != b[i].width || a[i].bgr != b[i].bgr) return false;
        if (std::memcmp(a[i].pixels, b[i].pixels, static_cast<size_t>(a[i].width) * a[i].height * 3) != 0)
            return false;
    }
    return true;
}

TEST(PanoramaReadAhead, HandsOutTheFacesMadeOnTheSpotOnceAndOnlyForTheirFile) {
    const std::string file = writePanorama("street.bmp", 256, 128);
    Faces here;
    Image picture = readBmp(file.c_str());
    ASSERT_TRUE(panoramaToFaces(picture, 64, here.face));
    releasePixels(picture);

    PanoramaReadAhead ahead;
    ahead.start(file.c_str(), 64);
    Faces other;
    // Both mismatched asks come before the right one, so they also show that a refusal does not
    // use up the faces.
    EXPECT_FALSE(ahead.take((file + "x").c_str(), 64, other.face)) << "another file";
    EXPECT_FALSE(ahead.take(file.c_str(), 32, other.face)) << "another size";
    Faces taken;
    ASSERT_TRUE(ahead.take(file.c_str(), 64, taken.face));
    EXPECT_FALSE(ahead.running());
    EXPECT_TRUE(sameFaces(taken.face, here.face));
    Faces again;
    EXPECT_FALSE(ahead.take(file.c_str(), 64, again.face)) << "handed out twice";
    std::remove(file.c_str());
}

TEST(PanoramaReadAhead, FileWithoutAPanoramaGivesNoFaces) {
    const std::string square = writePanorama("square.bmp", 64, 64);
    for (const std::string& file : {square, scratch("missing.jpg")}) {
        SCOPED_TRACE(file);
        PanoramaReadAhead ahead;
        ahead.start(file.c_str(), 16);
        Faces faces;
        // True here means that the read-ahead answered for this file and size; the refusal itself
        // shows in the null pixels.
        ASSERT_TRUE(ahead.take(file.c_str(), 16, faces.face)) << "read ahead, and refused";
        for (const Image& face : faces.face) EXPECT_EQ(face.pixels, nullptr);
        activePanoramaReadAhead = nullptr;
        EXPECT_FALSE(readPanoramaFaces(file.c_str(), 16, faces.face)) << "read on the spot, and refused";
    }
    std::remove(square.c_str());
}

TEST(PanoramaReadAhead, ReadsOnTheSpotWithoutOneAndFreesWhatIsNotTaken) {
    const std::string file = writePanorama("room.bmp", 128, 64);
    Faces spot;
    activePanoramaReadAhead = nullptr;
    ASSERT_TRUE(readPanoramaFaces(file.c_str(), 32, spot.face));

    PanoramaReadAhead ahead;
    ahead.start(file.c_str(), 32);
    activePanoramaReadAhead = &ahead;
    Faces taken;
    ASSERT_TRUE(readPanoramaFaces(file.c_str(), 32, taken.face));
    EXPECT_TRUE(sameFaces(taken.face, spot.face));
    // Cleared while ahead still exists, since the global pointer would otherwise outlive the local
    // object.
    activePanoramaReadAhead = nullptr;

    // Started again and never taken: the thread is joined and the faces
    // freed (the leak checker sees the rest).
    ahead.start(file.c_str(), 32);
    ahead.start(file.c_str(), 16);
    ahead.finish();
    EXPECT_FALSE(ahead.running());
    Faces none;
    // Asks with the size of the last start, so the refusal comes from finish and not from a size
    // that differs.
    EXPECT_FALSE(ahead.take(file.c_str(), 16, none.face)) << "nothing after finish";
    std::remove(file.c_str());
}

}  // namespace
