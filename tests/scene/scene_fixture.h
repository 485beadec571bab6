// A whole Scene on real Mesa (offscreen) with the Win32 double behind it,
// and the helpers the Scene tests share.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "scene/scene.h"
#include "tests/support/bmp_file.h"
#include "tests/support/offscreen_gl.h"

// Puts every program-wide record back to its start value: settings (800 x
// 600, full screen, English), keys, display state, capabilities, loadFailed,
// the shell state and the Win32 double.
void resetProgramState();

// A scratch working directory for the duration of a test. Its data/ holds
// links to every file of the repository's data/ except the names given, so a
// test can take files away or put its own init.txt in place.
class ScratchDirectory {
public:
    explicit ScratchDirectory(const std::vector<std::string>& leaveOut = {});
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    const std::string& path() const { return path_; }
    void writeFile(const std::string& relativePath, const std::string& contents) const;
    bool exists(const std::string& relativePath) const;
    long fileSize(const std::string& relativePath) const;

private:
    std::string path_;
    std::string previous_;
};

// The repository root (EMBM_SOURCE_DIR, else the working directory).
std::string sourceDirectory();

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the Scene in the current working directory.
    void buildScene();
    // Builds it, expects every file to have loaded and draws the first frame.
    void buildSceneAndFrame(double seconds = 1.0 / 64.0);
    void destroyScene();
    // Advances the double's clock by one frame time and renders one frame.
    void frame(double seconds = 1.0 / 64.0);
    void press(int key);
    // From the reset view (R), turned left and up by the arrow and Page Up
    // keys for 16 frames.
    void turnLeftAndUp();

    std::unique_ptr<OffscreenGL> gl;
    Scene* scene = nullptr;
};

// A Scene built from the repository's data/ with its first frame drawn.
class BuiltSceneTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        buildSceneAndFrame();
    }
};

// Level 0 of a 2D texture as RGB bytes, rows bottom first, no padding.
std::vector<std::uint8_t> textureRGB(unsigned textureId, int& width, int& height);


