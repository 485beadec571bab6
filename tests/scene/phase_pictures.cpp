/*
 * Moves pictures between the scene, PNG files and the comparison that judges them. A picture comes
 * from the two bitmaps saved during one frame, or from a PNG that ImageMagick converts through a
 * raw scratch file in /tmp. Rows are kept bottom first in memory, so both PNG directions flip
 * them. A reference that cannot be read becomes an empty picture, which the comparison reports
 * before it looks at sizes or pixels.
 */
#include "tests/scene/phase_pictures.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/win32.h"
#include "scene/display_state.h"
#include "state/key_state.h"

namespace {

bool run(const std::string& command) { return std::system(command.c_str()) == 0; }

std::string scratchName(const char* suffix) {
    // mkstemp needs the X's at the end of the name, so the suffix is added by renaming the file it
    // created. The caller removes the file.
    char pattern[] = "/tmp/embm-picture-XXXXXX";
    int fd = mkstemp(pattern);
    if (fd >= 0) close(fd);
    std::string name = std::string(pattern) + suffix;
    std::rename(pattern, name.c_str());
    return name;
}

}  // namespace

bool PictureSceneTest::takePhasePictures(const ScratchDirectory& dir, int phase, Picture& sphereMap,
                                         Picture& picture) {
    displayState.phase = phase;
    press(VK_F11);
    press(VK_F12);
    frame();
    const std::string first = dir.path() + "/screen000.bmp";
    const std::string second = dir.path() + "/screen001.bmp";
    bool ok = readBmpRGB(first, sphereMap.width, sphereMap.height, sphereMap.rgb) &&
              readBmpRGB(second, picture.width, picture.height, picture.rgb);
    // Each call reads the same two names, so a file left behind could pass for the next phase's
    // picture.
    std::remove(first.c_str());
    std::remove(second.c_str());
    return ok;
}


bool writePng(const Picture& picture, const std::string& path) {
    const std::string raw = scratchName(".rgb");
    {
        // The inner scope closes the stream, so all bytes are written before convert reads the
        // file.
        std::ofstream out(raw, std::ios::binary);
        out.write(reinterpret_cast<const char*>(picture.rgb.data()), static_cast<std::streamsize>(picture.rgb.size()));
    }
    bool ok = run("convert -size " + std::to_string(picture.width) + "x" + std::to_string(picture.height) +
                  " -depth 8 rgb:'" + raw + "' -flip PNG24:'" + path + "'");
    std::remove(raw.c_str());
    return ok;
}

bool readPng(const std::string& path, Picture& picture) {
    const std::string raw = scratchName(".rgb");
    const std::string size = scratchName(".txt");
    bool ok = run("identify -format '%w %h' '" + path + "' > '" + size + "'") &&
              run("convert '" + path + "' -flip -depth 8 rgb:'" + raw + "'");
    if (ok) {
        std::ifstream sizes(size);
        sizes >> picture.width >> picture.height;
        std::ifstream in(raw, std::ios::binary);
        picture.rgb.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // Catches a short or oversized conversion: 800 x 600 needs exactly 1440000 bytes.
        ok = picture.rgb.size() == static_cast<size_t>(picture.width) * picture.height * 3;
    }
    std::remove(raw.c_str());
    std::remove(size.c_str());
    return ok;
}

Picture referencePicture(const std::string& name) {
    Picture picture;
    // A failed read may already have filled in some fields, so the picture is reset.
    if (!readPng(sourceDirectory() + "/tests/scene/pictures/" + name, picture)) picture = Picture{};
    return picture;
}

void expectSamePicture(const Picture& actual, const Picture& expected, const std::string& what) {
    ASSERT_FALSE(expected.rgb.empty()) << what << ": no reference picture";
    ASSERT_EQ(actual.width, expected.width) << what;
    ASSERT_EQ(actual.height, expected.height) << what;
    size_t pixels = static_cast<size_t>(actual.width) * actual.height;
    size_t stray = 0;
    int worst = 0;
    size_t lit = 0;
    for (size_t p = 0; p < pixels; ++p) {
        int pixelWorst = 0;
        for (int c = 0; c < 3; ++c) {
            int d = std::abs(int(actual.rgb[p * 3 + c]) - int(expected.rgb[p * 3 + c]));
            if (d > pixelWorst) pixelWorst = d;
            // Counts bright channels, not pixels, so that two black pictures cannot pass as equal.
            lit += actual.rgb[p * 3 + c] > 16;
        }
        if (pixelWorst > 2) ++stray;
        if (pixelWorst > worst) worst = pixelWorst;
    }
    // At 800 x 600 this allows 48 stray pixels.
    EXPECT_LE(stray, pixels / 10000) << what << ": pixels off by more than two levels (worst " << worst << ")";
    EXPECT_LE(worst, 16) << what;
    EXPECT_GT(lit, pixels / 4) << what << ": the picture is mostly black";
}
