// embm_datagen <data directory> [--icons <directory>] [--preview <directory>]
// Writes the demo's data set; with --icons also the program's icon, the
// planet as a globe, as embm-48.png and embm-256.png. With --preview it also writes pictures for
// looking at the result: sample text drawn as the program draws it, the six
// faces folded out as a cross, and the bump texture computed from the
// height map.
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cube_faces.h"
#include "font_atlas.h"
#include "height_map.h"
#include "icon.h"
#include "picture_files.h"
#include "planet.h"
#include "settings_example.h"
#include "view_preview.h"

namespace {

// renderFontAtlas opens both font files here. If one is missing, main stops with status 1, when
// init.txt has been attempted but no picture yet.
constexpr const char* FONT_DIRECTORY = "/usr/share/fonts/truetype/dejavu";
constexpr int JPEG_QUALITY = 90;
constexpr int PLANET_WIDTH = 1024;
// Half the width, because the planet picture spans 360 degrees across and 180 degrees down.
constexpr int PLANET_HEIGHT = 512;
constexpr int HEIGHT_MAP_SIZE = 512;
constexpr int FACE_SIZE = 512;
// Per axis, so a pixel costs 9 calls of environmentColour and the six faces together 512 * 512 * 9
// * 6 = 14,155,776.
constexpr int FACE_SAMPLES = 3;

// Hands ok back unchanged so that main can fold it into its exit status. The preview writers below
// drop the result: a preview that cannot be written prints a message but does not make the run
// fail.
bool report(bool ok, const std::string& path) {
    if (ok) std::printf("wrote %s\n", path.c_str());
    else std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return ok;
}

std::vector<std::uint8_t> greyToRgb(const std::vector<std::uint8_t>& grey) {
    std::vector<std::uint8_t> rgb(grey.size() * 3);
    for (size_t i = 0; i < grey.size(); ++i) rgb[i * 3] = rgb[i * 3 + 1] = rgb[i * 3 + 2] = grey[i];
    return rgb;
}

void writeFontPreview(const FontAtlas& atlas, const std::string& directory) {
    const int w = 800, h = 200;
    // Dark grey instead of black makes the screen blending visible: empty parts of a cell leave 40
    // as it is, full coverage gives 255.
    std::vector<std::uint8_t> canvas(w * h, 40);
    // The second string is the character set as a digit: 0 for bold, 1 for regular.
    const char* lines[][2] = {
        {"Environment mapped bump mapping - phase 8", "0"},
        {"FPS: 59.94  camera: orbit walk  mouse: q3  bumpiness 1.00", "0"},
        {"SPACE - next phase, BACKSPACE - previous phase", "1"},
        {"W,S,A,D - move   Q,E - roll   H - help  R - reset camera", "1"},
        {"M,N - more/less bumpiness  F11, F12 - screenshots (screen000.bmp)", "1"},
        {"!\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ", "1"},
        {"[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~ mmm WWW iii lll", "1"},
        {"!\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ", "0"},
        {"[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~ mmm WWW iii lll", "0"},
    };
    // Nine lines, 16 pixels apart, start at 4 to 132, so the last one ends at row 147 of 200.
    int y = 4;
    for (auto& line : lines) {
        drawSampleText(atlas, line[0], line[1][0] - '0', 4, y, canvas, w, h);
        y += 16;
    }
    std::string path = directory + "/font_sample.bmp";
    report(writeBmp24(path.c_str(), w, h, greyToRgb(canvas)), path);
}

// Expects the faces in the order of FACES, each holding size * size * 3 bytes, top row first.
void writeCubeNet(const std::vector<std::uint8_t> faces[6], int size, const std::string& directory) {
    // Cross layout seen from inside: top above front, bottom below it,
    // left, front, right, back in a row.
    const int placement[6][2] = {{2, 1}, {0, 1}, {1, 0}, {1, 2}, {3, 1}, {1, 1}};
    const int w = size * 4, h = size * 3;
    std::vector<std::uint8_t> net(static_cast<size_t>(w) * h * 3, 0);
    for (int k = 0; k < 6; ++k) {
        // With size 512, top (k = 2) lands at (512, 0) and front (k = 5) at (512, 512), directly
        // below it. The six squares of the grid that no face covers stay black.
        int ox = placement[k][0] * size, oy = placement[k][1] * size;
        // Copied row by row, since consecutive rows of a face lie a whole net row, w * 3 bytes,
        // apart in the target.
        for (int y = 0; y < size; ++y)
            std::memcpy(&net[(static_cast<size_t>(oy + y) * w + ox) * 3],
                        &faces[k][static_cast<size_t>(y) * size * 3], static_cast<size_t>(size) * 3);
    }
    std::string path = directory + "/cube_net.bmp";
    report(writeBmp24(path.c_str(), w, h, net), path);
}

// The bump texture as the program computes it (Sobel slopes, columns
// wrapping, rows clamped), for looking at.
void writeNormalPreview(const std::vector<std::uint8_t>& grey, int size, const std::string& directory) {
    // Reads a height with y counted from the bottom, while the bytes start at the top row. Adding
    // size before the remainder keeps it non-negative: with size 512, x = -1 becomes 511.
    auto at = [&](int x, int y) {
        x = (x + size) % size;
        y = y < 0 ? 0 : (y >= size ? size - 1 : y);
        return static_cast<int>(grey[static_cast<size_t>(size - 1 - y) * size + x]);
    };
    std::vector<std::uint8_t> rgb(static_cast<size_t>(size) * size * 3);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Left minus right, so ground that rises to the right gives a negative X and the
            // normal leans left, away from the rise. Y does the same with below minus above. The
            // factor brings byte heights to 0..1.
            float X = ((at(x - 1, y - 1) + 2 * at(x - 1, y) + at(x - 1, y + 1)) -
                       (at(x + 1, y - 1) + 2 * at(x + 1, y) + at(x + 1, y + 1))) * (1.0f / 255);
            float Y = ((at(x - 1, y - 1) + 2 * at(x, y - 1) + at(x + 1, y - 1)) -
                       (at(x - 1, y + 1) + 2 * at(x, y + 1) + at(x + 1, y + 1))) * (1.0f / 255);
            // Scales (X, Y, 1) to unit length; the constant 1 keeps the root from being zero on
            // flat ground.
            float n = 1 / std::sqrt(X * X + Y * Y + 1);
            std::uint8_t* out = &rgb[(static_cast<size_t>(size - 1 - y) * size + x) * 3];
            // Packs -1..1 into a byte, dropping the fraction. Flat ground has X = Y = 0 and n = 1,
            // which gives (127, 127, 255).
            out[0] = static_cast<std::uint8_t>((X * n + 1) * 0.5f * 255);
            out[1] = static_cast<std::uint8_t>((Y * n + 1) * 0.5f * 255);
            out[2] = static_cast<std::uint8_t>((n + 1) * 0.5f * 255);
        }
    }
    std::string path = directory + "/bump_normals.bmp";
    report(writeBmp24(path.c_str(), size, size, rgb), path);
}

}  // namespace

