// The normal-map computation against the worked examples, the edge rules
// (columns wrap, rows clamp) and a plain reference of the formula.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <random>

#include "tests/texture/normal_map_reference.h"
#include "texture/normal_map.h"
#include "texture/normal_map_kernels.h"

namespace {

// An owned one-channel (or wider) height map.
struct HeightMap {
    Image image;
    HeightMap(int width, int height, int channels = 1) {
        image.bytesPerPixel = channels;
        image.width = width;
        image.height = height;
        // The empty parentheses zero the bytes, so a new map is flat at height 0 until a test
        // fills it.
        image.pixels = new (std::nothrow) std::uint8_t[static_cast<size_t>(width) * height * channels]();
    }
    ~HeightMap() { releasePixels(image); }
    std::uint8_t& at(int x, int y, int channel = 0) {
        // Rows follow one another without padding. In a map 4 wide with 3 channels, at(1, 2) is
        // byte (2 * 4 + 1) * 3 = 27.
        return image.pixels[(y * image.width + x) * image.bytesPerPixel + channel];
    }
};

// Owns the image that a computation fills in and releases it at the end of the scope. The pixel
// method steps three bytes a pixel, so it must not be used on output made with four.
struct NormalMap {
    Image image;
    ~NormalMap() { releasePixels(image); }
    std::vector<int> pixel(int x, int y) const {
        const std::uint8_t* p = image.pixels + (y * image.width + x) * 3;
        return {p[0], p[1], p[2]};
    }
};

// Columns given left to right, every row the same.
void fillColumns(HeightMap& map, const std::vector<int>& columns) {
    // The list is indexed without a check, so it needs at least as many values as the map has
    // columns.
    for (int y = 0; y < map.image.height; ++y)
        for (int x = 0; x < map.image.width; ++x) map.at(x, y) = static_cast<std::uint8_t>(columns[x]);
}
// Rows given bottom to top, every column the same.
void fillRows(HeightMap& map, const std::vector<int>& rows) {
    for (int y = 0; y < map.image.height; ++y)
        for (int x = 0; x < map.image.width; ++x) map.at(x, y) = static_cast<std::uint8_t>(rows[y]);
}

}  // namespace

struct WorkedExample {
    const char* what;
    bool byColumns;
    std::vector<int> values;  // columns left to right, or rows bottom to top
    float scale;
    int x, y;
    std::vector<int> expected;
};

TEST(NormalMap, WorkedExamples) {
    // For the first case the left column sums to 255 + 2 * 255 + 255 = 1020 and the right one to
    // 0, so X = 1020 / 255 = 4. The length factor is 1 / sqrt(4 * 4 + 1) = 0.2425. X becomes (4 *
    // 0.2425 + 1) * 127.5 = 251.2, stored as 251; Y is 127.5, stored as 127; Z is 1.2425 * 127.5 =
    // 158.4, stored as 158. The centre pixel of a 3 by 3 map has all its neighbours, so no edge
    // rule takes part.
    const WorkedExample cases[] = {
        {"left 255, right 0: X = 4", true, {255, 128, 0}, 1.0f, 1, 1, {251, 127, 158}},
        {"the same at scale 1.3: X = 5.2", true, {255, 128, 0}, 1.3f, 1, 1, {252, 127, 151}},
        {"below 255, above 0: Y = 4", false, {255, 128, 0}, 1.0f, 1, 1, {127, 251, 158}},
        {"left 0, right 255: X = -4", true, {0, 128, 255}, 1.0f, 1, 1, {3, 127, 158}},
        {"constant map", true, {77, 77, 77}, 1.0f, 1, 1, {127, 127, 255}},
        {"any map at scale 0", true, {0, 200, 31}, 0.0f, 1, 1, {127, 127, 255}},
    };
    for (const WorkedExample& c : cases) {
        SCOPED_TRACE(c.what);
        HeightMap map(3, 3);
        if (c.byColumns)
            fillColumns(map, c.values);
        else
            fillRows(map, c.values);
        NormalMap normals;
        ASSERT_TRUE(computeNormalMap(map.image, c.scale, normals.image));
        EXPECT_EQ(normals.image.bytesPerPixel, 3);
        EXPECT_FALSE(normals.image.bgr);
        EXPECT_EQ(normals.pixel(c.x, c.y), c.expected);
    }
}

