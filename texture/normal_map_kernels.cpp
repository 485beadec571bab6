/*
 * Turns one row of 8-bit heights at a time into normal-map bytes. fillRowSums first combines three
 * rows vertically and adds the wrapped border entries; sobelSums then subtracts and adds
 * neighbouring columns, and a store function scales, normalises and packs the result.
 * normalsFromRowSums joins the last two stages, and its AVX2 path keeps whole blocks of four-byte
 * pixels in registers. Vector loops handle full blocks and pass the index they reached to plain
 * code, which finishes the row, so a row of any width is written exactly to its end.
 */
#include "texture/normal_map_kernels.h"

#include <cmath>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#include <emmintrin.h>
#define EMBM_HAS_SSE2 1
#endif
#if EMBM_HAS_SSE2 && (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
// AVX2 code is compiled per function through the target attribute, so the rest of the file needs
// no AVX2 build flag. Such a function may run only after the processor has been asked, which
// kernelAvailable does.
#define EMBM_HAS_AVX2 1
#define EMBM_AVX2 __attribute__((target("avx2")))
#endif

// Fusing multiplies and adds would change the last bits (g++ does not fuse
// in standard mode; clang is told here).
#ifdef __clang__
#pragma STDC FP_CONTRACT OFF
#endif

namespace {

// The kernels multiply by this rounded reciprocal. Dividing by 255 in just one of them could
// change the last bit there and break the byte-for-byte match.
constexpr float INVERSE_255 = 1.0f / 255.0f;

// Truncates a value of -1..256 to a byte; whatever is not a number (an
// infinite scale makes 0 * infinity) gives 0 instead of an undefined
// conversion.
inline std::uint8_t toByte(float value) {
    // A comparison with NaN is false, so NaN takes the 0 branch here. Writing the test the other
    // way round would let it through to the cast.
    value = value > 0.0f ? value : 0.0f;
    value = value < 255.0f ? value : 255.0f;
    // The cast drops the fraction: a slope of 0 arrives as 127.5 and is stored as 127, not 128.
    return static_cast<std::uint8_t>(value);
}

constexpr std::uint8_t OPAQUE = 255;

// One pixel from its two Sobel sums: dx = left column - right column,
// dy = row below - row above.
inline void storeNormal(std::uint8_t* out, int dx, int dy, float scale) {
    // The product is formed as (scale * sum) * INVERSE_255, and the vector versions keep that
    // grouping because regrouping rounds differently. With scale 1, dx 255 and dy 0, x is about 1
    // and n about 0.7071, so the pixel becomes 217, 127, 217.
    float x = scale * static_cast<float>(dx) * INVERSE_255;
    float y = scale * static_cast<float>(dy) * INVERSE_255;
    // The added 1 keeps the root at 1 or more, so there is no division by zero. If a finite but
    // huge x overflows when squared, n becomes 0 and the pixel ends as 127, 127, 127.
    float n = 1.0f / std::sqrt(x * x + y * y + 1.0f);
    out[0] = toByte((x * n + 1.0f) * 0.5f * 255.0f);
    out[1] = toByte((y * n + 1.0f) * 0.5f * 255.0f);
    out[2] = toByte((n + 1.0f) * 0.5f * 255.0f);
}

// Both the plain kernel and the tail of the vector kernels. `from` counts from the start of the
// row, so callers pass unshifted pointers, and from == count writes nothing.
void storePlain(std::uint8_t* out, const NormalSum* dx, const NormalSum* dy, int from, int count, float scale,
                int channels) {
    for (int i = from; i < count; ++i) {
        std::uint8_t* pixel = out + channels * i;
        storeNormal(pixel, dx[i], dy[i], scale);
        if (channels == 4) pixel[3] = OPAQUE;
    }
}

#if EMBM_HAS_SSE2
// Reads exactly eight bytes, so nothing beyond the fourth sum has to exist.
inline __m128i loadFourSums(const NormalSum* sums) {
    return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(sums));
}

