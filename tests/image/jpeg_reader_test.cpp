// The JPEG reader (real libjpeg) against ImageMagick's decoding of the same
// files. IDCT implementations may differ by a unit or two per sample.
// Four-component (ink) files come from ImageMagick and, for the kinds it does
// not write, from libjpeg itself.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <jpeglib.h>

#include "image/image_readers.h"
#include "tests/image/image_test_support.h"

namespace {

// One picture for ImageMagick to generate. The components must agree with referenceFormat (3 for
// "rgb", 1 for "gray"), because the expected size of the reference is computed from them.
struct JpegCase {
    const char* name;
    int width, height;
    const char* options;
    const char* referenceFormat;  // ImageMagick's raw output for comparison
    int components;               // of the Image
};

// The colour transform byte of the file's Adobe marker; -1 without one.
int adobeTransform(const Bytes& jpeg) {
    // Starts behind the two-byte start-of-image marker, which has no length field. The walk ends
    // at the start of scan (0xDA), since entropy-coded data follows it and cannot be stepped
    // through by segment lengths.
    std::size_t at = 2;
    while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF && jpeg[at + 1] != 0xDA) {
        const std::size_t length = static_cast<std::size_t>((jpeg[at + 2] << 8) | jpeg[at + 3]);
        // An Adobe segment needs 14 bytes counted from its length field: the length (2), "Adobe"
        // (5), version (2), two flag words (4) and the transform (1). The transform is therefore
        // byte 13 from the length field, or at + 15. The second bound keeps a truncated file from
        // being read past its end.
        if (jpeg[at + 1] == 0xEE && length >= 14 && at + 2 + length <= jpeg.size() &&
            std::string(jpeg.begin() + static_cast<std::ptrdiff_t>(at + 4), jpeg.begin() + static_cast<std::ptrdiff_t>(at + 9)) == "Adobe") {
            return jpeg[at + 2 + 13];
        }
        at += 2 + length;
    }
    return -1;
}

// ImageMagick's plasma as inks in Adobe's convention (255 = no ink), four
// bytes per pixel, top row first.
Bytes invertedInks(const ScratchDir& dir, int width, int height) {
    const std::string path = dir.file("inks.cmyk");
    // The fixed seed makes the plasma repeatable from run to run. On failure the result is empty,
    // which writeInkJpeg then rejects by its size check, so the callers need no check of their
    // own.
    if (!run("convert -seed 8 -size " + std::to_string(width) + "x" + std::to_string(height) +
             " plasma:fractal -colorspace CMYK -depth 8 CMYK:" + shellQuoted(path))) {
        return {};
    }
    Bytes inks = readWholeFile(path);
    // The raw CMYK output counts 255 as full ink, the Adobe convention counts it as none: a stored
    // 255 becomes 0 and a 10 becomes 245.
    for (std::uint8_t& b : inks) b = static_cast<std::uint8_t>(255 - b);
    return inks;
}

// Compresses inks with libjpeg, stored as `space` (JCS_CMYK or JCS_YCCK),
// with or without the Adobe marker that libjpeg writes for such files.
bool writeInkJpeg(const std::string& path, int width, int height, const Bytes& inks, J_COLOR_SPACE space,
                  bool adobeMarker) {
    if (inks.size() != static_cast<std::size_t>(width * height * 4)) return false;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    // The error manager has to be in place before jpeg_create_compress, which may already report
    // errors through it.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 4;
    info.in_color_space = JCS_CMYK;
    // The defaults are derived from in_color_space, so the input description above must come
    // first. The calls below then override single settings, and would be lost if they came before
    // this one.
    jpeg_set_defaults(&info);
    jpeg_set_colorspace(&info, space);
    jpeg_set_quality(&info, 95, TRUE);
    // Must follow jpeg_set_colorspace, which switches the marker on for both CMYK and YCCK. Set
    // earlier, a false adobeMarker would be overwritten and the unmarked files would carry the
    // marker after all.
    info.write_Adobe_marker = adobeMarker ? TRUE : FALSE;
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // libjpeg takes rows through a non-const pointer but only reads them when compressing.
        // jpeg_write_scanlines advances next_scanline, which moves this loop on.
        JSAMPROW row = const_cast<JSAMPLE*>(inks.data() + static_cast<std::size_t>(info.next_scanline) * width * 4);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // libjpeg's stdio destination leaves the file open. Closing it here flushes the last buffered
    // bytes, and a failure to write them makes the result false.
    return std::fclose(file) == 0;
}