TEST(NormalMap, FlatMapsGiveTheStraightNormalEverywhere) {
    struct Flat {
        int value;
        float scale;
        // A map of random heights counts as flat at scale 0, because the scale multiplies both
        // slopes to zero before the normal is formed.
        bool random;
    } cases[] = {{0, 1.0f, false}, {255, 7.5f, false}, {128, 1.0f, false}, {0, 0.0f, true}};
    // The fixed seed gives the same heights on every run, so a failure can be repeated.
    std::mt19937 random(7);
    for (const Flat& c : cases) {
        HeightMap map(9, 5);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 9; ++x)
                map.at(x, y) = static_cast<std::uint8_t>(c.random ? random() & 0xFF : c.value);
        NormalMap normals;
        ASSERT_TRUE(computeNormalMap(map.image, c.scale, normals.image));
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 9; ++x) EXPECT_EQ(normals.pixel(x, y), (std::vector<int>{127, 127, 255}));
    }
}

// A map and the same map with explicit neighbours around it: the edge rules
// must make the edge pixels of the first equal the inner pixels of the second.
TEST(NormalMap, RowsClampAndColumnsWrap) {
    std::mt19937 random(11);
    const int width = 6, height = 5;
    HeightMap map(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) map.at(x, y) = static_cast<std::uint8_t>(random() & 0xFF);

    // The padded map is 8 by 7, and pixel (x, y) of the small map lies at (x + 1, y + 1) in it.
    HeightMap padded(width + 2, height + 2);
    for (int y = -1; y <= height; ++y)
        for (int x = -1; x <= width; ++x) {
            // Column -1 takes column 5 and column 6 takes column 0. Adding the width first keeps
            // the remainder from going negative.
            int column = (x + width) % width;           // wrap
            // Row -1 repeats row 0 and row 5 repeats row 4.
            int row = std::min(std::max(y, 0), height - 1);  // clamp
            padded.at(x + 1, y + 1) = map.at(column, row);
        }

    NormalMap normals, paddedNormals;
    ASSERT_TRUE(computeNormalMap(map.image, 1.7f, normals.image));
    ASSERT_TRUE(computeNormalMap(padded.image, 1.7f, paddedNormals.image));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            SCOPED_TRACE(testing::Message() << "pixel " << x << ", " << y);
            // The inner pixels of the padded map find every neighbour stored, so their results do
            // not depend on the edge rules. Only the small map has to apply them, and a wrong rule
            // shows up at its border.
            EXPECT_EQ(normals.pixel(x, y), paddedNormals.pixel(x + 1, y + 1));
        }
}

TEST(NormalMap, OnePixelWideMapsHaveNoHorizontalSlope) {
    HeightMap map(1, 6);
    fillRows(map, {0, 40, 90, 90, 250, 3});
    NormalMap normals;
    ASSERT_TRUE(computeNormalMap(map.image, 2.0f, normals.image));
    bool anyVerticalSlope = false;
    for (int y = 0; y < 6; ++y) {
        // With a single column, x - 1 and x + 1 both wrap back to column 0. The left and right
        // sums are then equal, and a slope of 0 is stored as 127.5 rounded down.
        EXPECT_EQ(normals.pixel(0, y)[0], 127) << "row " << y;
        anyVerticalSlope |= normals.pixel(0, y)[1] != 127;
    }
    // Guards against a result that is flat throughout, which would pass the column check without
    // proving anything.
    EXPECT_TRUE(anyVerticalSlope);
}

// All kernels are listed whatever the processor, so every test that walks this list has to ask
// kernelAvailable before running one.
const NormalMapKernel KERNELS[] = {NormalMapKernel::Plain, NormalMapKernel::Sse2, NormalMapKernel::Avx2};

const char* kernelName(NormalMapKernel kernel) {
    return kernel == NormalMapKernel::Plain ? "plain" : (kernel == NormalMapKernel::Sse2 ? "SSE2" : "AVX2");
}

