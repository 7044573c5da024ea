/*
 * Turns code characters into bytes: every group of four characters, each worth six bits (blank to
 * underscore, with the backquote as zero), gives three bytes, and a full line of fifteen groups
 * gives 45. A scalar path looks up pairs in a 65536-entry table, while the SSSE3, AVX2 and AVX-512
 * paths check ranges and combine values with multiply-adds. DecodeGroups and DecodeFullLines each
 * pick the fastest path the processor supports on their first call and keep it.
 */
#include "groupdecoder.h"

#include "processorfeatures.h"

#include <initializer_list>

#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {
// The 12 bits of every pair of code characters (first character + 256 * second), or the
// invalid mark. Blank to underscore carry 0 to 63; the backquote stands for 0 like the blank.
struct PairTable {
    // Lies above every 12-bit value, so it survives OR-ing looked-up values, and one test at the
    // end finds any invalid pair.
    static constexpr unsigned invalid = 0x8000;
    PairTable() {
        auto value = [](unsigned c) -> int {
            // For example '!' (0x21) is 1, '_' (0x5F) is 63, and 'a' is -1, which marks the pair
            // invalid.
            return c == '`' ? 0 : c >= 0x20 && c <= 0x5F ? int(c - 0x20) : -1;
        };
        for (unsigned first = 0; first < 256; ++first)
            for (unsigned second = 0; second < 256; ++second) {
                const int a = value(first), b = value(second);
                // The index matches the scalar loop's c[0] | c[1] << 8: the pair '!' then '"' has
                // index 0x2221 and value 1 << 6 | 2 = 66.
                values[first | second << 8] =
                    static_cast<std::uint16_t>(a < 0 || b < 0 ? invalid : unsigned(a) << 6 | unsigned(b));
            }
    }
    std::uint16_t values[65536];
};

// Made when first used: a processor with SSSE3 never needs it, and every process would pay for it
// at its start.
const PairTable& Pairs() {
    // A function-local static, built once on first call, with an initialization that C++ makes
    // thread-safe.
    static const PairTable table;
    return table;
}

bool DecodeGroupsScalar(const unsigned char* c, std::size_t groups, unsigned char* out) {
    const PairTable& pairTable = Pairs();
    unsigned invalid = 0;
    for (std::size_t g = 0; g < groups; ++g, c += 4, out += 3) {
        const unsigned high = pairTable.values[c[0] | c[1] << 8];
        const unsigned low = pairTable.values[c[2] | c[3] << 8];
        invalid |= high | low;
        // The group's 24 bits, shifted up a byte and byte-swapped, go out most significant byte
        // first. The memcpy's fourth byte is zero and the next group overwrites it, so after the
        // last group it lands one byte past the 3 * groups output bytes.
        const std::uint32_t bigEndian = __builtin_bswap32((high << 12 | (low & 0xFFF)) << 8);
        std::memcpy(out, &bigEndian, 4);
    }
    // Every group is decoded even after an invalid one; the result only says whether any was
    // invalid.
    return !(invalid & PairTable::invalid);
}

#if defined(__x86_64__)
// Sixteen characters (four groups) per step: range check, 6-bit values, then the four values of
// each group packed into 24 bits and the bytes put in order.
__attribute__((target("ssse3"))) bool DecodeGroupsSsse3(const unsigned char* c, std::size_t groups,
                                                        unsigned char* out) {
    // SSE has no unsigned byte compare, so v lies in 0x20 to 0x60 when max(v, low) and min(v,
    // high) both equal v.
    const __m128i low = _mm_set1_epi8(0x20), high = _mm_set1_epi8(0x60), bias = _mm_set1_epi8(0x20);
    const __m128i six = _mm_set1_epi8(0x3F);
    const __m128i pairWeights = _mm_set1_epi32(0x01400140);
    const __m128i groupWeights = _mm_set1_epi32(0x00011000);
    const __m128i order = _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
    std::size_t chars = groups * 4;
    for (std::size_t at = 0; at < chars; at += 16, out += 12) {
        // Each step loads 16 bytes, also when fewer characters remain: with 15 groups the last
        // step reads 4 bytes past the 60 characters.
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + at));
        const __m128i inRange =
            _mm_and_si128(_mm_cmpeq_epi8(_mm_max_epu8(v, low), v), _mm_cmpeq_epi8(_mm_min_epu8(v, high), v));
        int mask = _mm_movemask_epi8(inRange);
        // With one group left, chars - at is 4 and the mask gains 0xFFF0.
        if (chars - at < 16)
            mask |= ~((1 << (chars - at)) - 1) & 0xFFFF; // characters past the groups do not count
        if (mask != 0xFFFF)
            return false;
        // The backquote 0x60 becomes 0x40 and, masked to six bits, 0.
        const __m128i values = _mm_and_si128(_mm_sub_epi8(v, bias), six);
        // Each 16-bit result is the first character's value times 64 plus the second's. madd then
        // gives each 32-bit lane the first pair times 4096 plus the second: the group's 24 bits,
        // as in the scalar path.
        const __m128i pairs = _mm_maddubs_epi16(values, pairWeights);
        const __m128i words = _mm_madd_epi16(pairs, groupWeights);
        // Sixteen bytes are stored for twelve of output, and the next step overwrites the rest, so
        // the last step writes up to 13 bytes past the groups' output.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(words, order));
    }
    return true;
}

