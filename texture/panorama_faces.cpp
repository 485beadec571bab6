/*
 * Cuts a panorama into the six square faces of a cube map and converts between face positions,
 * directions and panorama coordinates. panoramaToFaces shrinks a large panorama, allocates the
 * faces and runs makeFace for each of them. For every face pixel, makeFace goes from the pixel's
 * centre to a direction, from there to a place in the panorama, and blends the four pixels around
 * it. faceOfDirection is the way back from a direction to a face; it shares the FRAMES table with
 * faceDirection, so the two stay inverse when the table changes.
 */
#include "texture/panorama_faces.h"

#include <cmath>
#include <cstddef>

#include "image/pixel_block.h"
#include "texture/side_by_side.h"

namespace {

// `origin` is the corner where s and t are 0, and the edges span the whole face. The middle of the
// right face is (1,-1,-1) + (0,0,1) + (0,1,0) = (1,0,0).
struct FaceFrame {
    float origin[3], edgeU[3], edgeV[3];
};

// The skybox's quads (box of half size 1), in the order of the face files.
constexpr FaceFrame FRAMES[PANORAMA_FACES] = {
    {{1, -1, -1}, {0, 0, 2}, {0, 2, 0}},   // right
    {{-1, -1, 1}, {0, 0, -2}, {0, 2, 0}},  // left
    {{-1, 1, -1}, {2, 0, 0}, {0, 0, 2}},   // top
    {{-1, -1, 1}, {2, 0, 0}, {0, 0, -2}},  // bottom
    {{1, -1, 1}, {-2, 0, 0}, {0, 2, 0}},   // back
    {{-1, -1, -1}, {2, 0, 0}, {0, 2, 0}},  // front
};

constexpr float PI = 3.14159265358979f;

// Bilinear read at continuous pixel coordinate (x, y), pixel centres at
// i + 0.5: columns wrap around, rows are clamped.
void sample(const Image& picture, float x, float y, std::uint8_t* out) {
    const int w = picture.width, h = picture.height, bpp = picture.bytesPerPixel;
    // After this shift whole numbers fall on pixel centres. With 8 columns, x = 0.2 becomes -0.3:
    // the left column is -1, wrapped to 7, the right one is 0, and ax = 0.7 favours column 0.
    x -= 0.5f;
    y -= 0.5f;
    const float fx = std::floor(x), fy = std::floor(y);
    const float ax = x - fx, ay = y - fy;
    int x0 = static_cast<int>(fx) % w;
    if (x0 < 0) x0 += w;
    const int x1 = x0 + 1 == w ? 0 : x0 + 1;
    // y1 is taken from y0 before the clamp. Below the first row's centre both then become row 0,
    // where a later y0 + 1 would blend in row 1.
    int y0 = static_cast<int>(fy), y1 = y0 + 1;
    if (y0 < 0) y0 = 0;
    if (y0 > h - 1) y0 = h - 1;
    if (y1 < 0) y1 = 0;
    if (y1 > h - 1) y1 = h - 1;
    const std::size_t row0 = static_cast<std::size_t>(y0) * w, row1 = static_cast<std::size_t>(y1) * w;
    const std::uint8_t* p00 = picture.pixels + (row0 + x0) * bpp;
    const std::uint8_t* p10 = picture.pixels + (row0 + x1) * bpp;
    const std::uint8_t* p01 = picture.pixels + (row1 + x0) * bpp;
    const std::uint8_t* p11 = picture.pixels + (row1 + x1) * bpp;
    for (int c = 0; c < bpp; ++c) {
        const float bottom = p00[c] + (p10[c] - p00[c]) * ax;
        const float top = p01[c] + (p11[c] - p01[c]) * ax;
        out[c] = static_cast<std::uint8_t>(bottom + (top - bottom) * ay + 0.5f);
    }
}

struct FaceJobs {
    const Image* panorama;
    Image* faces;
};

void makeFace(int face, void* context) {
    const FaceJobs& jobs = *static_cast<FaceJobs*>(context);
    const Image& panorama = *jobs.panorama;
    Image& out = jobs.faces[face];
    const int side = out.width, bpp = out.bytesPerPixel;
    const float step = 1.0f / static_cast<float>(side);
    for (int row = 0; row < side; ++row) {
        std::uint8_t* pixel = out.pixels + static_cast<std::size_t>(row) * side * bpp;
        const float t = (static_cast<float>(row) + 0.5f) * step;
        for (int column = 0; column < side; ++column, pixel += bpp) {
            float d[3];
            faceDirection(face, (static_cast<float>(column) + 0.5f) * step, t, d);
            float u, v;
            panoramaCoordinate(d, u, v);
            sample(panorama, u * static_cast<float>(panorama.width), v * static_cast<float>(panorama.height), pixel);
        }
    }
}

void releaseFaces(Image faces[PANORAMA_FACES]) {
    for (int face = 0; face < PANORAMA_FACES; ++face) releasePixels(faces[face]);
}

}  // namespace