TEST(NormalMap, EveryKernelMatchesThePlainFormulaBitForBit) {
    struct Size {
        // Widths such as 7, 9, 13, 17 and 33 are not multiples of 4 or 8, so a kernel that handles
        // several pixels at once also has to finish a shorter rest. Sides of 1 and 2 make the edge
        // rules meet: in a map 2 wide, both horizontal neighbours are the same column.
        int width, height, channels;
    } sizes[] = {{1, 1, 1}, {1, 7, 1}, {7, 1, 1},  {2, 2, 1},  {2, 3, 3},   {8, 3, 1},  {9, 4, 1},
                 {13, 9, 1}, {16, 2, 1}, {17, 5, 1}, {24, 4, 3}, {33, 17, 4}, {64, 64, 1},
                 {301, 259, 1}, {256, 256, 3}};  // the last two large enough to be made in bands
    // Zero flattens the map, a negative scale mirrors the slopes, and 300 pushes steep normals
    // almost to +-1, where rounding could leave the byte range.
    const float scales[] = {0.0f, 0.25f, 1.0f, 1.3f, 1.69f, 0.7692308f, 7.3f, -1.0f, 300.0f};
    std::mt19937 random(3);
    int kernelsRun = 0;
    for (NormalMapKernel kernel : KERNELS) {
        if (!kernelAvailable(kernel)) continue;
        ++kernelsRun;
        for (const Size& size : sizes) {
            HeightMap map(size.width, size.height, size.channels);
            for (int i = 0; i < size.width * size.height * size.channels; ++i)
                map.image.pixels[i] = static_cast<std::uint8_t>(random() & 0xFF);
            for (float scale : scales) {
                // Made once for each scale and used for both output layouts, since an added alpha
                // must not change the other three bytes.
                const std::vector<std::uint8_t> expected = reference::normalMap(map.image, scale);
                // Three bytes a pixel, or four with an opaque alpha.
                for (int channels : {3, 4}) {
                    SCOPED_TRACE(testing::Message() << kernelName(kernel) << " " << size.width << "x" << size.height
                                                    << "x" << size.channels << " scale " << scale << ", "
                                                    << channels << " bytes out");
                    NormalMap normals;
                    ASSERT_TRUE(computeNormalMapWith(kernel, map.image, scale, normals.image, channels));
                    ASSERT_EQ(normals.image.width, size.width);
                    ASSERT_EQ(normals.image.height, size.height);
                    ASSERT_EQ(normals.image.bytesPerPixel, channels);
                    std::vector<std::uint8_t> got, alpha;
                    // The output is taken apart into colours and alpha, so that the same
                    // three-byte reference fits both layouts.
                    for (int i = 0; i < size.width * size.height; ++i) {
                        const std::uint8_t* pixel = normals.image.pixels + i * channels;
                        got.insert(got.end(), pixel, pixel + 3);
                        if (channels == 4) alpha.push_back(pixel[3]);
                    }
                    EXPECT_EQ(got, expected);
                    if (channels == 4) {
                        EXPECT_EQ(alpha, std::vector<std::uint8_t>(alpha.size(), 255));
                    }
                }
            }
        }
    }
    // Kernels that are not available are skipped without a word, so without this check the test
    // could pass after comparing too little.
    EXPECT_GE(kernelsRun, 2) << "an x86-64 build has at least the plain and the SSE2 kernels";
}

// Every pair of Sobel sums that 8-bit heights can give, at the bumpiness
// values of a few presses of M and N: the kernels' arithmetic, operation by
// operation, against the formula (a reordered product shows up in a few
// dozen of these pairs only).
TEST(NormalMap, EveryKernelMatchesTheFormulaForEverySobelSum) {
    // The weights of a Sobel side are 1, 2 and 1, so heights of 0 to 255 give differences from -4
    // * 255 to 4 * 255. Both loops include the ends, which makes 2041 * 2041 = 4165681 pairs.
    const int range = 1020;
    std::vector<NormalSum> dx, dy;
    for (int a = -range; a <= range; ++a)
        for (int b = -range; b <= range; ++b) {
            dx.push_back(static_cast<NormalSum>(a));
            dy.push_back(static_cast<NormalSum>(b));
        }
    const int count = static_cast<int>(dx.size());
    std::vector<std::uint8_t> expected(dx.size() * 3), got(dx.size() * 3), opaque(dx.size() * 4);
    for (float scale : {1.3f, 0.7692308f}) {
        for (int i = 0; i < count; ++i) reference::normalFromSums(dx[i], dy[i], scale, &expected[3 * i]);
        for (NormalMapKernel kernel : KERNELS) {
            if (!kernelAvailable(kernel)) continue;
            SCOPED_TRACE(testing::Message() << kernelName(kernel) << " scale " << scale);
            // Each kernel runs twice on the same sums, once writing three bytes a pixel and once
            // four, as the two layouts are written differently.
            normalsFromSums(kernel, dx.data(), dy.data(), count, scale, got.data());
            normalsFromSums(kernel, dx.data(), dy.data(), count, scale, opaque.data(), 4);
            int mismatches = 0;
            for (int i = 0; i < count; ++i) {
                // The four-byte result is checked first, its alpha included. A pair that fails
                // here is counted once and skips the three-byte check.
                if (std::memcmp(&expected[3 * i], &opaque[4 * i], 3) != 0 || opaque[4 * i + 3] != 255) {
                    if (++mismatches <= 3) ADD_FAILURE() << "sums " << dx[i] << ", " << dy[i] << " with alpha";
                    continue;
                }
                if (std::memcmp(&expected[3 * i], &got[3 * i], 3) == 0) continue;
                // Only the first three mismatches are printed, but all are counted, so a broken
                // kernel does not flood the log with millions of lines.
                if (++mismatches <= 3)
                    ADD_FAILURE() << "sums " << dx[i] << ", " << dy[i] << ": " << int(got[3 * i]) << " "
                                  << int(got[3 * i + 1]) << " " << int(got[3 * i + 2]) << " instead of "
                                  << int(expected[3 * i]) << " " << int(expected[3 * i + 1]) << " "
                                  << int(expected[3 * i + 2]);
            }
            EXPECT_EQ(mismatches, 0);
        }
    }
}

