/*
 * Makes pictures in memory and writes them to disk as BMP, JPEG or raw bytes in directories that
 * are deleted when the program ends. A test usually takes a directory from makeTempDirectory, a
 * picture from patternPicture, and passes both to a writer. Pictures are kept bottom row first and
 * red first, so each writer converts to the order of its format: BMP needs blue first, JPEG needs
 * the top row first. The writers check with fatal assertions, which leave the writer but not the
 * calling test.
 */
#include "tests/texture/test_files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <jpeglib.h>

namespace testfiles {

Picture blankPicture(int width, int height, int channels) {
    Picture picture;
    picture.width = width;
    picture.height = height;
    picture.channels = channels;
    picture.bytes.assign(static_cast<size_t>(width) * height * channels, 0);
    return picture;
}

// The sum is cut to its low byte: x = 1, y = 2, c = 1 and seed 0 give 37 + 202 + 59 + 14 = 312,
// stored as 56. The x * y term keeps rows from being plain shifts of each other.
Picture patternPicture(int width, int height, int channels, int seed) {
    Picture picture = blankPicture(width, height, channels);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c)
                picture.at(x, y)[c] =
                    static_cast<std::uint8_t>((x * 37 + y * 101 + c * 59 + seed * 23 + x * y * 7) & 0xFF);
    return picture;
}

namespace {

// The directories made during the run, removed when the test program ends.
struct TemporaryDirectories {
    std::vector<std::string> made;
    ~TemporaryDirectories() {
        // Taking an error_code makes a failed deletion set it instead of throwing out of the
        // destructor.
        std::error_code ignored;
        for (const std::string& dir : made) std::filesystem::remove_all(dir, ignored);
    }
};
TemporaryDirectories temporaryDirectories;

}  // namespace

std::string makeTempDirectory() {
    std::string pattern = testing::TempDir() + "embm_texture_XXXXXX";
    // mkdtemp replaces the X characters in place, so it needs a writable buffer with a closing
    // zero.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const char* made = mkdtemp(name.data());
    EXPECT_NE(made, nullptr);
    temporaryDirectories.made.push_back(name.data());
    return std::string(name.data()) + "/";
}

void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
    std::fclose(file);
}

namespace {

// Low byte first, as BMP headers require; put32 builds on it, so 54 becomes 54, 0, 0, 0.
void put16(std::vector<std::uint8_t>& out, unsigned v) {
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
}
void put32(std::vector<std::uint8_t>& out, unsigned v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

}  // namespace

void writeBmp24(const std::string& path, const Picture& picture) {
    ASSERT_EQ(picture.channels, 3);
    // Rounds the row up to a multiple of four: 3 pixels are 9 bytes and take 12, 4 pixels are 12
    // and stay 12.
    const unsigned stride = (picture.width * 3 + 3) / 4 * 4;
    const unsigned pixelBytes = stride * picture.height;
    std::vector<std::uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    // The pixels start after 54 bytes, the 14 of the file header and the 40 of the info header.
    put32(out, 54 + pixelBytes);
    put32(out, 0);
    put32(out, 54);
    put32(out, 40);
    put32(out, picture.width);
    put32(out, picture.height);
    put16(out, 1);
    put16(out, 24);
    put32(out, 0);
    put32(out, pixelBytes);
    put32(out, 2835);
    put32(out, 2835);
    put32(out, 0);
    put32(out, 0);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const std::uint8_t* p = picture.at(x, y);
            out.push_back(p[2]);
            out.push_back(p[1]);
            out.push_back(p[0]);
        }
        for (unsigned pad = picture.width * 3; pad < stride; ++pad) out.push_back(0);
    }
    writeBytes(path, out);
}

void writeJpeg(const std::string& path, const Picture& picture, int quality) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = picture.width;
    info.image_height = picture.height;
    info.input_components = picture.channels;
    // Has to be set before jpeg_set_defaults, which derives the file's colour space from it.
    info.in_color_space =
        picture.channels == 1 ? JCS_GRAYSCALE : (picture.channels == 3 ? JCS_RGB : JCS_UNKNOWN);
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    // The defaults may halve the colour resolution, so this must follow them; factors of 1 keep a
    // sample for each pixel.
    for (int c = 0; c < info.num_components; ++c) {
        info.comp_info[c].h_samp_factor = 1;
        info.comp_info[c].v_samp_factor = 1;
    }
    jpeg_start_compress(&info, TRUE);
    // JPEG scanlines run from the top row down.
    while (info.next_scanline < info.image_height) {
        // With a height of 4, scanline 0 takes row 3 and scanline 3 takes row 0.
        int row = picture.height - 1 - static_cast<int>(info.next_scanline);
        JSAMPROW line = const_cast<JSAMPROW>(picture.at(0, row));
        jpeg_write_scanlines(&info, &line, 1);
    }
    // Writes out what the compressor still buffers, so the file is closed after it.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(file);
}

}  // namespace testfiles