// The result is not normalised; panoramaCoordinate uses only ratios of its components, so the
// length does not matter.
void faceDirection(int face, float s, float t, float direction[3]) {
    const FaceFrame& f = FRAMES[face];
    for (int i = 0; i < 3; ++i) direction[i] = f.origin[i] + s * f.edgeU[i] + t * f.edgeV[i];
}

// The largest component picks the face, ties going to x, then y. (2,0,1) lies on the right face:
// divided by 2 it is (1,0,0.5), which gives s = 0.75 and t = 0.5. A zero vector has no face and
// must not be passed.
int faceOfDirection(const float d[3], float& s, float& t) {
    const float ax = std::fabs(d[0]), ay = std::fabs(d[1]), az = std::fabs(d[2]);
    int face;
    float major;
    if (ax >= ay && ax >= az) {
        face = d[0] >= 0 ? 0 : 1;
        major = ax;
    } else if (ay >= az) {
        face = d[1] >= 0 ? 2 : 3;
        major = ay;
    } else {
        face = d[2] >= 0 ? 4 : 5;
        major = az;
    }
    // The point on the box of half size 1, measured along the face's edges
    // (each of length 2, so the dot product is divided by 4).
    const FaceFrame& f = FRAMES[face];
    float onU = 0, onV = 0;
    for (int i = 0; i < 3; ++i) {
        const float fromOrigin = d[i] / major - f.origin[i];
        onU += fromOrigin * f.edgeU[i];
        onV += fromOrigin * f.edgeV[i];
    }
    s = onU / 4.0f;
    t = onV / 4.0f;
    return face;
}

void panoramaCoordinate(const float d[3], float& u, float& v) {
    // Longitude 0 looks along -z, so the front face's middle lands at u = 0.5 and +x at 0.75.
    // Straight down gives v = 0, straight up v = 1.
    const float longitude = std::atan2(d[0], -d[2]);
    const float latitude = std::atan2(d[1], std::sqrt(d[0] * d[0] + d[2] * d[2]));
    u = 0.5f + longitude / (2.0f * PI);
    v = 0.5f + latitude / PI;
}

bool panoramaToFaces(const Image& panorama, int faceSize, Image faces[PANORAMA_FACES]) {
    releaseFaces(faces);
    if (!panorama.pixels || !isPanoramaShape(panorama.width, panorama.height) || faceSize <= 0) return false;
    if (panorama.bytesPerPixel < 1 || panorama.bytesPerPixel > 4) return false;

    // Box-filtered halves first, so that the bilinear read below never skips
    // pixels: at most 1.5 panorama pixels per face pixel along the horizon.
    Image smaller;
    const Image* source = &panorama;
    // A face spans a quarter of the horizon, hence 6 = 4 x 1.5. For faces of 512 a width of 4096
    // is halved once to 2048, which is below 3072.
    while (source->width >= 6 * faceSize && source->height >= 2) {
        Image half = halveBoth(*source);
        // Freed only now, because `source` may point at `smaller` while the next half is made.
        releasePixels(smaller);
        smaller = half;
        if (!smaller.pixels) return false;
        source = &smaller;
    }

    std::size_t bytes = 0;
    bool allocated = pixelBlockSize(faceSize, faceSize, panorama.bytesPerPixel, MAX_PIXEL_BLOCK_BYTES, bytes);
    for (int face = 0; allocated && face < PANORAMA_FACES; ++face) {
        faces[face].bytesPerPixel = panorama.bytesPerPixel;
        faces[face].bgr = panorama.bgr;
        faces[face].width = faces[face].height = faceSize;
        faces[face].pixels = allocatePixels(bytes);
        allocated = faces[face].pixels != nullptr;
    }
    if (allocated) {
        FaceJobs jobs{source, faces};
        runSideBySide(PANORAMA_FACES, makeFace, &jobs);
    } else {
        releaseFaces(faces);
    }
    releasePixels(smaller);
    return allocated;
}