int main(int argc, char** argv) {
    std::string preview, icons;
    // Program name, data directory and then pairs of option and value make argc even, so an option
    // without its value is caught here.
    bool usage = argc < 2 || argc % 2 != 0;
    for (int i = 2; !usage && i + 1 < argc; i += 2) {
        // A repeated option keeps its last value, and an empty value counts as if the option had
        // not been given.
        if (std::strcmp(argv[i], "--preview") == 0) preview = argv[i + 1];
        else if (std::strcmp(argv[i], "--icons") == 0) icons = argv[i + 1];
        else usage = true;
    }
    if (usage) {
        std::fprintf(stderr, "usage: %s <data directory> [--icons <directory>] [--preview <directory>]\n", argv[0]);
        return 2;
    }
    const std::string data = argv[1];
    // The results of mkdir are not looked at, since the directory may exist from an earlier run.
    // Only the last level is created, so the parent has to be there, and data must come before its
    // opengl directory.
    mkdir(data.c_str(), 0755);
    mkdir((data + "/opengl").c_str(), 0755);
    if (!preview.empty()) mkdir(preview.c_str(), 0755);
    bool ok = true;

    std::string path = data + "/init.txt";
    // &= still evaluates its right side when ok is already false, so one failed file does not keep
    // the later ones from being written.
    ok &= report(writeSettingsExample(path.c_str()), path);

    FontAtlas atlas = renderFontAtlas(FONT_DIRECTORY);
    if (!atlas.error.empty()) {
        std::fprintf(stderr, "font: %s\n", atlas.error.c_str());
        return 1;
    }
    path = data + "/font.bmp";
    ok &= report(writeBmp24(path.c_str(), ATLAS_SIZE, ATLAS_SIZE, greyToRgb(atlas.grey)), path);
    if (!preview.empty()) writeFontPreview(atlas, preview);

    // Kept to the end: both the normal preview and the view previews work from these exact bytes,
    // not from the compressed picture.
    std::vector<std::uint8_t> heights = renderHeightMap(HEIGHT_MAP_SIZE);
    path = data + "/bump.jpg";
    ok &= report(writeJpeg(path.c_str(), HEIGHT_MAP_SIZE, HEIGHT_MAP_SIZE, 1, heights, JPEG_QUALITY), path);
    if (!preview.empty()) writeNormalPreview(heights, HEIGHT_MAP_SIZE, preview);

    std::vector<std::uint8_t> planet = renderPlanet(PLANET_WIDTH, PLANET_HEIGHT);
    path = data + "/base.jpg";
    ok &= report(writeJpeg(path.c_str(), PLANET_WIDTH, PLANET_HEIGHT, 3, planet, JPEG_QUALITY), path);

    if (!icons.empty()) {
        mkdir(icons.c_str(), 0755);
        for (int size : {48, 256}) {
            path = icons + "/embm-" + std::to_string(size) + ".png";
            ok &= report(writePngRgba(path.c_str(), size, size, renderIcon(planet, PLANET_WIDTH, PLANET_HEIGHT, size)),
                         path);
        }
    }

    // All six stay in memory, 786,432 bytes each, because the cross can only be put together once
    // the last one is rendered.
    std::vector<std::uint8_t> faces[6];
    for (int k = 0; k < 6; ++k) {
        faces[k] = renderFace(k, FACE_SIZE, FACE_SAMPLES);
        path = data + "/opengl/" + FACES[k].name + ".jpg";
        ok &= report(writeJpeg(path.c_str(), FACE_SIZE, FACE_SIZE, 3, faces[k], JPEG_QUALITY), path);
    }
    if (!preview.empty()) {
        writeCubeNet(faces, FACE_SIZE, preview);
        writeViewPreviews(planet, PLANET_WIDTH, PLANET_HEIGHT, heights, HEIGHT_MAP_SIZE, preview);
    }
    return ok ? 0 : 1;
}
