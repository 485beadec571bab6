// The bump texture: Sobel slopes of a height map turned into normals.
#include "texture/normal_map.h"

#include <cmath>
#include <cstdint>
#include <new>

#include "image/bmp_writer.h"
#include "texture/missing_file.h"
#include "texture/owned_text.h"
#include "texture/texture.h"

namespace {

constexpr float INVERSE_255 = 1.0f / 255.0f;

// Truncates a value of -1..256 to a byte; whatever is not a number (an
// infinite scale makes 0 * infinity) gives 0 instead of an undefined
// conversion.
inline std::uint8_t toByte(float value) {
    value = value > 0.0f ? value : 0.0f;
    value = value < 255.0f ? value : 255.0f;
    return static_cast<std::uint8_t>(value);
}

// One pixel from its two Sobel sums: dx = left column - right column,
// dy = row below - row above.
inline void storeNormal(std::uint8_t* out, int dx, int dy, float scale) {
    float x = scale * static_cast<float>(dx) * INVERSE_255;
    float y = scale * static_cast<float>(dy) * INVERSE_255;
    float n = 1.0f / std::sqrt(x * x + y * y + 1.0f);
    out[0] = toByte((x * n + 1.0f) * 0.5f * 255.0f);
    out[1] = toByte((y * n + 1.0f) * 0.5f * 255.0f);
    out[2] = toByte((n + 1.0f) * 0.5f * 255.0f);
}

}  // namespace

int heightAt(const Image& image, int x, int y) {
    int column = x % image.width;
    if (column < 0) column += image.width;
    int row = y < 0 ? 0 : (y >= image.height ? image.height - 1 : y);
    return image.pixels[(static_cast<std::int64_t>(row) * image.width + column) * image.bytesPerPixel];
}

bool computeNormalMap(const Image& heightMap, float scale, Image& normalMap) {
    normalMap = Image{};
    normalMap.bytesPerPixel = 3;
    normalMap.width = heightMap.width;
    normalMap.height = heightMap.height;
    if (!heightMap.pixels || heightMap.width <= 0 || heightMap.height <= 0) return false;

    const int width = heightMap.width;
    const int height = heightMap.height;
    const int stride = heightMap.bytesPerPixel;
    const std::size_t pixelCount = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    normalMap.pixels = new (std::nothrow) std::uint8_t[pixelCount * 3];
    // Per row: the weighted column sums h(x, y-1) + 2 h(x, y) + h(x, y+1) and
    // the differences h(x, y-1) - h(x, y+1), each with one wrapped column on
    // either side so that the pixel loop needs no modulo.
    int* scratch = new (std::nothrow) int[2 * (static_cast<std::size_t>(width) + 2)];
    if (!normalMap.pixels || !scratch) {
        releasePixels(normalMap);
        delete[] scratch;
        return false;
    }
    int* columnSums = scratch;
    int* rowDifferences = scratch + width + 2;

    for (int y = 0; y < height; ++y) {
        const int below = y > 0 ? y - 1 : 0;
        const int above = y + 1 < height ? y + 1 : height - 1;
        const std::uint8_t* rowBelow = heightMap.pixels + static_cast<std::size_t>(below) * width * stride;
        const std::uint8_t* rowHere = heightMap.pixels + static_cast<std::size_t>(y) * width * stride;
        const std::uint8_t* rowAbove = heightMap.pixels + static_cast<std::size_t>(above) * width * stride;
        for (int x = 0; x < width; ++x) {
            int b = rowBelow[x * stride];
            int h = rowHere[x * stride];
            int a = rowAbove[x * stride];
            columnSums[x + 1] = b + 2 * h + a;
            rowDifferences[x + 1] = b - a;
        }
        columnSums[0] = columnSums[width];
        columnSums[width + 1] = columnSums[1];
        rowDifferences[0] = rowDifferences[width];
        rowDifferences[width + 1] = rowDifferences[1];

        std::uint8_t* out = normalMap.pixels + static_cast<std::size_t>(y) * width * 3;
        for (int x = 0; x < width; ++x) {
            int dx = columnSums[x] - columnSums[x + 2];
            int dy = rowDifferences[x] + 2 * rowDifferences[x + 1] + rowDifferences[x + 2];
            storeNormal(out + 3 * x, dx, dy, scale);
        }
    }
    delete[] scratch;
    return true;
}

bool Texture::buildNormalMap(const char* file, bool repeat, int filterMode, bool compress, float scale,
                             const char* dumpPath, bool keepPixels) {
    const char* source = file ? file : path;
    if (!source) return false;
    if (!loadImage(source)) {
        reportMissingFile(source);
        return false;
    }
    swapRedBlue(image);  // the height is the red channel
    Image normalMap;
    if (!computeNormalMap(image, scale, normalMap)) {
        releasePixels(image);
        return false;
    }
    if (dumpPath) writeBmp(normalMap, dumpPath);
    releasePixels(image);
    image = normalMap;
    if (keepPixels) return true;
    if (!fitToLimits()) return false;
    if (!upload2D(repeat, filterMode, compress)) return false;
    if (file) replaceText(path, file);
    releasePixels(image);
    return true;
}
