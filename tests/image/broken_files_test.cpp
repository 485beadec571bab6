// Damaged BMP, TGA and JPEG files: every reader must refuse them with an
// empty Image, touch nothing outside its buffers (this runs under the
// sanitizers too), stay quiet and leave no file open.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <io.h>
#else
#include <dirent.h>
#endif

#include <functional>
#include <string>
#include <vector>

#include "image/image_readers.h"
#include "tests/image/image_test_support.h"

namespace {

using Reader = Image (*)(const char*);

#ifdef _WIN32
// The C runtime's open descriptors, through which the readers open files
// (under Wine, /proc/self/fd also holds Wine's own, which come and go).
int openDescriptors() {
    int count = 0;
    // A descriptor number that is not in use yields -1, so the sum counts the open ones.
    for (int fd = 0; fd < 2048; ++fd) count += _get_osfhandle(fd) != -1;
    return count;
}
#else
int openDescriptors() {
    // The result includes the "." and ".." entries and the descriptor that opendir itself holds.
    // These are the same in each call, so only the difference between two counts means anything.
    int count = 0;
    if (DIR* dir = opendir("/proc/self/fd")) {
        while (readdir(dir)) ++count;
        // Without this each count would leave a descriptor behind, and the next count would report
        // it as a reader's.
        closedir(dir);
    }
    return count;
}
#endif

// Stores the low byte first and drops everything above 16 bits. The offset is not checked, so the
// file must already reach past it.
void put16(Bytes& file, std::size_t offset, unsigned value) {
    file[offset] = static_cast<std::uint8_t>(value);
    file[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

void put32(Bytes& file, std::size_t offset, std::uint32_t value) {
    // Low half first, which makes the four bytes little-endian: the value 6 becomes 06 00 00 00.
    put16(file, offset, value & 0xFFFFu);
    put16(file, offset + 2, value >> 16);
}

// One way to spoil a file. The name goes into the failure message, and apply changes the bytes it
// is given in place, which may include shortening or replacing them.
struct Damage {
    std::string name;
    std::function<void(Bytes&)> apply;
};

class BrokenFiles : public ::testing::Test {
protected:
    void SetUp() override {
        requireImageMagick();
        // The baseline for TearDown, taken before the test body has called any reader.
        descriptorsBefore = openDescriptors();
    }
    // Runs once after the whole test, so a mismatch tells that some reader call kept a file open
    // but not which damage caused it.
    void TearDown() override { EXPECT_EQ(openDescriptors(), descriptorsBefore) << "a reader left a file open"; }

    // A good file written by ImageMagick: `output` is the format prefix
    // ("TGA:") put in front of the path.
    Bytes make(const std::string& name, const std::string& picture, const std::string& options,
               const std::string& output) {
        const std::string path = dir.file(name);
        // The fixed seed makes the plasma picture the same on each run. The format prefix stays
        // outside the quoted path and decides the file type in place of the extension.
        const std::string command = "convert -seed 4 " + picture + " " + options + " " + output + shellQuoted(path);
        EXPECT_TRUE(run(command)) << command;
        return readWholeFile(path);
    }

    // The good file must read; then every damage must make it unreadable.
    void expectRefused(Reader reader, const std::string& name, const Bytes& good, const std::vector<Damage>& damages) {
        const std::string path = dir.file("damaged_" + name);
        writeWholeFile(path, good);
        {
            ImageHolder control(reader(path.c_str()));
            // Without this control a reader that refuses everything would pass. On failure it
            // leaves only expectRefused, so the caller still runs to its end. The block around it
            // releases the control picture before the damages begin.
            ASSERT_NE(control.image.pixels, nullptr) << name << ": the undamaged file must read";
        }
        for (const Damage& damage : damages) {
            // Each damage starts from a fresh copy, so damages never add up and each refusal has a
            // single cause.
            Bytes bytes = good;
            damage.apply(bytes);
            writeWholeFile(path, bytes);
            Image image = reader(path.c_str());
            EXPECT_EQ(image.pixels, nullptr) << name << ": " << damage.name;
            // Reached even when the expectation above fails, so pixels returned by mistake are
            // freed and do not show up as a leak as well.
            releasePixels(image);
        }
    }

    // Proper prefixes of the file: every length through the headers, the
    // palette and the first rows, then every 16th, and the last few.
    static std::vector<Damage> truncations(const Bytes& good) {
        std::vector<Damage> damages;
        // Starts with the empty file and stops one byte short of the whole, since the complete
        // file is readable.
        for (std::size_t length = 0; length < good.size(); ++length) {
            // For a file of 2000 bytes this keeps 0 to 1200, then 1216, 1232 and so on up to 1984,
            // and finally 1996 to 1999. Each length costs a file write and a read, so the long
            // middle part is thinned out.
            if (length > 1200 && length % 16 != 0 && length + 4 < good.size()) continue;
            // The length is captured by value because the function runs long after this loop has
            // ended.
            damages.push_back({"cut at " + std::to_string(length), [length](Bytes& b) { b.resize(length); }});
        }
        return damages;
    }

    ScratchDir dir;
    int descriptorsBefore = 0;
};

// Each byte is widened to 32 unsigned bits before the shift. Left as a promoted int, a top byte of
// 0x80 or more would be shifted into the sign bit.
std::uint32_t get32(const Bytes& file, std::size_t offset) {
    return static_cast<std::uint32_t>(file[offset]) | (static_cast<std::uint32_t>(file[offset + 1]) << 8) |
           (static_cast<std::uint32_t>(file[offset + 2]) << 16) | (static_cast<std::uint32_t>(file[offset + 3]) << 24);
}

// Offsets that put the rows (bfOffBits) or the end of the information header
// (biSize) where no rows can follow: inside the headers or the palette,
// past the end of the file, or at values that are negative when read as
// signed numbers.
std::vector<Damage> bmpOffsetDamages(const Bytes& good) {
    const std::uint32_t size = static_cast<std::uint32_t>(good.size());
    const std::uint32_t infoSize = get32(good, 14);
    const std::uint32_t rowsAt = get32(good, 10);
    // Each helper takes a value and returns the function that writes it. The inner capture is by
    // value, because the parameter is gone by the time the damage is applied.
    auto rows = [](std::uint32_t at) { return [at](Bytes& b) { put32(b, 10, at); }; };
    auto info = [](std::uint32_t bytes) { return [bytes](Bytes& b) { put32(b, 14, bytes); }; };
    // The values sit on both sides of each limit. With a 40-byte header and rows at 54, "inside
    // the information header" is 53, and a header one byte longer ends at 55, past the first row.
    // An offset of 0 - size is the negated file size when read as signed, so adding the size to it
    // in 32 bits gives 0.
    std::vector<Damage> damages = {
        {"rows at 0", rows(0)},
        {"rows inside the file header", rows(10)},
        {"rows at the information header", rows(14)},
        {"rows inside the information header", rows(14 + infoSize - 1)},
        {"rows one byte before they start", rows(rowsAt - 1)},
        {"rows at the end of the file", rows(size)},
        {"rows one past the end of the file", rows(size + 1)},
        {"rows at 2^31 - 1", rows(0x7FFFFFFFu)},
        {"rows at -2^31", rows(0x80000000u)},
        {"rows at -1", rows(0xFFFFFFFFu)},
        {"rows at -(file size)", rows(0u - size)},
        {"information header of 0 bytes", info(0)},
        {"information header of 12 bytes", info(12)},
        {"information header of 39 bytes", info(39)},
        {"information header one byte longer", info(infoSize + 1)},
        {"information header reaching the end of the file", info(size - 14)},
        {"information header of 2^31 - 1 bytes", info(0x7FFFFFFFu)},
        {"information header of -2^31 bytes", info(0x80000000u)},
        {"information header of -1 bytes", info(0xFFFFFFFFu)},
        {"information header of -40 bytes", info(0u - 40u)},
    };
    // Byte 28 holds the low byte of the bit count. Files of up to 8 bits have a palette of 4-byte
    // entries right behind the information header, so paletteAt + 4 lies behind its first entry.
    if (good[28] <= 8) {
        const std::uint32_t paletteAt = 14 + infoSize;
        damages.push_back({"rows inside the palette", rows(paletteAt + 4)});
        damages.push_back({"rows at the palette", rows(paletteAt)});
    } else {
        // The rows follow the header directly in these files, so even one 4-byte entry overlaps
        // them. In the next damage the table's size, 4 * (2^32 - 1), wraps to 2^32 - 4 in 32 bits,
        // which is -4 when signed.
        damages.push_back({"a colour table reaching into the rows", [](Bytes& b) { put32(b, 46, 1); }});
        damages.push_back({"a colour table of 2^32 - 1 entries", [](Bytes& b) { put32(b, 46, 0xFFFFFFFFu); }});
    }
    return damages;
}

TEST_F(BrokenFiles, BmpFilesDamagedAnywhereAreRefused) {
    const struct {
        const char* name;
        const char* options;
        const char* format;  // "BMP3:" writes a 40-byte information header, "BMP:" a V5 header
        unsigned bitCount;
    } kinds[] = {
        {"b1.bmp", "-colors 2 -type palette -compress none", "BMP3:", 1},
        {"b4.bmp", "-colors 16 -type palette -compress none", "BMP3:", 4},
        {"b8.bmp", "-colors 100 -type palette -compress none", "BMP3:", 8},
        {"b24.bmp", "-type TrueColor -compress none", "BMP3:", 24},
        {"b32.bmp", "-alpha set -define bmp3:alpha=true -type TrueColorAlpha -compress none", "BMP3:", 32},
        {"v5_b1.bmp", "-colors 2 -type palette -compress none", "BMP:", 1},
        {"v5_b8.bmp", "-colors 100 -type palette -compress none", "BMP:", 8},
        {"v5_b24.bmp", "-type TrueColor -compress none", "BMP:", 24},
    };
    for (const auto& kind : kinds) {
        const Bytes good = make(kind.name, "-size 7x5 plasma:fractal", kind.options, kind.format);
        ASSERT_GE(good.size(), 54u);
        // Together with the next check this proves that ImageMagick wrote the intended kind.
        // Otherwise the damages might exercise the same layout twice and leave another one
        // untested.
        ASSERT_EQ(good[28], kind.bitCount);
        ASSERT_EQ(get32(good, 14), std::string(kind.format) == "BMP:" ? 124u : 40u);
        std::vector<Damage> damages = truncations(good);
        // Offsets 18 and 22 are width and height, 28 the bit count, 30 the compression. The
        // negative sizes are the real ones negated, -7 and -5. With both sizes at 2^30 the pixel
        // count is 2^60, which is 0 in 32 bits. The width of 100 is large because padding hides
        // small excesses: a 1-bit row of 7 pixels occupies 4 bytes and could hold 32.
        const std::vector<Damage> more = {
            {"signature MB", [](Bytes& b) { b[0] = 'M'; b[1] = 'B'; }},
            {"signature zero", [](Bytes& b) { b[0] = 0; b[1] = 0; }},
            {"run-length compression", [](Bytes& b) { put32(b, 30, 1); }},
            {"bit fields compression", [](Bytes& b) { put32(b, 30, 3); }},
            {"bit count 0", [](Bytes& b) { put16(b, 28, 0); }},
            {"bit count 2", [](Bytes& b) { put16(b, 28, 2); }},
            {"bit count 16", [](Bytes& b) { put16(b, 28, 16); }},
            {"bit count 48", [](Bytes& b) { put16(b, 28, 48); }},
            {"width 0", [](Bytes& b) { put32(b, 18, 0); }},
            {"height 0", [](Bytes& b) { put32(b, 22, 0); }},
            {"negative width", [](Bytes& b) { put32(b, 18, 0xFFFFFFF9u); }},
            {"top-down", [](Bytes& b) { put32(b, 22, 0xFFFFFFFBu); }},
            {"width 2^31 - 1", [](Bytes& b) { put32(b, 18, 0x7FFFFFFFu); }},
            {"height 2^31 - 1", [](Bytes& b) { put32(b, 22, 0x7FFFFFFFu); }},
            {"both 2^30", [](Bytes& b) { put32(b, 18, 0x40000000u); put32(b, 22, 0x40000000u); }},
            {"one more row than stored", [](Bytes& b) { put32(b, 22, 6); }},
            {"one more column than stored", [](Bytes& b) { put32(b, 18, 100); }},
        };
        damages.insert(damages.end(), more.begin(), more.end());
        const std::vector<Damage> offsets = bmpOffsetDamages(good);
        damages.insert(damages.end(), offsets.begin(), offsets.end());
        if (kind.bitCount <= 8) {
            // The full table has 2, 16 or 256 entries, so a 4-bit file is made to claim 17.
            const std::uint32_t table = 1u << kind.bitCount;
            damages.push_back({"colours used one past the table", [table](Bytes& b) { put32(b, 46, table + 1); }});
            damages.push_back({"colours used 2^32 - 1", [](Bytes& b) { put32(b, 46, 0xFFFFFFFFu); }});
        }
        SCOPED_TRACE(kind.name);
        expectRefused(readBmp, kind.name, good, damages);
    }
}

TEST_F(BrokenFiles, TgaFilesDamagedAnywhereAreRefused) {
    // Image type 2 is uncompressed true colour and type 10 its run-length form. Posterizing leaves
    // few distinct colours, which gives the encoder equal neighbours to join into runs.
    const struct {
        const char* name;
        const char* options;
        int imageType, depth;
    } kinds[] = {
        {"t16.tga", "-depth 5 -type TrueColor -compress none", 2, 16},
        {"t24.tga", "-type TrueColor -compress none", 2, 24},
        {"t32.tga", "-alpha set -type TrueColorAlpha -compress none", 2, 32},
        {"r24.tga", "-posterize 3 -type TrueColor -compress RLE", 10, 24},
        {"r32.tga", "-posterize 3 -alpha set -type TrueColorAlpha -compress RLE", 10, 32},
    };
    for (const auto& kind : kinds) {
        const Bytes good = make(kind.name, "-size 7x5 plasma:fractal", kind.options, "TGA:");
        ASSERT_GE(good.size(), 18u);
        ASSERT_EQ(good[2], kind.imageType);
        ASSERT_EQ(good[16], kind.depth);
        const int pixelBytes = kind.depth / 8;

        std::vector<Damage> damages = truncations(good);
        // Byte 0 is the length of the ID field, which lies between the 18-byte header and the
        // data. Lengthening it by one pixel leaves uncompressed data one pixel short, an error a
        // reader only notices if it counts the ID field in.
        const std::vector<Damage> more = {
            {"ID field longer than the file", [](Bytes& b) { b[0] = 255; }},
            {"ID field taking one pixel", [pixelBytes](Bytes& b) { b[0] = static_cast<std::uint8_t>(pixelBytes); }},
            {"depth 8", [](Bytes& b) { b[16] = 8; }},
            {"depth 15", [](Bytes& b) { b[16] = 15; }},
            {"depth 0", [](Bytes& b) { b[16] = 0; }},
            {"width 0", [](Bytes& b) { put16(b, 12, 0); }},
            {"height 0", [](Bytes& b) { put16(b, 14, 0); }},
            {"65535 x 65535", [](Bytes& b) { put16(b, 12, 0xFFFF); put16(b, 14, 0xFFFF); }},
            {"one more row", [](Bytes& b) { put16(b, 14, 6); }},
            // A colour map announced over data that are pixels.
            {"colour map taking one pixel", [pixelBytes](Bytes& b) {
                 // One entry as wide as a pixel: the map swallows exactly the first pixel's bytes,
                 // so the remaining data end one pixel early.
                 b[1] = 1; put16(b, 5, 1); b[7] = static_cast<std::uint8_t>(8 * pixelBytes); }},
            {"colour map of 15-bit entries taking a pixel or more", [pixelBytes](Bytes& b) {
                 // A 15-bit entry occupies 2 bytes. Pixels of 2, 3 and 4 bytes give 2, 2 and 3
                 // entries, which is 4, 4 and 6 bytes. Rounding 15 bits down to one byte would
                 // make the map look half as long.
                 b[1] = 1; put16(b, 5, static_cast<unsigned>(pixelBytes) / 2 + 1); b[7] = 15; }},
            {"colour map longer than the file", [](Bytes& b) { b[1] = 1; put16(b, 5, 0xFFFF); b[7] = 32; }},
            {"colour map of 255-bit entries", [](Bytes& b) { b[1] = 1; put16(b, 5, 0xFFFF); b[7] = 255; }},
        };
        damages.insert(damages.end(), more.begin(), more.end());
        if (kind.imageType == 10) {
            // 16 bits are accepted in uncompressed files, as t16.tga shows, but not together with
            // run lengths.
            damages.push_back({"run-length depth 16", [](Bytes& b) { b[16] = 16; }});
        }
        SCOPED_TRACE(kind.name);
        expectRefused(readTga, kind.name, good, damages);
    }
}

TEST_F(BrokenFiles, RunLengthPacketsPastTheLastPixelAreRefused) {
    // 3 x 1 pixels, 24 bits; each stream ends with a packet that reaches
    // beyond the third pixel.
    Bytes header(18, 0);
    // Run-length true colour, 3 wide, 1 high, 24 bits. The high bytes of both sizes stay zero.
    header[2] = 10;
    header[12] = 3;
    header[14] = 1;
    header[16] = 24;
    // A packet's first byte holds the pixel count less one in its low 7 bits, and a set top bit
    // marks a run of one repeated colour. So 0x83 is a run of 4, 0x03 is 4 separate pixels and
    // 0xFF a run of 128.
    const std::vector<Bytes> streams = {
        {0x83, 1, 2, 3},                                    // run of 4
        {0x81, 1, 2, 3, 0x81, 4, 5, 6},                     // 2 + 2
        {0x03, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},      // raw 4
        {0x00, 1, 2, 3, 0xFF, 4, 5, 6},                     // 1 + 128
        {0x7F, 1, 2, 3},                                    // raw 128, mostly absent
    };
    std::vector<Damage> damages;
    for (std::size_t i = 0; i < streams.size(); ++i) {
        // Replaces the whole file instead of changing it. header and streams are captured by
        // reference, which holds because expectRefused applies the damages before this function
        // returns; i changes with the loop and is captured by value.
        damages.push_back({"stream " + std::to_string(i), [&, i](Bytes& b) {
                               b = header;
                               b.insert(b.end(), streams[i].begin(), streams[i].end());
                           }});
    }
    Bytes good = header;
    // A run of exactly 3 fills the picture. That it reads shows the header is acceptable, so the
    // refusals come from the packets alone.
    good.insert(good.end(), {0x82, 1, 2, 3});
    expectRefused(readTga, "overrun.tga", good, damages);
}


TEST_F(BrokenFiles, JpegFilesTruncatedOrUndecodableAreRefusedAndTheProcessGoesOn) {
    const struct {
        const char* name;
        const char* options;
    } kinds[] = {
        {"baseline.jpg", "-quality 80 -sampling-factor 2x2"},
        {"progressive.jpg", "-quality 80 -interlace Plane"},
        {"grey.jpg", "-colorspace Gray -type Grayscale -quality 70"},
        {"ycck.jpg", "-colorspace CMYK -quality 80"},
    };
    for (const auto& kind : kinds) {
        const Bytes good = make(kind.name, "-size 19x13 plasma:fractal", kind.options, "JPEG:");
        // The offset is that of the marker's 0xFF. From there the segment length is at +2, the
        // precision at +4, the height at +5 and the width at +7, with the high byte first, unlike
        // in BMP and TGA.
        const std::size_t frame = frameHeaderOffset(good);
        ASSERT_GT(frame, 0u);

        // Even a cut of the last byte, which takes only part of the end-of-image marker, must be
        // refused.
        std::vector<Damage> damages = truncations(good);
        const std::vector<Damage> more = {
            {"no start-of-image marker", [](Bytes& b) { b[0] = 0; b[1] = 0; }},
            {"a BMP signature", [](Bytes& b) { b[0] = 'B'; b[1] = 'M'; }},
            {"height 0", [frame](Bytes& b) { b[frame + 5] = 0; b[frame + 6] = 0; }},
            {"width 0", [frame](Bytes& b) { b[frame + 7] = 0; b[frame + 8] = 0; }},
            {"65500 x 65500 announced", [frame](Bytes& b) {
                 b[frame + 5] = 0xFF; b[frame + 6] = 0xDC; b[frame + 7] = 0xFF; b[frame + 8] = 0xDC; }},
            {"12-bit precision", [frame](Bytes& b) { b[frame + 4] = 12; }},
            {"frame header length wrong", [frame](Bytes& b) { b[frame + 3] = 3; }},
            {"only the headers", [](Bytes& b) { b.resize(b.size() / 3); }},
        };
        damages.insert(damages.end(), more.begin(), more.end());
        SCOPED_TRACE(kind.name);
        // Captures the messages of all damages of one kind together, so a failure shows the text
        // but not which damage printed it.
        testing::internal::CaptureStderr();
        expectRefused(readJpeg, kind.name, good, damages);
        // Fetching the text also ends the capture, which has to happen before the next kind starts
        // another one.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the library's messages must stay quiet";
    }
}

TEST_F(BrokenFiles, JpegDataTheLibraryCanStepOverStillDecodesQuietly) {
    // Damage inside the entropy-coded data that the library recovers from:
    // decoding goes on (only the picture suffers) and nothing is printed.
    const Bytes good = make("garbled.jpg", "-size 32x24 plasma:fractal", "-quality 90", "JPEG:");
    const std::size_t frame = frameHeaderOffset(good);
    std::size_t scan = 0;
    // Looks for the start-of-scan marker FF DA, beginning behind the two bytes of the
    // start-of-image marker and keeping the last match. Entropy-coded data cannot imitate it,
    // because an FF data byte is followed by a stuffed 00.
    for (std::size_t i = 2; i + 1 < good.size(); ++i) {
        if (good[i] == 0xFF && good[i + 1] == 0xDA) scan = i;
    }
    ASSERT_GT(frame, 0u);
    ASSERT_GT(scan, 0u);
    // Halfway between the scan marker and the end of the file: with the scan at 600 in a file of
    // 1000 bytes this is 800. That keeps the damage clear of the headers and of the end-of-image
    // marker.
    const std::size_t middle = scan + (good.size() - scan) / 2;
    // FF D3 is the fourth restart marker. The last damage sets the height to 48 instead of 24.
    // Unlike a truncated file it still has its end marker, and it must decode although the data
    // stop halfway.
    const std::vector<Damage> damages = {
        {"a restart marker where none belongs", [middle](Bytes& b) { b[middle] = 0xFF; b[middle + 1] = 0xD3; }},
        {"bytes zeroed", [middle](Bytes& b) { for (std::size_t i = 0; i < 8; ++i) b[middle + i] = 0; }},
        // The end-of-image marker arrives before the last rows' data.
        {"twice the rows announced", [frame](Bytes& b) { b[frame + 5] = 0; b[frame + 6] = 48; }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        Bytes bytes = good;
        damage.apply(bytes);
        const std::string path = dir.file("garbled_written.jpg");
        writeWholeFile(path, bytes);
        testing::internal::CaptureStderr();
        ImageHolder image(readJpeg(path.c_str()));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        ASSERT_NE(image.image.pixels, nullptr);
        // Only the width is compared, since the last damage changes the announced height and the
        // others spoil the pixels themselves.
        EXPECT_EQ(image.image.width, 32);
    }
}

TEST_F(BrokenFiles, MissingFilesAndDirectoriesGiveEmptyImages) {
    // On Linux a directory can be opened for reading and only the read itself fails, so that case
    // also needs the file closed again, which TearDown checks.
    for (Reader reader : {readBmp, readTga, readJpeg, readJpegTopRowFirst}) {
        EXPECT_EQ(reader(dir.file("absent").c_str()).pixels, nullptr);
        EXPECT_EQ(reader(dir.path().c_str()).pixels, nullptr) << "a directory";
        EXPECT_EQ(reader("").pixels, nullptr);
    }
}

}  // namespace
