// Properties of the shipped data files that the program relies on, checked
// on the committed files themselves with the program's own readers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "image/image.h"
#include "image/image_readers.h"
#include "state/render_settings.h"
#include "state/settings.h"
#include "tests/data/data_paths.h"

namespace {

std::vector<std::uint8_t> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

unsigned little(const std::vector<std::uint8_t>& b, size_t offset, int bytes) {
    unsigned v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v * 256 + b[offset + i];
    return v;
}

// Channel 0 of pixel (x, y) of a one- or more-channel Image.
int channel0(const Image& image, int x, int y) {
    return image.pixels[(static_cast<size_t>(y) * image.width + x) * image.bytesPerPixel];
}

int pixelDifference(const Image& image, int x0, int y0, int x1, int y1) {
    int sum = 0;
    for (int c = 0; c < image.bytesPerPixel; ++c) {
        int a = image.pixels[(static_cast<size_t>(y0) * image.width + x0) * image.bytesPerPixel + c];
        int b = image.pixels[(static_cast<size_t>(y1) * image.width + x1) * image.bytesPerPixel + c];
        sum += std::abs(a - b);
    }
    return sum;
}

// Mean difference across the wrap-around (last column to first, or last row
// to first) and between neighbouring columns (rows) inside the picture.
struct Seam {
    double across = 0, inside = 0;
};

Seam columnSeam(const Image& image) {
    Seam s;
    for (int y = 0; y < image.height; ++y) {
        s.across += pixelDifference(image, image.width - 1, y, 0, y);
        for (int x = 0; x + 1 < image.width; ++x) s.inside += pixelDifference(image, x, y, x + 1, y);
    }
    s.across /= image.height;
    s.inside /= static_cast<double>(image.height) * (image.width - 1);
    return s;
}

Seam rowSeam(const Image& image) {
    Seam s;
    for (int x = 0; x < image.width; ++x) {
        s.across += pixelDifference(image, x, image.height - 1, x, 0);
        for (int y = 0; y + 1 < image.height; ++y) s.inside += pixelDifference(image, x, y, x, y + 1);
    }
    s.across /= image.width;
    s.inside /= static_cast<double>(image.width) * (image.height - 1);
    return s;
}

// ---- font.bmp -------------------------------------------------------------

struct Cell {
    int firstColumn = 99, lastColumn = -1, firstRow = 99, lastRow = -1;
    long ink = 0;
    int baseRow = -1;  // last row (from the cell's top) with coverage of at least half
    bool empty() const { return lastColumn < 0; }
};

class FontBitmap : public ::testing::Test {
protected:
    static void SetUpTestSuite() { image = readBmp(dataPath("font.bmp").c_str()); }
    static void TearDownTestSuite() { releasePixels(image); }

    // Coverage of pixel (column, row) of cell k, rows counted from the top of
    // the cell, cell rows from the top of the picture.
    static int coverage(int k, int column, int row) {
        int x = (k % 16) * 16 + column;
        int yFromTop = (k / 16) * 16 + row;
        return channel0(image, x, image.height - 1 - yFromTop);
    }

    static Cell cell(int k) {
        Cell c;
        for (int row = 0; row < 16; ++row) {
            for (int column = 0; column < 16; ++column) {
                int v = coverage(k, column, row);
                if (v == 0) continue;
                c.firstColumn = std::min(c.firstColumn, column);
                c.lastColumn = std::max(c.lastColumn, column);
                c.firstRow = std::min(c.firstRow, row);
                c.lastRow = std::max(c.lastRow, row);
                c.ink += v;
                if (v >= 128) c.baseRow = std::max(c.baseRow, row);
            }
        }
        return c;
    }

    static Image image;
};

Image FontBitmap::image;

TEST_F(FontBitmap, IsAnUncompressedBottomUp24BitPictureOf256By256) {
    std::vector<std::uint8_t> b = fileBytes(dataPath("font.bmp"));
    ASSERT_GE(b.size(), 54u);
    EXPECT_EQ(little(b, 0, 2), 0x4D42u);   // "BM"
    EXPECT_EQ(little(b, 10, 4), 54u);      // the reader takes the pixels from offset 54
    EXPECT_EQ(little(b, 14, 4), 40u);
    EXPECT_EQ(little(b, 18, 4), 256u);
    EXPECT_EQ(little(b, 22, 4), 256u);     // positive: bottom row first
    EXPECT_EQ(little(b, 28, 2), 24u);
    EXPECT_EQ(little(b, 30, 4), 0u);
    EXPECT_EQ(b.size(), 54u + 256u * 256u * 3u);

    ASSERT_NE(image.pixels, nullptr);
    EXPECT_EQ(image.width, 256);
    EXPECT_EQ(image.height, 256);
    EXPECT_EQ(image.bytesPerPixel, 3);
}

TEST_F(FontBitmap, GlyphsAreGreyAndFitInsideTheirAdvance) {
    ASSERT_NE(image.pixels, nullptr);
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            const std::uint8_t* p = image.pixels + (static_cast<size_t>(y) * 256 + x) * 3;
            ASSERT_TRUE(p[0] == p[1] && p[1] == p[2]) << "pixel " << x << "," << y << " is not grey";
        }
    }
    for (int k = 0; k < 256; ++k) {
        Cell c = cell(k);
        if (c.empty()) continue;
        SCOPED_TRACE("cell " + std::to_string(k));
        // Narrower than the 11-unit advance, and a black border inside the
        // cell so that filtering never reaches the neighbouring cell.
        EXPECT_LE(c.lastColumn - c.firstColumn + 1, 10);
        EXPECT_GE(c.firstColumn, 1);
        EXPECT_LE(c.lastColumn, 10) << "would touch the next character";
        EXPECT_GE(c.firstRow, 1);
        EXPECT_LE(c.lastRow, 14);
    }
}