// Thirty-two characters (eight groups) per step, as above in each 128-bit half, then the two
// halves' twelve bytes moved together.
__attribute__((target("avx2"))) bool DecodeGroupsAvx2(const unsigned char* c, std::size_t groups,
                                                      unsigned char* out) {
    const __m256i low = _mm256_set1_epi8(0x20), high = _mm256_set1_epi8(0x60);
    const __m256i six = _mm256_set1_epi8(0x3F);
    const __m256i pairWeights = _mm256_set1_epi32(0x01400140);
    const __m256i groupWeights = _mm256_set1_epi32(0x00011000);
    const __m256i order = _mm256_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1, //
                                           2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
    // The byte shuffle stays within each 128-bit half, so this moves the high half's dwords 4 to 6
    // right after the low half's 0 to 2.
    const __m256i together = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 3, 7);
    std::size_t chars = groups * 4;
    for (std::size_t at = 0; at < chars; at += 32, out += 24) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(c + at));
        const __m256i inRange = _mm256_and_si256(_mm256_cmpeq_epi8(_mm256_max_epu8(v, low), v),
                                                 _mm256_cmpeq_epi8(_mm256_min_epu8(v, high), v));
        std::uint32_t mask = static_cast<std::uint32_t>(_mm256_movemask_epi8(inRange));
        if (chars - at < 32)
            mask |= ~((std::uint32_t(1) << (chars - at)) - 1); // characters past the groups do not count
        if (mask != 0xFFFFFFFFu)
            return false;
        const __m256i values = _mm256_and_si256(_mm256_sub_epi8(v, low), six);
        const __m256i words = _mm256_madd_epi16(_mm256_maddubs_epi16(values, pairWeights), groupWeights);
        const __m256i bytes = _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(words, order), together);
        // 32 bytes are stored for 24 of output, as in the SSSE3 path.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), bytes);
    }
    return true;
}

// The fifteen groups of a full line in one step: the characters checked and turned into 6-bit
// values, as above, and the three bytes of every group gathered by a byte permutation.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) std::size_t
DecodeLinesAvx512(const char* const* lines, std::size_t count, unsigned char* out) {
    constexpr __mmask64 lineMask = (__mmask64(1) << 60) - 1, bytesMask = (__mmask64(1) << 45) - 1;
    const __m512i blank = _mm512_set1_epi8(0x20), backquote = _mm512_set1_epi8(0x40);
    const __m512i six = _mm512_set1_epi8(0x3F);
    const __m512i pairWeights = _mm512_set1_epi32(0x01400140);
    const __m512i groupWeights = _mm512_set1_epi32(0x00011000);
    // Bytes 2, 1, 0 of every 32-bit lane, lane after lane.
    alignas(64) static constexpr unsigned char orderBytes[64] = {
        2,  1,  0,  6,  5,  4,  10, 9,  8,  14, 13, 12, 18, 17, 16, 22, 21, 20, 26, 25, 24, 30,
        29, 28, 34, 33, 32, 38, 37, 36, 42, 41, 40, 46, 45, 44, 50, 49, 48, 54, 53, 52, 58, 57,
        56, 62, 61, 60, 0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0};
    const __m512i order = _mm512_load_si512(orderBytes);
    for (std::size_t i = 0; i < count; ++i, out += 45) {
        // Blank to backquote are 0 to 64 above the blank; the backquote's 64 counts as 0.
        const __m512i values = _mm512_sub_epi8(_mm512_maskz_loadu_epi8(lineMask, lines[i]), blank);
        // A character below the blank wraps to a large value and fails this compare; bytes outside
        // lineMask are neither loaded nor compared. On failure, lines before i are complete and
        // line i is left unwritten.
        if (_mm512_mask_cmple_epu8_mask(lineMask, values, backquote) != lineMask)
            return i;
        const __m512i pairs = _mm512_maddubs_epi16(_mm512_and_si512(values, six), pairWeights);
        const __m512i words = _mm512_madd_epi16(pairs, groupWeights);
        // All 64 bytes are stored, the last 19 zero, so the buffer needs 19 bytes past the last
        // line's 45; the next line overwrites them.
        _mm512_storeu_si512(out, _mm512_maskz_permutexvar_epi8(bytesMask, order, words));
    }
    return count;
}