inline __m128 sumsAsFloats(__m128i sums16) {
    // SSE2 has no sign-extending widening instruction. Each sum is doubled into both halves of a
    // 32-bit lane and shifted down arithmetically: -3 is 0xFFFD, becomes 0xFFFDFFFD, and the shift
    // leaves 0xFFFFFFFD, again -3.
    return _mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpacklo_epi16(sums16, sums16), 16));
}

// Four pixels as lanes of 0x00BBGGRR: storeNormal on four lanes. Max and min
// with these operand orders turn NaN into 0 as toByte does.
inline __m128i fourNormals(const NormalSum* dx, const NormalSum* dy, float scale) {
    __m128i dx16 = loadFourSums(dx);
    __m128i dy16 = loadFourSums(dy);
    const __m128 scales = _mm_set1_ps(scale);
    const __m128 inverse = _mm_set1_ps(INVERSE_255);
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128 half = _mm_set1_ps(0.5f);
    const __m128 full = _mm_set1_ps(255.0f);
    const __m128 zero = _mm_setzero_ps();
    __m128 x4 = _mm_mul_ps(_mm_mul_ps(scales, sumsAsFloats(dx16)), inverse);
    __m128 y4 = _mm_mul_ps(_mm_mul_ps(scales, sumsAsFloats(dy16)), inverse);
    // The additions are grouped as in storeNormal, (x x + y y) + 1. The approximate reciprocal
    // square root instruction would be quicker but would not give the same bytes.
    __m128 n = _mm_div_ps(one, _mm_sqrt_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(x4, x4), _mm_mul_ps(y4, y4)), one)));
    __m128 red = _mm_mul_ps(_mm_mul_ps(_mm_add_ps(_mm_mul_ps(x4, n), one), half), full);
    __m128 green = _mm_mul_ps(_mm_mul_ps(_mm_add_ps(_mm_mul_ps(y4, n), one), half), full);
    __m128 blue = _mm_mul_ps(_mm_mul_ps(_mm_add_ps(n, one), half), full);
    __m128i r = _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(red, zero), full));
    __m128i g = _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(green, zero), full));
    __m128i b = _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(blue, zero), full));
    // Each channel is already within 0..255, so the shifted values cannot overlap. On these
    // little-endian processors the lowest byte, red, comes first in memory.
    return _mm_or_si128(r, _mm_or_si128(_mm_slli_epi32(g, 8), _mm_slli_epi32(b, 16)));
}

// Three bytes per pixel from `count` lanes of 0x00BBGGRR: each four-byte
// store's top byte is overwritten by the next pixel; the last stores three.
inline void storePacked(std::uint8_t* out, const std::uint32_t* packed, int count) {
    // Pixel 0 writes bytes 0 to 3 and pixel 1 starts at byte 3, so the stores must run in
    // ascending order.
    for (int i = 0; i + 1 < count; ++i) std::memcpy(out + 3 * i, &packed[i], 4);
    // Needs a count of at least 1. The last pixel is written byte by byte because a fourth byte
    // would land behind the block, on a neighbouring pixel or past the end of the picture.
    std::uint32_t last = packed[count - 1];
    out[3 * count - 3] = static_cast<std::uint8_t>(last);
    out[3 * count - 2] = static_cast<std::uint8_t>(last >> 8);
    out[3 * count - 1] = static_cast<std::uint8_t>(last >> 16);
}