TEST_F(FontBitmap, BothSetsHoldThePrintableCharacters) {
    ASSERT_NE(image.pixels, nullptr);
    for (int set = 0; set < 2; ++set) {
        EXPECT_TRUE(cell(128 * set).empty()) << "the space of set " << set;
        for (int ch = 33; ch <= 126; ++ch)
            EXPECT_FALSE(cell(ch - 32 + 128 * set).empty())
                << "character " << static_cast<char>(ch) << " of set " << set;
        // Cells 96..127 of a set are reached by no character code.
        for (int k = 96; k < 128; ++k) EXPECT_TRUE(cell(k + 128 * set).empty()) << "cell " << k + 128 * set;
    }
}

TEST_F(FontBitmap, SetZeroIsBoldAndBothShareOneBaseline) {
    ASSERT_NE(image.pixels, nullptr);
    long ink[2] = {0, 0};
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    for (int set = 0; set < 2; ++set)
        for (char ch : letters) ink[set] += cell(ch - 32 + 128 * set).ink;
    EXPECT_GT(ink[0], ink[1] * 6 / 5) << "the headings' set should be visibly heavier";

    // Flat-bottomed letters end on the baseline; letters with descenders
    // reach below it.
    const int baseline = cell('H' - 32).baseRow;
    for (int set = 0; set < 2; ++set) {
        for (char ch : std::string("BDEFHIKLMNPRTXZhiklmnrxz"))
            EXPECT_EQ(cell(ch - 32 + 128 * set).baseRow, baseline) << ch << " in set " << set;
        for (char ch : std::string("gjpqy"))
            EXPECT_GT(cell(ch - 32 + 128 * set).lastRow, baseline) << ch << " in set " << set;
    }
}

// ---- init.txt -------------------------------------------------------------

TEST(SettingsExample, ReadsAsWindowed800By600In32BitEnglish) {
    settings = Settings{};
    settings.width = settings.height = settings.colorBits = 1;
    settings.english = false;
    bool ask = loadSettings();
    EXPECT_FALSE(ask) << "the example answers the full-screen question itself";
    EXPECT_EQ(settings.width, 800);
    EXPECT_EQ(settings.height, 600);
    EXPECT_EQ(settings.colorBits, 32);
    EXPECT_FALSE(settings.fullscreen);
    EXPECT_TRUE(settings.english);

    int sphereMapSize = -1, textureFilter = -1;
    EXPECT_TRUE(loadRenderSettings(dataPath("init.txt").c_str(), sphereMapSize, textureFilter));
    EXPECT_EQ(sphereMapSize, 256);
    EXPECT_EQ(textureFilter, 3);
}

TEST(SettingsExample, NamesEveryKeyOnceAndNothingElse) {
    std::FILE* file = std::fopen(dataPath("init.txt").c_str(), "rb");
    ASSERT_NE(file, nullptr);
    char line[CONFIG_LINE_CAPACITY], name[CONFIG_LINE_CAPACITY], value[CONFIG_LINE_CAPACITY];
    std::multiset<std::string> names;
    while (readConfigLine(file, line, name, value, CONFIG_LINE_CAPACITY)) {
        // A line cut by the reader's buffer would be read on as a line of
        // its own: every line must end within the buffer.
        EXPECT_NE(std::strchr(line, '\n'), nullptr) << "line too long: " << line;
        if (name[0] != '\0') names.insert(name);
    }
    std::fclose(file);
    const std::multiset<std::string> keys = {"width",    "height",            "colorbit",        "fullscreen",
                                             "language", "renderableTexture", "filterForCubeMap"};
    EXPECT_EQ(names, keys);
}

// ---- bump.jpg -------------------------------------------------------------

class HeightMap : public ::testing::Test {
protected:
    static void SetUpTestSuite() { image = readJpeg(dataPath("bump.jpg").c_str()); }
    static void TearDownTestSuite() { releasePixels(image); }
    static Image image;
};

Image HeightMap::image;

TEST_F(HeightMap, IsAGreyPowerOfTwoSquare) {
    ASSERT_NE(image.pixels, nullptr);
    EXPECT_EQ(image.bytesPerPixel, 1);
    EXPECT_EQ(image.width, image.height);
    EXPECT_TRUE(isPowerOfTwo(image.width));
}