__attribute__((target("ssse3"))) std::size_t DecodeLinesSsse3(const char* const* lines, std::size_t count,
                                                              unsigned char* out) {
    // On failure line i may be partly written, since its earlier steps were stored before the
    // failing one.
    for (std::size_t i = 0; i < count; ++i, out += 45)
        if (!DecodeGroupsSsse3(reinterpret_cast<const unsigned char*>(lines[i]), 15, out))
            return i;
    return count;
}

__attribute__((target("avx2"))) std::size_t DecodeLinesAvx2(const char* const* lines, std::size_t count,
                                                            unsigned char* out) {
    for (std::size_t i = 0; i < count; ++i, out += 45)
        if (!DecodeGroupsAvx2(reinterpret_cast<const unsigned char*>(lines[i]), 15, out))
            return i;
    return count;
}
#endif
} // namespace

std::size_t GroupDecoders::LinesScalar(const char* const* lines, std::size_t count, unsigned char* out) {
    // The scalar path writes all of line i before its check fails, with the invalid pairs' bytes
    // meaningless.
    for (std::size_t i = 0; i < count; ++i, out += 45)
        if (!DecodeGroupsScalar(reinterpret_cast<const unsigned char*>(lines[i]), 15, out))
            return i;
    return count;
}

GroupDecoders::LinesFunction GroupDecoders::LinesSsse3() {
#if defined(__x86_64__)
    // Null when the processor lacks SSSE3, and always null off x86-64.
    if (ProcessorFeatures::Ssse3())
        return &DecodeLinesSsse3;
#endif
    return nullptr;
}

GroupDecoders::LinesFunction GroupDecoders::LinesAvx2() {
#if defined(__x86_64__)
    if (ProcessorFeatures::Avx2())
        return &DecodeLinesAvx2;
#endif
    return nullptr;
}

GroupDecoders::LinesFunction GroupDecoders::LinesAvx512() {
#if defined(__x86_64__)
    if (ProcessorFeatures::Avx512Vbmi())
        return &DecodeLinesAvx512;
#endif
    return nullptr;
}

std::size_t DecodeFullLines(const char* const* lines, std::size_t count, unsigned char* out) {
    // The best way this processor has, chosen once.
    static const GroupDecoders::LinesFunction best = [] {
        for (GroupDecoders::LinesFunction f :
             {GroupDecoders::LinesAvx512(), GroupDecoders::LinesAvx2(), GroupDecoders::LinesSsse3()})
            if (f)
                return f;
        return &GroupDecoders::LinesScalar;
    }();
    return best(lines, count, out);
}

bool GroupDecoders::Scalar(const char* chars, std::size_t groups, unsigned char* out) {
    return DecodeGroupsScalar(reinterpret_cast<const unsigned char*>(chars), groups, out);
}

GroupDecoders::Function GroupDecoders::Ssse3() {
#if defined(__x86_64__)
    if (ProcessorFeatures::Ssse3())
        return [](const char* chars, std::size_t groups, unsigned char* out) {
            return DecodeGroupsSsse3(reinterpret_cast<const unsigned char*>(chars), groups, out);
        };
#endif
    return nullptr;
}

GroupDecoders::Function GroupDecoders::Avx2() {
#if defined(__x86_64__)
    if (ProcessorFeatures::Avx2())
        return [](const char* chars, std::size_t groups, unsigned char* out) {
            return DecodeGroupsAvx2(reinterpret_cast<const unsigned char*>(chars), groups, out);
        };
#endif
    return nullptr;
}

bool DecodeGroups(const char* chars, std::size_t groups, unsigned char* out) {
    // The best way this processor has, chosen once.
    static const GroupDecoders::Function best = [] {
        if (GroupDecoders::Function f = GroupDecoders::Avx2())
            return f;
        if (GroupDecoders::Function f = GroupDecoders::Ssse3())
            return f;
        return &GroupDecoders::Scalar;
    }();
    return best(chars, groups, out);
}