void storeSse2(std::uint8_t* out, const NormalSum* dx, const NormalSum* dy, int count, float scale, int channels) {
    int i = 0;
    // Eight pixels per step: two independent chains of square root and
    // division keep the processor busy.
    if (channels == 4) {
        // The top byte of a lane is the fourth in memory, and fourNormals leaves it zero, so an OR
        // is enough to set alpha.
        const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
        for (; i + 8 <= count; i += 8) {
            __m128i low = _mm_or_si128(fourNormals(dx + i, dy + i, scale), alpha);
            __m128i high = _mm_or_si128(fourNormals(dx + i + 4, dy + i + 4, scale), alpha);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * i), low);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * i + 16), high);
        }
    } else {
        for (; i + 8 <= count; i += 8) {
            // _mm_store_si128 requires 16-byte alignment, which a plain array of 32-bit values
            // does not promise.
            alignas(16) std::uint32_t packed[8];
            _mm_store_si128(reinterpret_cast<__m128i*>(packed), fourNormals(dx + i, dy + i, scale));
            _mm_store_si128(reinterpret_cast<__m128i*>(packed + 4), fourNormals(dx + i + 4, dy + i + 4, scale));
            storePacked(out + 3 * i, packed, 8);
        }
    }
    // Up to seven pixels remain. For a count of 21 the loop stops at i = 16 and five pixels are
    // done here.
    storePlain(out, dx, dy, i, count, scale, channels);
}
#endif

#if EMBM_HAS_AVX2
EMBM_AVX2 inline __m256 eightSumsAsFloats(__m128i sums16) {
    return _mm256_cvtepi32_ps(_mm256_cvtepi16_epi32(sums16));
}

EMBM_AVX2 inline __m128i loadEightSums(const NormalSum* sums) {
    // Reads sixteen bytes, so eight sums must exist from this address on; callers ensure it by
    // stepping only while i + 8 <= count.
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(sums));
}

// The slopes of eight pixels before normalisation. lengthSquared is kept apart from its root so
// that the caller decides how n is made from it.
struct EightSlopes {
    __m256 x, y, lengthSquared;  // lengthSquared = x x + y y + 1
};

EMBM_AVX2 inline EightSlopes eightSlopes(__m128i dx16, __m128i dy16, float scale) {
    const __m256 scales = _mm256_set1_ps(scale);
    const __m256 inverse = _mm256_set1_ps(INVERSE_255);
    EightSlopes s;
    s.x = _mm256_mul_ps(_mm256_mul_ps(scales, eightSumsAsFloats(dx16)), inverse);
    s.y = _mm256_mul_ps(_mm256_mul_ps(scales, eightSumsAsFloats(dy16)), inverse);
    s.lengthSquared = _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(s.x, s.x), _mm256_mul_ps(s.y, s.y)), _mm256_set1_ps(1.0f));
    return s;
}

struct EightValues {
    __m256 red, green, blue;  // before truncation
};

// Takes n from outside and only maps the components from -1..1 to 0..255. The vertical component
// of the unnormalised normal is 1, so n itself is the blue value.
EMBM_AVX2 inline EightValues eightValues(const EightSlopes& s, __m256 n) {
    const __m256 one = _mm256_set1_ps(1.0f);
    const __m256 half = _mm256_set1_ps(0.5f);
    const __m256 full = _mm256_set1_ps(255.0f);
    EightValues v;
    v.red = _mm256_mul_ps(_mm256_mul_ps(_mm256_add_ps(_mm256_mul_ps(s.x, n), one), half), full);
    v.green = _mm256_mul_ps(_mm256_mul_ps(_mm256_add_ps(_mm256_mul_ps(s.y, n), one), half), full);
    v.blue = _mm256_mul_ps(_mm256_mul_ps(_mm256_add_ps(n, one), half), full);
    return v;
}

// Eight pixels as lanes of 0x00BBGGRR. Max and min with these operand
// orders turn NaN into 0 as toByte does.
EMBM_AVX2 inline __m256i eightPixels(const EightValues& v) {
    const __m256 full = _mm256_set1_ps(255.0f);
    const __m256 zero = _mm256_setzero_ps();
    __m256i r = _mm256_cvttps_epi32(_mm256_min_ps(_mm256_max_ps(v.red, zero), full));
    __m256i g = _mm256_cvttps_epi32(_mm256_min_ps(_mm256_max_ps(v.green, zero), full));
    __m256i b = _mm256_cvttps_epi32(_mm256_min_ps(_mm256_max_ps(v.blue, zero), full));
    return _mm256_or_si256(r, _mm256_or_si256(_mm256_slli_epi32(g, 8), _mm256_slli_epi32(b, 16)));
}

