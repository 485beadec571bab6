// The Scene's files decoded ahead on worker threads against the same set-up
// reading them itself: the same textures to the byte at every level, the
// same messages in the same order for every file missing or broken, and no
// decoding thread left once the set-up is over.
#define EMBM_GL_NO_MACROS
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "font/font.h"
#include "platform/double/win32_double.h"
#include "platform/gl/gl_api.h"
#include "scene/scene_files.h"
#include "state/data_folder.h"
#include "state/load_failed.h"
#include "tests/scene/scene_fixture.h"
#include "tests/support/process_threads.h"

namespace {

// A decoding thread ends once its file is decoded, joined or not.
bool waitForThreads(int count) {
    for (int i = 0; i < 500; ++i) {
        if (threadsOfThisProcess() <= count) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Every level of one texture target as RGBA, each level prefixed by its size.
void appendLevels(GLenum target, std::vector<std::uint8_t>& out) {
    for (GLint level = 0;; ++level) {
        GLint width = 0, height = 0;
        glDriver.glGetTexLevelParameteriv(target, level, GL_TEXTURE_WIDTH, &width);
        glDriver.glGetTexLevelParameteriv(target, level, GL_TEXTURE_HEIGHT, &height);
        if (width <= 0 || height <= 0) return;
        out.push_back(static_cast<std::uint8_t>(level));
        for (GLint side : {width, height})
            for (int shift : {0, 8}) out.push_back(static_cast<std::uint8_t>(side >> shift));
        const std::size_t start = out.size();
        out.resize(start + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
        glDriver.glGetTexImage(target, level, GL_RGBA, GL_UNSIGNED_BYTE, out.data() + start);
    }
}

struct Loaded {
    std::vector<std::string> boxes;  // caption, then text, of every message
    bool failed = false;
    std::vector<std::vector<std::uint8_t>> textures;  // font, base, bump, six faces, cube map
};

const char* const SCENE_FILES[] = {"font.bmp",         "base.jpg",          "bump.jpg",
                                   "opengl/right.jpg", "opengl/left.jpg",   "opengl/top.jpg",
                                   "opengl/bottom.jpg", "opengl/back.jpg", "opengl/front.jpg"};

enum class Reading { InEachLoader, Ahead, AheadThenFilesRemoved };

class SceneReadAhead : public SceneTest {
protected:
    // One set-up in the current directory; the threads of the read-ahead are
    // counted before it and after it. With AheadThenFilesRemoved the files
    // are taken away once decoded, before the set-up starts (all but one).
    // With `folder` the data are found there (as the shell's search gives
    // them) while the working directory is elsewhere.
    Loaded load(Reading reading, const std::string& folder = "") {
        resetProgramState();
        std::snprintf(dataFolder, sizeof dataFolder, "%s", folder.c_str());
        const int before = threadsOfThisProcess();
        if (reading != Reading::InEachLoader) startReadingSceneFiles();
        if (reading == Reading::AheadThenFilesRemoved) {
            EXPECT_TRUE(waitForThreads(before)) << "decoding never ended";
            // The skybox asks whether "bottom." opens before it loads that
            // face, so that file stays.
            for (const char* file : SCENE_FILES) {
                if (std::string(file) != "opengl/bottom.jpg") {
                    EXPECT_EQ(unlink((folder + "data/" + std::string(file)).c_str()), 0) << file;
                }
            }
        }
        buildScene();
        EXPECT_EQ(sceneFileThreads(), 0) << "a decoding thread is still joinable after the set-up";
        EXPECT_TRUE(waitForThreads(before)) << "threads left behind: " << threadsOfThisProcess() - before;
        Loaded loaded;
        loaded.failed = loadFailed;
        for (const win32double::Call& box : win32double::callsNamed("MessageBox")) {
            loaded.boxes.push_back(box.caption);
            loaded.boxes.push_back(box.text);
        }
        std::vector<std::pair<GLenum, GLuint>> textures;
        if (scene->font) textures.push_back({GL_TEXTURE_2D, scene->font->texture.textureId});
        textures.push_back({GL_TEXTURE_2D, scene->baseTexture.textureId});
        textures.push_back({GL_TEXTURE_2D, scene->bumpTexture.textureId});
        for (const Texture& face : scene->skyboxFaces) textures.push_back({GL_TEXTURE_2D, face.textureId});
        textures.push_back({GL_TEXTURE_CUBE_MAP, scene->cubeMapTexture.textureId});
        for (const auto& [target, name] : textures) {
            std::vector<std::uint8_t> levels;
            if (name != 0) {
                glDriver.glBindTexture(target, name);
                glDriver.glPixelStorei(GL_PACK_ALIGNMENT, 1);
                if (target == GL_TEXTURE_2D) {
                    appendLevels(GL_TEXTURE_2D, levels);
                } else {
                    for (GLenum face = GL_TEXTURE_CUBE_MAP_POSITIVE_X; face <= GL_TEXTURE_CUBE_MAP_NEGATIVE_Z; ++face)
                        appendLevels(face, levels);
                }
                glDriver.glPixelStorei(GL_PACK_ALIGNMENT, 4);
            }
            loaded.textures.push_back(levels);
        }
        destroyScene();
        dataFolder[0] = '\0';
        return loaded;
    }
};

// The whole set-up from the shipped files: the read-ahead gives the same
// textures as reading each file in its loader, also when the files are gone
// by the time the set-up starts, so the pictures came from the read-ahead.
TEST_F(SceneReadAhead, TexturesMatchReadingEachFileInItsLoader) {
    Loaded serial;
    {
        ScratchDirectory dir;
        serial = load(Reading::InEachLoader);
    }
    ASSERT_FALSE(serial.failed);
    ASSERT_TRUE(serial.boxes.empty());
    ASSERT_EQ(serial.textures.size(), 10u);
    for (const auto& levels : serial.textures) ASSERT_FALSE(levels.empty());

    for (Reading reading : {Reading::Ahead, Reading::AheadThenFilesRemoved}) {
        SCOPED_TRACE(reading == Reading::Ahead ? "read ahead" : "read ahead, files removed before the set-up");
        ScratchDirectory dir;
        const Loaded ahead = load(reading);
        EXPECT_FALSE(ahead.failed);
        EXPECT_TRUE(ahead.boxes.empty());
        ASSERT_EQ(ahead.textures.size(), serial.textures.size());
        for (std::size_t i = 0; i < serial.textures.size(); ++i)
            EXPECT_TRUE(ahead.textures[i] == serial.textures[i]) << "texture " << i << " differs";
    }
    // The same with the data in a folder of their own and the working
    // directory elsewhere.
    for (Reading reading : {Reading::Ahead, Reading::AheadThenFilesRemoved}) {
        SCOPED_TRACE(reading == Reading::Ahead ? "data folder, read ahead" : "data folder, files removed");
        ScratchDirectory dir;
        ASSERT_EQ(chdir("/"), 0);
        const Loaded ahead = load(reading, dir.path() + "/");
        ASSERT_EQ(chdir(dir.path().c_str()), 0);
        EXPECT_FALSE(ahead.failed);
        EXPECT_TRUE(ahead.boxes.empty());
        ASSERT_EQ(ahead.textures.size(), serial.textures.size());
        for (std::size_t i = 0; i < serial.textures.size(); ++i)
            EXPECT_TRUE(ahead.textures[i] == serial.textures[i]) << "texture " << i << " differs";
    }
}

// A file missing or broken at each step of the loading: the read-ahead
// gives the same messages in the same order, the same failure and the same
// textures as the loaders reading the files themselves.
TEST_F(SceneReadAhead, MissingOrBrokenFilesGiveTheSameMessagesInTheSameOrder) {
    struct Case {
        const char* name;
        std::vector<std::string> missing;
        std::vector<std::string> broken;
        bool downFromBottom;  // data/opengl/down.jpg: the bottom picture
        std::vector<std::string> texts;
    } cases[] = {
        {"font missing", {"font.bmp"}, {}, false, {"data/font.bmp"}},
        {"font broken", {}, {"data/font.bmp"}, false, {"data/font.bmp"}},
        {"base missing", {"base.jpg"}, {}, false, {"data/base.jpg"}},
        {"bump broken", {}, {"data/bump.jpg"}, false, {"data/bump.jpg"}},
        {"base and bump missing", {"base.jpg", "bump.jpg"}, {}, false, {"data/base.jpg", "data/bump.jpg"}},
        {"right face missing", {"opengl/right.jpg"}, {}, false, {"data/opengl/right.jpg", "data/opengl/right.jpg"}},
        {"front face broken", {}, {"data/opengl/front.jpg"}, false,
         {"data/opengl/front.jpg", "data/opengl/front.jpg"}},
        {"bottom missing, down present", {"opengl/bottom.jpg"}, {}, true, {}},
        {"bottom and down missing", {"opengl/bottom.jpg"}, {}, false,
         {"data/opengl/down.jpg", "data/opengl/down.jpg"}},
        {"bottom broken, down present", {}, {"data/opengl/bottom.jpg"}, true, {"data/opengl/bottom.jpg"}},
        {"bottom broken, no down", {}, {"data/opengl/bottom.jpg"}, false,
         {"data/opengl/bottom.jpg", "data/opengl/down.jpg"}},
        {"base, left and top missing, back broken", {"base.jpg", "opengl/left.jpg", "opengl/top.jpg"},
         {"data/opengl/back.jpg"}, false,
         {"data/base.jpg", "data/opengl/left.jpg", "data/opengl/top.jpg", "data/opengl/back.jpg",
          "data/opengl/left.jpg", "data/opengl/top.jpg", "data/opengl/back.jpg"}},
    };
    const std::string bottomPicture = sourceDirectory() + "/data/opengl/bottom.jpg";
    const std::string caption = "Nen\xE1jden\xFD s\xFA" "bor";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Loaded results[2];
        for (Reading reading : {Reading::InEachLoader, Reading::Ahead}) {
            ScratchDirectory dir(c.missing);
            for (const std::string& file : c.broken) dir.writeFile(file, "not a picture at all");
            if (c.downFromBottom) {
                ASSERT_EQ(symlink(bottomPicture.c_str(), "data/opengl/down.jpg"), 0);
            }
            results[reading == Reading::Ahead] = load(reading);
        }
        const Loaded& serial = results[0];
        const Loaded& ahead = results[1];
        std::vector<std::string> expected;
        for (const std::string& text : c.texts) {
            expected.push_back(caption);
            expected.push_back(text);
        }
        EXPECT_EQ(serial.boxes, expected) << "reading in each loader";
        EXPECT_EQ(ahead.boxes, expected) << "reading ahead";
        EXPECT_EQ(serial.failed, !c.texts.empty());
        EXPECT_EQ(ahead.failed, serial.failed);
        EXPECT_TRUE(ahead.textures == serial.textures);
    }
}

}  // namespace