// Largest difference between two equally long blocks; -1 when the sizes
// differ.
int largestDifference(const Bytes& a, const Bytes& b) {
    // The callers check for at least 0 as well as for the upper limit, because -1 alone would pass
    // as "at most 2". Two empty blocks give 0.
    if (a.size() != b.size()) return -1;
    int largest = 0;
    for (std::size_t i = 0; i < a.size(); ++i) largest = std::max(largest, std::abs(a[i] - b[i]));
    return largest;
}

TEST(JpegReader, DecodesLikeImageMagickAndTurnsRowsBottomFirst) {
    requireImageMagick();
    ScratchDir dir;
    const JpegCase cases[] = {
        {"baseline_420", 37, 23, "-quality 85 -sampling-factor 2x2", "rgb", 3},
        {"baseline_444", 16, 16, "-quality 95 -sampling-factor 1x1", "rgb", 3},
        {"progressive", 41, 17, "-quality 80 -interlace Plane", "rgb", 3},
        {"grey", 19, 9, "-colorspace Gray -type Grayscale -quality 90", "gray", 1},
        // ImageMagick stores CMYK as YCCK; the Image holds it as RGB.
        {"cmyk", 13, 11, "-colorspace CMYK -quality 95", "rgb", 3},
        {"cmyk_progressive", 29, 14, "-colorspace CMYK -quality 90 -interlace Plane", "rgb", 3},
    };
    for (const JpegCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(std::string(c.name) + ".jpg");
        const std::string command = "convert -seed 3 -size " + std::to_string(c.width) + "x" + std::to_string(c.height) +
                                    " plasma:fractal " + c.options + " JPEG:" + shellQuoted(path);
        ASSERT_TRUE(run(command)) << command;
        Bytes reference = decodeWithImageMagick(path, c.referenceFormat);
        // An empty reference from a failed convert also stops here, before any comparison.
        ASSERT_EQ(reference.size(), static_cast<std::size_t>(c.width * c.height * c.components))
            << "ImageMagick decoded another channel count";
        // The CMYK cases are meant to exercise the YCCK path, so the test stops if the generated
        // file does not carry transform 2.
        if (std::string(c.options).find("CMYK") != std::string::npos) {
            ASSERT_EQ(adobeTransform(readWholeFile(path)), 2) << "ImageMagick wrote no YCCK";
        }
        const std::size_t rowBytes = static_cast<std::size_t>(c.width * c.components);

        ImageHolder topFirst(readJpegTopRowFirst(path.c_str()));
        ASSERT_NE(topFirst.image.pixels, nullptr);
        EXPECT_EQ(topFirst.image.width, c.width);
        EXPECT_EQ(topFirst.image.height, c.height);
        EXPECT_EQ(topFirst.image.bytesPerPixel, c.components);
        EXPECT_FALSE(topFirst.image.bgr);
        // The tolerance of 2 applies only against ImageMagick, whose decoder may round
        // differently.
        const int decodeDifference = largestDifference(pixelsOf(topFirst.image), reference);
        EXPECT_GE(decodeDifference, 0);
        EXPECT_LE(decodeDifference, 2);

        ImageHolder bottomFirst(readJpeg(path.c_str()));
        ASSERT_NE(bottomFirst.image.pixels, nullptr);
        EXPECT_EQ(bottomFirst.image.bytesPerPixel, c.components);
        // Both entry points decode the same file with the same library, so their pixels must match
        // exactly once the rows are reversed.
        EXPECT_EQ(pixelsOf(bottomFirst.image), reverseRows(pixelsOf(topFirst.image), rowBytes));
        const int readDifference = largestDifference(pixelsOf(bottomFirst.image), reverseRows(reference, rowBytes));
        EXPECT_GE(readDifference, 0);
        EXPECT_LE(readDifference, 2);
    }
}