// The normalisation: square root, then division, each rounded once.
EMBM_AVX2 inline __m256i eightExactNormals(const EightSlopes& s) {
    __m256 n = _mm256_div_ps(_mm256_set1_ps(1.0f), _mm256_sqrt_ps(s.lengthSquared));
    return eightPixels(eightValues(s, n));
}

// Eight pixels as lanes of 0x00BBGGRR: storeNormal on eight lanes.
EMBM_AVX2 inline __m256i eightNormals(const NormalSum* dx, const NormalSum* dy, float scale) {
    return eightExactNormals(eightSlopes(loadEightSums(dx), loadEightSums(dy), scale));
}

// Eight pixels straight from the padded row sums (see sobelSums), without
// the Sobel sums going through memory.
EMBM_AVX2 inline __m256i eightNormalsFromRowSums(const NormalSum* columnSums, const NormalSum* rowDifferences,
                                                 float scale) {
    // Because of the padding, entry i belongs to column i - 1 and entry i + 2 to column i + 1.
    // Eight pixels therefore read ten entries, i to i + 9, of each array.
    __m128i dx = _mm_sub_epi16(loadEightSums(columnSums), loadEightSums(columnSums + 2));
    // The centre column has weight 2, made by adding it to itself. The totals stay within 1020
    // either way, so 16-bit lanes do not wrap.
    __m128i middle = loadEightSums(rowDifferences + 1);
    __m128i dy = _mm_add_epi16(_mm_add_epi16(loadEightSums(rowDifferences), loadEightSums(rowDifferences + 2)),
                               _mm_add_epi16(middle, middle));
    return eightExactNormals(eightSlopes(dx, dy, scale));
}

EMBM_AVX2 void storeAvx2(std::uint8_t* out, const NormalSum* dx, const NormalSum* dy, int count, float scale,
                         int channels) {
    int i = 0;
    if (channels == 4) {
        // Four-byte pixels already have the layout of the lanes and need no shuffling, only the
        // alpha bits.
        const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
        for (; i + 8 <= count; i += 8)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 4 * i),
                                _mm256_or_si256(eightNormals(dx + i, dy + i, scale), alpha));
    } else {
        // Within each 128-bit half: the 3 colour bytes of its four pixels first.
        const __m256i squeeze = _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1,  //
                                                 0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
        for (; i + 8 <= count; i += 8) {
            // The shuffle cannot move bytes between the two 128-bit halves, so each half ends up
            // with twelve colour bytes followed by four zero bytes.
            __m256i bytes = _mm256_shuffle_epi8(eightNormals(dx + i, dy + i, scale), squeeze);
            std::uint8_t* pixel = out + 3 * i;
            // The first half's four spare bytes are overwritten by the second half.
            _mm_storeu_si128(reinterpret_cast<__m128i*>(pixel), _mm256_castsi256_si128(bytes));
            // The upper half belongs at byte 12. It is stored as eight bytes and then four, so the
            // step writes exactly 24 bytes and never touches the ninth pixel.
            __m128i upper = _mm256_extracti128_si256(bytes, 1);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(pixel + 12), upper);
            std::uint32_t tail = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(upper, 8)));
            std::memcpy(pixel + 20, &tail, 4);
        }
    }
    storePlain(out, dx, dy, i, count, scale, channels);
}

// Does whole blocks of four-byte pixels without dx and dy. Three-byte pixels skip that loop and go
// through the scratch arrays from i = 0.
EMBM_AVX2 void rowSumsToNormalsAvx2(const NormalSum* columnSums, const NormalSum* rowDifferences, int count,
                                    float scale, std::uint8_t* out, int channels, NormalSum* dx, NormalSum* dy) {
    int i = 0;
    if (channels == 4) {
        const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
        for (; i + 8 <= count; i += 8)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 4 * i),
                                _mm256_or_si256(eightNormalsFromRowSums(columnSums + i, rowDifferences + i, scale), alpha));
    }
    // When the width is a multiple of eight the four-byte row is finished here and the scratch
    // arrays stay unwritten, so callers must not rely on their contents afterwards.
    if (i == count) return;
    // Shifting the inputs by i as well keeps the offset of the padding: entry i is still the left
    // neighbour of pixel i. After the four-byte loop fewer than eight pixels are left, which
    // storeAvx2 passes on to storePlain.
    sobelSums(columnSums + i, rowDifferences + i, count - i, dx + i, dy + i);
    storeAvx2(out + channels * i, dx + i, dy + i, count - i, scale, channels);
}

