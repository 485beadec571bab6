/*
 * Holds up a whole Scene for a test: an offscreen GL context, program-wide state put back to its
 * start values, and optionally a throwaway working directory. SetUp resets the state and makes the
 * context, the build and frame helpers then drive the Scene through a faked clock and the shared
 * key table, and TearDown undoes it all in reverse. A scratch directory has to exist before the
 * Scene is built if its files are to be the ones loaded.
 */
#define EMBM_GL_NO_MACROS
#include "state/data_folder.h"
#include "tests/scene/scene_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>

#include "platform/double/win32_double.h"
#include "platform/gl/gl_api.h"
#include "scene/display_state.h"
#include "platform/gl/gl_capabilities.h"
#include "state/key_state.h"
#include "state/load_failed.h"
#include "state/settings.h"
#include "state/shell_state.h"

void resetProgramState() {
    win32double::reset();
    settings = Settings{};
    keyState = KeyState{};
    displayState = DisplayState{};
    glCaps = GLCapabilities{};
    loadFailed = false;
    shellState = ShellState{};
    dataFolder[0] = '\0';
}

// An EMBM_SOURCE_DIR that is set but empty counts as unset. The fallback is the working directory
// at the time of the call, so the result can change after a chdir.
std::string sourceDirectory() {
    const char* dir = std::getenv("EMBM_SOURCE_DIR");
    if (dir && *dir) return dir;
    char buffer[4096];
    return getcwd(buffer, sizeof buffer) ? buffer : ".";
}

namespace {

// Directories are recreated and only their files linked, so a test can add or replace entries
// without touching the source tree. leaveOut is matched against the path below the first folder:
// inside "a", the file "b.jpg" is compared as "a/b.jpg".
void linkEntries(const std::string& from, const std::string& to, const std::vector<std::string>& leaveOut,
                 const std::string& prefix) {
    DIR* dir = opendir(from.c_str());
    if (!dir) return;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        std::string relative = prefix + name;
        bool skip = false;
        for (const std::string& s : leaveOut) skip = skip || s == relative;
        if (skip) continue;
        std::string source = from + "/" + name;
        struct stat info;
        if (stat(source.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
            std::string target = to + "/" + name;
            mkdir(target.c_str(), 0755);
            linkEntries(source, target, leaveOut, relative + "/");
        } else if (symlink(source.c_str(), (to + "/" + name).c_str()) != 0) {
            std::perror("symlink");
        }
    }
    closedir(dir);
}

}  // namespace

ScratchDirectory::ScratchDirectory(const std::vector<std::string>& leaveOut) {
    char cwd[4096];
    previous_ = getcwd(cwd, sizeof cwd) ? cwd : ".";
    char pattern[] = "/tmp/embm-scene-XXXXXX";
    path_ = mkdtemp(pattern);
    std::string data = path_ + "/data";
    mkdir(data.c_str(), 0755);
    // Runs before the chdir because sourceDirectory() may fall back to the working directory.
    linkEntries(sourceDirectory() + "/data", data, leaveOut, "");
    if (chdir(path_.c_str()) != 0) std::perror("chdir");
}

ScratchDirectory::~ScratchDirectory() {
    if (chdir(previous_.c_str()) != 0) std::perror("chdir");
    std::string command = "rm -rf '" + path_ + "'";
    if (std::system(command.c_str()) != 0) std::fprintf(stderr, "could not remove %s\n", path_.c_str());
}

void ScratchDirectory::writeFile(const std::string& relativePath, const std::string& contents) const {
    std::string full = path_ + "/" + relativePath;
    // Removes the link first; opening it for writing would truncate the source file it points to.
    unlink(full.c_str());
    std::ofstream(full, std::ios::binary) << contents;
}

bool ScratchDirectory::exists(const std::string& relativePath) const {
    struct stat info;
    return stat((path_ + "/" + relativePath).c_str(), &info) == 0;
}

long ScratchDirectory::fileSize(const std::string& relativePath) const {
    struct stat info;
    if (stat((path_ + "/" + relativePath).c_str(), &info) != 0) return -1;
    return static_cast<long>(info.st_size);
}

void SceneTest::SetUp() {
    resetProgramState();
    gl = std::make_unique<OffscreenGL>(800, 600);
    REQUIRE_GL(*gl);
}

// The Scene goes first, since its release gives back textures that live in the GL context.
void SceneTest::TearDown() {
    destroyScene();
    gl.reset();
    resetProgramState();
}

void SceneTest::buildScene() {
    destroyScene();
    scene = new Scene;
}

void SceneTest::buildSceneAndFrame(double seconds) {
    buildScene();
    // A failed assertion returns from this function only: the frame is not drawn, but the caller
    // runs on.
    ASSERT_FALSE(loadFailed);
    frame(seconds);
}

void SceneTest::destroyScene() {
    if (!scene) return;
    scene->release();
    delete scene;
    scene = nullptr;
}

void SceneTest::frame(double seconds) {
    win32double::advanceClock(seconds);
    scene->renderFrame();
}

void SceneTest::press(int key) { keyState.keys[key] = 1; }

void SceneTest::turnLeftAndUp() {
    const int resetKey = 0x52;  // R
    press(resetKey);
    frame();
    // press() only sets the key, so a held key is cleared by hand.
    keyState.keys[resetKey] = 0;
    press(VK_LEFT);
    press(VK_PRIOR);
    for (int i = 0; i < 16; ++i) frame();
    keyState.keys[VK_LEFT] = 0;
    keyState.keys[VK_PRIOR] = 0;
    frame();
}

std::vector<std::uint8_t> textureRGB(unsigned textureId, int& width, int& height) {
    GLint previous = 0;
    glDriver.glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glDriver.glBindTexture(GL_TEXTURE_2D, textureId);
    glDriver.glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glDriver.glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    std::vector<std::uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    // Rows must be unpadded to fit the buffer: 601 pixels take 1803 bytes, which an alignment of 4
    // would stretch to 1804.
    glDriver.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    if (!rgb.empty()) glDriver.glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    glDriver.glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glDriver.glBindTexture(GL_TEXTURE_2D, previous);
    return rgb;
}

