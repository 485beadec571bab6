// The person's own surroundings in a whole Scene on Mesa: a panorama gives
// the skybox its six faces and the cube map the same faces (turned where the
// face files are turned), read ahead or not; six face pictures do the same
// without resampling; a panorama that cannot be read is reported as a
// missing file.
#define EMBM_GL_NO_MACROS
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "image/bmp_writer.h"
#include "image/image_readers.h"
#include "platform/double/win32_double.h"
#include "platform/gl/gl_api.h"
#include "scene/scene_files.h"
#include "state/load_failed.h"
#include "state/own_pictures.h"
#include "tests/scene/scene_fixture.h"
#include "texture/panorama_faces.h"

namespace {

constexpr bool TURNED[6] = {true, true, false, false, true, true};

class OwnSurroundings : public SceneTest {
protected:
    void TearDown() override {
        for (int kind = 0; kind < OWN_PICTURE_KINDS; ++kind) setOwnPicture(static_cast<OwnPicture>(kind), nullptr);
        SceneTest::TearDown();
    }
};

// A picture whose every pixel differs from its neighbours, red first.
Image patterned(int width, int height, int seed) {
    Image image;
    image.bytesPerPixel = 3;
    image.width = width;
    image.height = height;
    image.pixels = new std::uint8_t[static_cast<size_t>(width) * height * 3];
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = image.pixels + (static_cast<size_t>(y) * width + x) * 3;
            p[0] = static_cast<std::uint8_t>(x * 255 / (width - 1));
            p[1] = static_cast<std::uint8_t>(y * 255 / (height - 1));
            p[2] = static_cast<std::uint8_t>((x * 7 + y * 13 + seed * 50) & 0xFF);
        }
    return image;
}

std::vector<std::uint8_t> bytesOf(const Image& image) {
    return std::vector<std::uint8_t>(image.pixels, image.pixels + image.width * image.height * 3);
}

std::vector<std::uint8_t> cubeFaceRGB(unsigned textureId, int face, int& side) {
    glDriver.glBindTexture(GL_TEXTURE_CUBE_MAP, textureId);
    const GLenum target = GL_TEXTURE_CUBE_MAP_POSITIVE_X + face;
    glDriver.glGetTexLevelParameteriv(target, 0, GL_TEXTURE_WIDTH, &side);
    std::vector<std::uint8_t> rgb(static_cast<size_t>(side) * side * 3);
    glDriver.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    if (!rgb.empty()) glDriver.glGetTexImage(target, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    glDriver.glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glDriver.glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    return rgb;
}

// Every skybox face holds faces[i], the cube map's face i the same turned
// where the face files are turned.
void expectSurroundings(Scene& scene, Image faces[6]) {
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE("face " + std::to_string(i));
        if (faces[i].bgr) swapRedBlue(faces[i]);  // GL hands the texture back red first
        int w = 0, h = 0;
        EXPECT_EQ(textureRGB(scene.skyboxFaces[i].textureId, w, h), bytesOf(faces[i]));
        EXPECT_EQ(w, faces[i].width);
        int side = 0;
        const std::vector<std::uint8_t> cube = cubeFaceRGB(scene.cubeMapTexture.textureId, i, side);
        if (TURNED[i]) rotate180(faces[i]);
        EXPECT_EQ(side, faces[i].width);
        EXPECT_TRUE(cube == bytesOf(faces[i])) << "the cube map's face differs";
        if (TURNED[i]) rotate180(faces[i]);
    }
}

TEST_F(OwnSurroundings, PanoramaGivesTheSkyboxAndTheCubeMapTheSameFaces) {
    for (bool readAhead : {false, true}) {
        SCOPED_TRACE(readAhead ? "read ahead" : "read by the set-up");
        ScratchDirectory dir;
        Image panorama = patterned(512, 256, 1);
        const std::string file = dir.path() + "/street.bmp";
        writeBmp(panorama, file.c_str());
        // What the set-up makes of the file, made here from the same picture.
        Image read = readBmp(file.c_str());
        Image faces[6];
        ASSERT_TRUE(panoramaToFaces(read, PANORAMA_FACE_SIZE, faces));
        releasePixels(read);
        releasePixels(panorama);
        ASSERT_TRUE(setOwnPicture(OwnPicture::Panorama, file.c_str()));

        if (readAhead) startReadingSceneFiles();
        buildScene();
        if (readAhead) finishReadingSceneFiles();
        EXPECT_EQ(sceneFileThreads(), 0);
        EXPECT_FALSE(loadFailed);
        for (const auto& box : win32double::callsNamed("MessageBox")) ADD_FAILURE() << "box: " << box.text;
        ASSERT_NE(scene, nullptr);
        expectSurroundings(*scene, faces);
        for (Image& face : faces) releasePixels(face);
        destroyScene();
        resetProgramState();
    }
}

TEST_F(OwnSurroundings, SixFacePicturesAreTakenAsTheyAre) {
    ScratchDirectory dir;
    Image faces[6];
    const char* names[6] = {"r.bmp", "l.bmp", "t.bmp", "b.bmp", "k.bmp", "f.bmp"};
    for (int i = 0; i < 6; ++i) {
        faces[i] = patterned(64, 64, i);
        const std::string file = dir.path() + "/" + names[i];
        writeBmp(faces[i], file.c_str());
        ASSERT_TRUE(setOwnPicture(ownFace(i), file.c_str()));
    }
    startReadingSceneFiles();
    buildScene();
    finishReadingSceneFiles();
    EXPECT_FALSE(loadFailed);
    ASSERT_NE(scene, nullptr);
    expectSurroundings(*scene, faces);
    for (Image& face : faces) releasePixels(face);
}

TEST_F(OwnSurroundings, PanoramaThatCannotBeReadIsAMissingFile) {
    ScratchDirectory dir;
    const std::string file = dir.path() + "/gone.jpg";
    ASSERT_TRUE(setOwnPicture(OwnPicture::Panorama, file.c_str()));
    buildScene();
    EXPECT_TRUE(loadFailed);
    const auto boxes = win32double::callsNamed("MessageBox");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, file);
}

}  // namespace