// Inks stored as CMYK (Adobe transform 0) or YCCK (transform 2), as written
// by libjpeg: RGB pictures as ImageMagick shows them, within rounding.
TEST(JpegReader, InkFilesBecomeRgbLikeImageMagickShowsThem) {
    requireImageMagick();
    ScratchDir dir;
    const int width = 23, height = 13;
    const Bytes inks = invertedInks(dir, width, height);
    const struct {
        const char* name;
        J_COLOR_SPACE space;
        int transform;
    } cases[] = {
        {"cmyk", JCS_CMYK, 0},
        {"ycck", JCS_YCCK, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(std::string(c.name) + ".jpg");
        ASSERT_TRUE(writeInkJpeg(path, width, height, inks, c.space, true));
        // Proves that the file really has the encoding its case names; otherwise both cases could
        // end up testing the same one.
        ASSERT_EQ(adobeTransform(readWholeFile(path)), c.transform);
        const Bytes reference = decodeWithImageMagick(path, "rgb");
        ASSERT_EQ(reference.size(), static_cast<std::size_t>(width * height * 3));

        ImageHolder image(readJpeg(path.c_str()));
        ASSERT_NE(image.image.pixels, nullptr);
        EXPECT_EQ(image.image.bytesPerPixel, 3);
        EXPECT_FALSE(image.image.bgr);
        const int difference = largestDifference(pixelsOf(image.image), reverseRows(reference, width * 3));
        EXPECT_GE(difference, 0);
        EXPECT_LE(difference, 2);
    }
}

// Four components without Adobe's marker, or with a transform that names
// no ink encoding, have no agreed meaning.
TEST(JpegReader, InkFilesWithoutTheAdobeConventionAreRefused) {
    requireImageMagick();
    ScratchDir dir;
    const int width = 16, height = 8;
    const Bytes inks = invertedInks(dir, width, height);
    const std::string cmyk = dir.file("unmarked_cmyk.jpg");
    const std::string ycck = dir.file("unmarked_ycck.jpg");
    ASSERT_TRUE(writeInkJpeg(cmyk, width, height, inks, JCS_CMYK, false));
    ASSERT_TRUE(writeInkJpeg(ycck, width, height, inks, JCS_YCCK, false));
    // The missing marker is what the first two files are about, so it is confirmed before the
    // reader is judged by it.
    ASSERT_EQ(adobeTransform(readWholeFile(cmyk)), -1);

    const std::string marked = dir.file("marked.jpg");
    ASSERT_TRUE(writeInkJpeg(marked, width, height, inks, JCS_YCCK, true));
    Bytes transformOne = readWholeFile(marked);
    ASSERT_EQ(adobeTransform(transformOne), 2);
    // Turns the marked YCCK file into one with transform 1 by changing a single byte, 15 bytes
    // after the 0xFF of the first APP14 marker. The adobeTransform check below confirms that the
    // right byte was hit.
    for (std::size_t at = 2; at + 15 < transformOne.size(); ++at) {
        if (transformOne[at] == 0xFF && transformOne[at + 1] == 0xEE) {
            transformOne[at + 15] = 1;
            break;
        }
    }
    ASSERT_EQ(adobeTransform(transformOne), 1);
    const std::string oddTransform = dir.file("transform_one.jpg");
    writeWholeFile(oddTransform, transformOne);

    {
        // The same inks and size with a proper marker must decode. Without this control, the
        // refusals below could come from some other property of the files.
        ImageHolder control(readJpeg(marked.c_str()));
        EXPECT_NE(control.image.pixels, nullptr) << "the marked file reads";
    }
    for (const std::string& path : {cmyk, ycck, oddTransform}) {
        SCOPED_TRACE(path);
        // A refusal must also be silent: the captured stderr has to be empty, so a message printed
        // by libjpeg's default error handling would fail the test.
        testing::internal::CaptureStderr();
        Image image = readJpeg(path.c_str());
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(image.pixels, nullptr);
        releasePixels(image);
    }
}

TEST(JpegReader, FirstScanlineWhiteEndsUpAsTheLastRow) {
    requireImageMagick();
    ScratchDir dir;
    const std::string path = dir.file("white_top.jpg");
    // The rectangle from 0,0 to 15,0 is one row high. Quality 100 without chroma subsampling keeps
    // the edge to the black row below sharp enough for the limits of 240 and 15.
    ASSERT_TRUE(run("convert -size 16x16 xc:black -fill white -draw 'rectangle 0,0 15,0' -quality 100 "
                    "-sampling-factor 1x1 JPEG:" + shellQuoted(path)));
    ImageHolder image(readJpeg(path.c_str()));
    ASSERT_NE(image.image.pixels, nullptr);
    ASSERT_EQ(image.image.height, 16);
    const Bytes pixels = pixelsOf(image.image);
    // Taken from the decoded image, so the test holds for one or three components. With three, a
    // row has 48 bytes and the last row starts at byte 720.
    const std::size_t rowBytes = 16 * static_cast<std::size_t>(image.image.bytesPerPixel);
    for (std::size_t i = 0; i < rowBytes; ++i) {
        EXPECT_GE(pixels[15 * rowBytes + i], 240) << "last row, byte " << i;
        EXPECT_LE(pixels[i], 15) << "first row, byte " << i;
    }
}

// Nothing has to be generated, so this test runs without ImageMagick. It covers both entry points,
// which must each give null pixels.
TEST(JpegReader, MissingFileGivesAnEmptyImage) {
    ScratchDir dir;
    EXPECT_EQ(readJpeg(dir.file("absent.jpg").c_str()).pixels, nullptr);
    EXPECT_EQ(readJpegTopRowFirst(dir.file("absent.jpg").c_str()).pixels, nullptr);
}

}  // namespace