EMBM_AVX2 inline __m256i sixteenHeights(const std::uint8_t* bytes) {
    // Heights are unsigned, so they are widened with zeros; sign extension would turn 200 into
    // -56.
    return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes)));
}

// Sixteen columns per step of a one-channel height map; returns how many
// columns it did.
EMBM_AVX2 int fillGreyRowSumsAvx2(const std::uint8_t* below, const std::uint8_t* here, const std::uint8_t* above,
                                  int width, NormalSum* columnSums, NormalSum* rowDifferences) {
    int x = 0;
    for (; x + 16 <= width; x += 16) {
        __m256i b = sixteenHeights(below + x);
        __m256i h = sixteenHeights(here + x);
        __m256i a = sixteenHeights(above + x);
        // Results start at entry x + 1, leaving entry 0 free for the wrapped column that
        // fillRowSums adds at the end.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(columnSums + x + 1),
                            _mm256_add_epi16(_mm256_add_epi16(b, a), _mm256_add_epi16(h, h)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(rowDifferences + x + 1), _mm256_sub_epi16(b, a));
    }
    return x;
}
#endif

}  // namespace

// SSE2 is settled when the code is compiled, while AVX2 also depends on the processor and is asked
// for at run time. The functions that take a kernel do not repeat this test, so their callers must
// choose one that is available.
bool kernelAvailable(NormalMapKernel kernel) {
    switch (kernel) {
    case NormalMapKernel::Plain:
        return true;
    case NormalMapKernel::Sse2:
#if EMBM_HAS_SSE2
        return true;
#else
        return false;
#endif
    case NormalMapKernel::Avx2:
#if EMBM_HAS_AVX2
        return __builtin_cpu_supports("avx2");
#else
        return false;
#endif
    }
    return false;
}

NormalMapKernel fastestKernel() {
    // The static is initialised on the first call, even when threads race for it, so the processor
    // is asked once and later calls are cheap enough for every row.
    static const NormalMapKernel fastest = kernelAvailable(NormalMapKernel::Avx2)   ? NormalMapKernel::Avx2
                                           : kernelAvailable(NormalMapKernel::Sse2) ? NormalMapKernel::Sse2
                                                                                   : NormalMapKernel::Plain;
    return fastest;
}

// Both output arrays need width + 2 entries. The three rows are only read and may be the same row,
// as happens with clamping at the edge of the picture.
void fillRowSums(const std::uint8_t* below, const std::uint8_t* here, const std::uint8_t* above, int width,
                 int stride, NormalSum* columnSums, NormalSum* rowDifferences) {
    int x = 0;
#if EMBM_HAS_AVX2
    // The choice here follows the processor, not the kernel a caller picked for the last stage.
    // That cannot change the picture, since these sums are exact integers.
    if (stride == 1 && fastestKernel() == NormalMapKernel::Avx2)
        x = fillGreyRowSumsAvx2(below, here, above, width, columnSums, rowDifferences);
#endif
#if EMBM_HAS_SSE2
    // Continues from the x the AVX2 loop left. Of 30 columns, AVX2 takes 16, this loop 8 and the
    // plain loop the last 6; without AVX2 this loop starts at 0.
    if (stride == 1) {
        const __m128i zero = _mm_setzero_si128();
        for (; x + 8 <= width; x += 8) {
            __m128i b = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(below + x)), zero);
            __m128i h = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(here + x)), zero);
            __m128i a = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(above + x)), zero);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(columnSums + x + 1),
                             _mm_add_epi16(_mm_add_epi16(b, a), _mm_add_epi16(h, h)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(rowDifferences + x + 1), _mm_sub_epi16(b, a));
        }
    }
