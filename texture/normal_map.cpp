// The bump texture: Sobel slopes of a height map turned into normals.
#include "texture/normal_map.h"

#include <cstdint>
#include <new>

#include "image/bmp_writer.h"
#include "texture/missing_file.h"
#include "texture/normal_map_kernels.h"
#include "texture/owned_text.h"
#include "texture/side_by_side.h"
#include "texture/texture.h"

int heightAt(const Image& image, int x, int y) {
    int column = x % image.width;
    if (column < 0) column += image.width;
    int row = y < 0 ? 0 : (y >= image.height ? image.height - 1 : y);
    return image.pixels[(static_cast<std::int64_t>(row) * image.width + column) * image.bytesPerPixel];
}

bool computeNormalMap(const Image& heightMap, float scale, Image& normalMap, int channels) {
    return computeNormalMapWith(fastestKernel(), heightMap, scale, normalMap, channels);
}

namespace {

// Rows are independent of each other, so a large map is made in bands of
// rows side by side; below this many pixels a thread costs more than it saves.
constexpr std::int64_t BANDED_PIXELS = 65536;
constexpr int BANDS = 4;

struct NormalMapBands {
    NormalMapKernel kernel;
    const Image* heightMap;
    float scale;
    Image* normalMap;
    int bands;
    bool failed[BANDS];
};

// The rows of one band, with scratch rows of its own.
void makeBand(int band, void* context) {
    NormalMapBands& job = *static_cast<NormalMapBands*>(context);
    const Image& heightMap = *job.heightMap;
    const int width = heightMap.width;
    const int height = heightMap.height;
    const int channels = job.normalMap->bytesPerPixel;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * heightMap.bytesPerPixel;
    const std::size_t outRowBytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
    const std::size_t padded = static_cast<std::size_t>(width) + 2;
    NormalSum* scratch = new (std::nothrow) NormalSum[4 * padded];
    job.failed[band] = scratch == nullptr;
    if (!scratch) return;
    NormalSum* columnSums = scratch;
    NormalSum* rowDifferences = columnSums + padded;
    NormalSum* dx = rowDifferences + padded;
    NormalSum* dy = dx + padded;
    const int first = static_cast<int>(static_cast<std::int64_t>(height) * band / job.bands);
    const int end = static_cast<int>(static_cast<std::int64_t>(height) * (band + 1) / job.bands);
    for (int y = first; y < end; ++y) {
        const int below = y > 0 ? y - 1 : 0;  // rows are clamped
        const int above = y + 1 < height ? y + 1 : height - 1;
        fillRowSums(heightMap.pixels + below * rowBytes, heightMap.pixels + y * rowBytes,
                    heightMap.pixels + above * rowBytes, width, heightMap.bytesPerPixel, columnSums,
                    rowDifferences);
        normalsFromRowSums(job.kernel, columnSums, rowDifferences, width, job.scale,
                           job.normalMap->pixels + static_cast<std::size_t>(y) * outRowBytes, channels, dx, dy);
    }
    delete[] scratch;
}

}  // namespace

bool computeNormalMapWith(NormalMapKernel kernel, const Image& heightMap, float scale, Image& normalMap,
                          int channels) {
    normalMap = Image{};
    if (channels != 4) channels = 3;
    normalMap.bytesPerPixel = channels;
    normalMap.width = heightMap.width;
    normalMap.height = heightMap.height;
    if (!heightMap.pixels || heightMap.width <= 0 || heightMap.height <= 0) return false;
    if (!kernelAvailable(kernel)) kernel = NormalMapKernel::Plain;

    const std::size_t outRowBytes = static_cast<std::size_t>(heightMap.width) * static_cast<std::size_t>(channels);
    normalMap.pixels = new (std::nothrow) std::uint8_t[outRowBytes * static_cast<std::size_t>(heightMap.height)];
    if (!normalMap.pixels) return false;

    const bool banded = static_cast<std::int64_t>(heightMap.width) * heightMap.height >= BANDED_PIXELS &&
                        heightMap.height >= BANDS;
    NormalMapBands job{kernel, &heightMap, scale, &normalMap, banded ? BANDS : 1, {}};
    runSideBySide(job.bands, makeBand, &job);
    for (int band = 0; band < job.bands; ++band) {
        if (job.failed[band]) {
            releasePixels(normalMap);
            return false;
        }
    }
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
    // A map that goes to the driver is made with an opaque alpha, the layout
    // it copies into the texture as it is; one that is kept or written out
    // stays red, green, blue.
    const bool toDriver = !keepPixels && !dumpPath;
    Image normalMap;
    if (!computeNormalMap(image, scale, normalMap, toDriver ? 4 : 3)) {
        releasePixels(image);
        return false;
    }
    if (dumpPath) writeBmp(normalMap, dumpPath);
    releasePixels(image);
    image = normalMap;
    if (keepPixels) return true;
    if (!fitToLimits()) return false;
    // A rebuild of the same size replaces the pixels of the texture in place.
    if (!update2D(repeat, filterMode, compress)) return false;
    if (file) replaceText(path, file);
    releasePixels(image);
    return true;
}