TEST(NormalMap, ScalesBeyondFloatRangeGiveZeroBytesForNaN) {
    // An infinite or NaN scale has no meaningful normals; every kernel must
    // still give the same bytes, with 0 wherever the value is not a number.
    HeightMap map(21, 4);
    std::mt19937 random(5);
    for (int i = 0; i < 21 * 4; ++i) map.image.pixels[i] = static_cast<std::uint8_t>(random() & 0xFF);
    // Infinity gives NaN for X and Y, either as infinity times a zero sum or as infinity times a
    // length factor of 0. Z has no such product and stays a number. With 3e30 the slopes are still
    // finite but their squares overflow, so the factor is 0 and a sloping pixel gets 127 in all
    // three bytes. A NaN scale spoils all three values.
    for (float scale : {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(), 3e30f}) {
        NormalMap plain;
        // The plain kernel sets the expected bytes here instead of the reference formula, which
        // converts its value to int, and C++ defines no result for that with NaN.
        ASSERT_TRUE(computeNormalMapWith(NormalMapKernel::Plain, map.image, scale, plain.image));
        std::vector<std::uint8_t> expected(plain.image.pixels, plain.image.pixels + 21 * 4 * 3);
        if (std::isnan(scale)) {
            EXPECT_EQ(expected, std::vector<std::uint8_t>(expected.size(), 0));
        }
        for (NormalMapKernel kernel : KERNELS) {
            if (!kernelAvailable(kernel)) continue;
            SCOPED_TRACE(testing::Message() << kernelName(kernel) << " scale " << scale);
            NormalMap normals;
            ASSERT_TRUE(computeNormalMapWith(kernel, map.image, scale, normals.image));
            EXPECT_EQ(std::vector<std::uint8_t>(normals.image.pixels, normals.image.pixels + 21 * 4 * 3), expected);
        }
    }
}

TEST(NormalMap, EmptyHeightMapGivesNothing) {
    // The sizes are filled in but the pixels never are, so the computation has to look at the
    // pointer and not only at width and height. On failure the output must stay without pixels
    // too.
    Image empty;
    empty.width = 4;
    empty.height = 4;
    empty.bytesPerPixel = 1;
    NormalMap normals;
    EXPECT_FALSE(computeNormalMap(empty, 1.0f, normals.image));
    EXPECT_EQ(normals.image.pixels, nullptr);
}

// The coordinates asked for, followed by the column and row whose height must come back.
struct HeightCase {
    int x, y;
    int column, row;
};

TEST(NormalMap, HeightAtWrapsColumnsAndClampsRows) {
    HeightMap map(4, 3, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            // The tens digit is the row and the units digit the column, so each height tells where
            // it was read: 23 can only come from column 3 of row 2.
            map.at(x, y, 0) = static_cast<std::uint8_t>(10 * y + x);
            map.at(x, y, 1) = 200;  // only channel 0 counts
            map.at(x, y, 2) = 201;
        }
    // In C++ the remainder keeps the sign of the left side: -9 % 4 is -1, and only adding the
    // width gives column 3, so the expected height in row 1 is 13. At (4, 3) both rules apply:
    // column 4 wraps to 0 and row 3 clamps to 2, which gives 20.
    const HeightCase cases[] = {
        {0, 0, 0, 0},  {3, 2, 3, 2},  {-1, 1, 3, 1}, {-4, 1, 0, 1}, {4, 1, 0, 1},
        {5, 0, 1, 0},  {1, -1, 1, 0}, {1, 3, 1, 2},  {-1, -1, 3, 0}, {4, 3, 0, 2},
        {-9, 1, 3, 1},  // further left than one width: still the proper column
    };
    for (const HeightCase& c : cases)
        EXPECT_EQ(heightAt(map.image, c.x, c.y), 10 * c.row + c.column) << "at " << c.x << ", " << c.y;
}