#endif
    for (; x < width; ++x) {
        int b = below[x * stride];
        int h = here[x * stride];
        int a = above[x * stride];
        columnSums[x + 1] = static_cast<NormalSum>(b + 2 * h + a);
        rowDifferences[x + 1] = static_cast<NormalSum>(b - a);
    }
    // The wrap has to come after the loops, because it copies finished entries. With width 4,
    // entry 0 takes column 3 from entry 4 and entry 5 takes column 0 from entry 1. With width 1
    // both neighbours are the column itself, which makes dx 0.
    columnSums[0] = columnSums[width];
    columnSums[width + 1] = columnSums[1];
    rowDifferences[0] = rowDifferences[width];
    rowDifferences[width + 1] = rowDifferences[1];
}

void sobelSums(const NormalSum* columnSums, const NormalSum* rowDifferences, int width, NormalSum* dx,
               NormalSum* dy) {
    int x = 0;
#if EMBM_HAS_SSE2
    // The furthest load covers entries x + 2 to x + 9, and x + 8 <= width keeps that within the
    // last padded entry, width + 1.
    for (; x + 8 <= width; x += 8) {
        auto load = [](const NormalSum* sums) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(sums)); };
        __m128i middle = load(rowDifferences + x + 1);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dx + x), _mm_sub_epi16(load(columnSums + x), load(columnSums + x + 2)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dy + x),
                         _mm_add_epi16(_mm_add_epi16(load(rowDifferences + x), load(rowDifferences + x + 2)),
                                       _mm_add_epi16(middle, middle)));
    }
#endif
    for (; x < width; ++x) {
        // Three columns of constant height 10, 20, 30 have sums 40, 80, 120, padded to 120, 40,
        // 80, 120, 40. Then dx[0] is 120 - 80 = 40 through the wrap, and dx[1] is 40 - 120 = -80.
        dx[x] = static_cast<NormalSum>(columnSums[x] - columnSums[x + 2]);
        dy[x] = static_cast<NormalSum>(rowDifferences[x] + 2 * rowDifferences[x + 1] + rowDifferences[x + 2]);
    }
}

void normalsFromRowSums(NormalMapKernel kernel, const NormalSum* columnSums, const NormalSum* rowDifferences,
                        int count, float scale, std::uint8_t* out, int channels, NormalSum* dx, NormalSum* dy) {
#if EMBM_HAS_AVX2
    if (kernel == NormalMapKernel::Avx2) {
        // The channel count is settled before the call because the AVX2 code uses it as a pixel
        // stride when it moves `out` forward.
        rowSumsToNormalsAvx2(columnSums, rowDifferences, count, scale, out, channels == 4 ? 4 : 3, dx, dy);
        return;
    }
#endif
    sobelSums(columnSums, rowDifferences, count, dx, dy);
    normalsFromSums(kernel, dx, dy, count, scale, out, channels);
}

void normalsFromSums(NormalMapKernel kernel, const NormalSum* dx, const NormalSum* dy, int count, float scale,
                     std::uint8_t* out, int channels) {
    // Anything but 4 means 3, so the stride and the alpha test in the store functions always
    // agree.
    if (channels != 4) channels = 3;
    switch (kernel) {
#if EMBM_HAS_AVX2
    case NormalMapKernel::Avx2:
        storeAvx2(out, dx, dy, count, scale, channels);
        return;
#endif
#if EMBM_HAS_SSE2
    case NormalMapKernel::Sse2:
        storeSse2(out, dx, dy, count, scale, channels);
        return;
#endif
    // Also catches a kernel that this build does not contain, whose case is compiled out above;
    // the row is then done in plain code.
    default:
        storePlain(out, dx, dy, 0, count, scale, channels);
        return;
    }
}
