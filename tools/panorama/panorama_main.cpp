// embm_panorama: equirectangular panoramas for the demo's surroundings.
//   embm_panorama faces <folder/> <out.bmp|out.jpg> [width]
//       the six face pictures <folder>right.jpg ... front.jpg as a panorama
//   embm_panorama room <out.bmp|out.jpg> [width]
//       a procedural room
//   embm_panorama environment <out.bmp|out.jpg> [width]
//       the surroundings the data set's faces are rendered from
//   embm_panorama directions <out.bmp|out.jpg> [width]
//       every direction d in the colour 0.5 + 0.5 d: smooth everywhere, so
//       that a seam or a turned face shows, and each colour tells its way
// The width defaults to 2048 (512 pixels for each quarter of the horizon, the
// side of the shipped faces); the height is half of it.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../cube_faces.h"
#include "../environment.h"
#include "../picture_files.h"
#include "equirect.h"
#include "image/image_readers.h"
#include "room.h"

namespace {

constexpr int DEFAULT_WIDTH = 2048;
constexpr int SAMPLES = 3;
constexpr int JPEG_QUALITY = 92;

int usage() {
    std::fputs("usage: embm_panorama faces <folder/> <out> [width]\n"
               "       embm_panorama room <out> [width]\n"
               "       embm_panorama environment <out> [width]\n"
               "       embm_panorama directions <out> [width]\n"
               "<out> ends in .bmp or .jpg\n",
               stderr);
    return 2;
}

bool readFace(const std::string& path, FacePicture& face) {
    char extension[5];
    extensionOf(path.c_str(), extension);
    Image image = readImageByExtension(path.c_str(), extension);
    if (!image.pixels || image.width != image.height || image.bytesPerPixel < 3) {
        std::fprintf(stderr, "%s: not a square colour picture\n", path.c_str());
        releasePixels(image);
        return false;
    }
    face.size = image.width;
    face.rgb.resize(static_cast<size_t>(face.size) * face.size * 3);
    for (size_t i = 0; i < static_cast<size_t>(face.size) * face.size; ++i) {
        const std::uint8_t* p = image.pixels + i * image.bytesPerPixel;
        face.rgb[i * 3 + 0] = p[image.bgr ? 2 : 0];
        face.rgb[i * 3 + 1] = p[1];
        face.rgb[i * 3 + 2] = p[image.bgr ? 0 : 2];
    }
    releasePixels(image);
    return true;
}

bool endsWith(const std::string& text, const char* end) {
    const size_t n = std::strlen(end);
    return text.size() >= n && text.compare(text.size() - n, n, end) == 0;
}

bool write(const std::string& path, int width, const std::vector<std::uint8_t>& rgb) {
    const int height = width / 2;
    bool ok;
    if (endsWith(path, ".bmp")) {
        ok = writeBmp24(path.c_str(), width, height, rgb);
    } else if (endsWith(path, ".jpg") || endsWith(path, ".jpeg")) {
        ok = writeJpeg(path.c_str(), width, height, 3, rgb, JPEG_QUALITY);
    } else {
        std::fprintf(stderr, "%s: give a name ending in .bmp or .jpg\n", path.c_str());
        return false;
    }
    if (ok) std::printf("wrote %s (%d x %d)\n", path.c_str(), width, height);
    else std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return ok;
}

int widthArgument(int argc, char** argv, int index) {
    if (index >= argc) return DEFAULT_WIDTH;
    const int width = std::atoi(argv[index]);
    return width >= 4 && width % 2 == 0 ? width : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    const std::string mode = argv[1];
    if (mode == "faces") {
        if (argc < 4) return usage();
        const int width = widthArgument(argc, argv, 4);
        if (!width) return usage();
        FacePicture faces[6];
        for (int k = 0; k < 6; ++k)
            if (!readFace(std::string(argv[2]) + FACES[k].name + ".jpg", faces[k])) return 1;
        return write(argv[3], width, panoramaOfFaces(faces, width)) ? 0 : 1;
    }
    const int width = widthArgument(argc, argv, 3);
    if (!width) return usage();
    if (mode == "room") return write(argv[2], width, panoramaOfFunction(roomColour, width, SAMPLES)) ? 0 : 1;
    if (mode == "directions")
        return write(argv[2], width, panoramaOfFunction([](Vec3d d) { return d * 0.5 + Colour{0.5, 0.5, 0.5}; }, width, 1))
                   ? 0
                   : 1;
    if (mode == "environment")
        return write(argv[2], width, panoramaOfFunction(environmentColour, width, SAMPLES)) ? 0 : 1;
    return usage();
}