TEST_F(HeightMap, RepeatsWithoutASeam) {
    ASSERT_NE(image.pixels, nullptr);
    Seam columns = columnSeam(image), rows = rowSeam(image);
    EXPECT_LE(columns.across, 1.5 * columns.inside + 1)
        << "last to first column " << columns.across << ", neighbours " << columns.inside;
    EXPECT_LE(rows.across, 1.5 * rows.inside + 1)
        << "last to first row " << rows.across << ", neighbours " << rows.inside;
}

// At the default bumpiness the slopes must show (most of the surface is
// tilted) without pinning the offsets at their ends (few very steep spots).
TEST_F(HeightMap, HasReliefThatReadsAsBumps) {
    ASSERT_NE(image.pixels, nullptr);
    const int w = image.width, h = image.height;
    auto at = [&](int x, int y) { return channel0(image, (x + w) % w, std::clamp(y, 0, h - 1)); };
    std::vector<int> heights;
    std::vector<double> slopes;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            heights.push_back(at(x, y));
            double sx = ((at(x - 1, y - 1) + 2 * at(x - 1, y) + at(x - 1, y + 1)) -
                         (at(x + 1, y - 1) + 2 * at(x + 1, y) + at(x + 1, y + 1))) / 255.0;
            double sy = ((at(x - 1, y - 1) + 2 * at(x, y - 1) + at(x + 1, y - 1)) -
                         (at(x - 1, y + 1) + 2 * at(x, y + 1) + at(x + 1, y + 1))) / 255.0;
            slopes.push_back(std::hypot(sx, sy));
        }
    }
    std::sort(heights.begin(), heights.end());
    std::sort(slopes.begin(), slopes.end());
    auto quantile = [](const auto& sorted, double q) { return sorted[static_cast<size_t>(q * (sorted.size() - 1))]; };
    // A quarter of the byte range at least, so that the 8-bit steps of the
    // heights do not show as terraces in the slopes.
    EXPECT_GE(quantile(heights, 0.95) - quantile(heights, 0.05), 64) << "height range";
    EXPECT_GT(quantile(slopes, 0.5), 0.1) << "median slope";
    EXPECT_LT(quantile(slopes, 0.99), 1.5) << "steepest percent";
}

// ---- base.jpg -------------------------------------------------------------

TEST(PlanetTexture, WrapsAroundTheSphereWithoutSeams) {
    Image image = readJpeg(dataPath("base.jpg").c_str());
    ASSERT_NE(image.pixels, nullptr);
    EXPECT_EQ(image.bytesPerPixel, 3);
    EXPECT_EQ(image.width, 2 * image.height) << "one texel per degree both ways";
    EXPECT_TRUE(isPowerOfTwo(image.width) && isPowerOfTwo(image.height));

    Seam longitude = columnSeam(image);
    EXPECT_LE(longitude.across, 1.5 * longitude.inside + 2)
        << "last to first column " << longitude.across << ", neighbours " << longitude.inside;

    // The first and the last row each circle a pole: nearly one colour.
    for (int y : {0, image.height - 1}) {
        double mean[3] = {0, 0, 0}, spread = 0;
        for (int x = 0; x < image.width; ++x)
            for (int c = 0; c < 3; ++c) mean[c] += image.pixels[(static_cast<size_t>(y) * image.width + x) * 3 + c];
        for (double& m : mean) m /= image.width;
        for (int x = 0; x < image.width; ++x)
            for (int c = 0; c < 3; ++c)
                spread += std::fabs(image.pixels[(static_cast<size_t>(y) * image.width + x) * 3 + c] - mean[c]);
        spread /= image.width * 3.0;
        EXPECT_LT(spread, 6) << "row " << y;
    }

    // Mostly sea, with land.
    long sea = 0;
    for (int i = 0; i < image.width * image.height; ++i) {
        const std::uint8_t* p = image.pixels + static_cast<size_t>(i) * 3;
        if (p[2] > p[0] + 25 && p[2] > p[1]) ++sea;
    }
    double seaFraction = static_cast<double>(sea) / (image.width * image.height);
    EXPECT_GT(seaFraction, 0.35);
    EXPECT_LT(seaFraction, 0.85);
    releasePixels(image);
}

// ---- the whole set --------------------------------------------------------

TEST(DataSet, StaysSmall) {
    const char* files[] = {"init.txt",         "font.bmp",          "base.jpg",
                           "bump.jpg",         "opengl/right.jpg",  "opengl/left.jpg",
                           "opengl/top.jpg",   "opengl/bottom.jpg", "opengl/back.jpg",
                           "opengl/front.jpg"};
    size_t total = 0;
    for (const char* f : files) {
        size_t bytes = fileBytes(dataPath(f)).size();
        EXPECT_GT(bytes, 0u) << f;
        total += bytes;
    }
    EXPECT_LT(total, 2u * 1024 * 1024);
}

}  // namespace
