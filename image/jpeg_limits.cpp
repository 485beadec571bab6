#include "image/jpeg_limits.h"

#include <jerror.h>

#include "image/pixel_block.h"

int jpegImageComponents(const jpeg_decompress_struct& info) {
    switch (info.out_color_space) {
    case JCS_GRAYSCALE: return info.num_components == 1 ? 1 : 0;
    case JCS_RGB: return info.num_components == 3 ? 3 : 0;
    case JCS_CMYK: {
        const bool adobeInk = info.saw_Adobe_marker &&
                              ((info.jpeg_color_space == JCS_CMYK && info.Adobe_transform == 0) ||
                               (info.jpeg_color_space == JCS_YCCK && info.Adobe_transform == 2));
        return info.num_components == 4 && adobeInk ? 3 : 0;
    }
    default: return 0;
    }
}

std::uint64_t jpegCoefficientBytes(const jpeg_decompress_struct& info) {
    if (!info.progressive_mode) return 0;
    std::uint64_t total = 0;
    for (int c = 0; c < info.num_components; ++c) {
        const jpeg_component_info& component = info.comp_info[c];
        // The store is rounded up to whole MCUs.
        const std::uint64_t h = static_cast<std::uint64_t>(component.h_samp_factor);
        const std::uint64_t v = static_cast<std::uint64_t>(component.v_samp_factor);
        const std::uint64_t across = (component.width_in_blocks + h - 1) / h * h;
        const std::uint64_t down = (component.height_in_blocks + v - 1) / v * v;
        total += across * down * sizeof(JBLOCK);
    }
    return total;
}

bool jpegDecodeFits(const jpeg_decompress_struct& info, int components, const JpegLimits& limits,
                    std::size_t& pixelBytes) {
    if (info.image_width > MAX_JPEG_SIDE || info.image_height > MAX_JPEG_SIDE) return false;
    std::size_t size = 0;
    if (!pixelBlockSize(info.image_width, info.image_height, components, limits.pixelBytes, size)) return false;
    // Both terms are below 2^40 here (sides of at most 16384, four components).
    if (size + jpegCoefficientBytes(info) > limits.decodeBytes) return false;
    pixelBytes = size;
    return true;
}

bool jpegWarningEndsRead(int messageCode, bool progressive) {
    switch (messageCode) {
    case JWRN_JPEG_EOF:  // the file ended: the rest would be invented
        return true;
    case JWRN_BOGUS_PROGRESSION:  // a refinement of bits never sent, AC before DC
        return true;
    case JWRN_HIT_MARKER:  // a scan's data ended early: the rest of it invented
        // Every scan of a progressive file covers the whole picture, and
        // every one can end after a byte. A sequential file's data run
        // once; the library steps over a damaged stretch of them and goes
        // on with the next restart interval.
        return progressive;
    default:
        return false;
    }
}
