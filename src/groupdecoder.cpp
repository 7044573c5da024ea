#include "groupdecoder.h"

#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {
// The 12 bits of every pair of code characters (first character + 256 * second), or the
// invalid mark. Blank to underscore carry 0 to 63; the backquote stands for 0 like the blank.
struct PairTable {
    static constexpr unsigned invalid = 0x8000;
    PairTable() {
        auto value = [](unsigned c) -> int { return c == '`' ? 0 : c >= 0x20 && c <= 0x5F ? int(c - 0x20) : -1; };
        for (unsigned first = 0; first < 256; ++first)
            for (unsigned second = 0; second < 256; ++second) {
                const int a = value(first), b = value(second);
                values[first | second << 8] =
                    static_cast<std::uint16_t>(a < 0 || b < 0 ? invalid : unsigned(a) << 6 | unsigned(b));
            }
    }
    std::uint16_t values[65536];
};
const PairTable pairTable;

bool DecodeGroupsScalar(const unsigned char* c, std::size_t groups, unsigned char* out) {
    unsigned invalid = 0;
    for (std::size_t g = 0; g < groups; ++g, c += 4, out += 3) {
        const unsigned high = pairTable.values[c[0] | c[1] << 8];
        const unsigned low = pairTable.values[c[2] | c[3] << 8];
        invalid |= high | low;
        const std::uint32_t bigEndian = __builtin_bswap32((high << 12 | (low & 0xFFF)) << 8);
        std::memcpy(out, &bigEndian, 4);
    }
    return !(invalid & PairTable::invalid);
}

#if defined(__x86_64__)
// Sixteen characters (four groups) per step: range check, 6-bit values, then the four values of
// each group packed into 24 bits and the bytes put in order.
__attribute__((target("ssse3"))) bool DecodeGroupsSsse3(const unsigned char* c, std::size_t groups,
                                                         unsigned char* out) {
    const __m128i low = _mm_set1_epi8(0x20), high = _mm_set1_epi8(0x60), bias = _mm_set1_epi8(0x20);
    const __m128i six = _mm_set1_epi8(0x3F);
    const __m128i pairWeights = _mm_set1_epi32(0x01400140);
    const __m128i groupWeights = _mm_set1_epi32(0x00011000);
    const __m128i order = _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
    std::size_t chars = groups * 4;
    for (std::size_t at = 0; at < chars; at += 16, out += 12) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + at));
        const __m128i inRange = _mm_and_si128(_mm_cmpeq_epi8(_mm_max_epu8(v, low), v),
                                              _mm_cmpeq_epi8(_mm_min_epu8(v, high), v));
        int mask = _mm_movemask_epi8(inRange);
        if (chars - at < 16)
            mask |= ~((1 << (chars - at)) - 1) & 0xFFFF; // characters past the groups do not count
        if (mask != 0xFFFF)
            return false;
        const __m128i values = _mm_and_si128(_mm_sub_epi8(v, bias), six);
        const __m128i pairs = _mm_maddubs_epi16(values, pairWeights);
        const __m128i words = _mm_madd_epi16(pairs, groupWeights);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(words, order));
    }
    return true;
}

bool HasSsse3() {
    static const bool has = __builtin_cpu_supports("ssse3");
    return has;
}
#endif
} // namespace

bool DecodeGroups(const char* chars, std::size_t groups, unsigned char* out) {
    const auto* c = reinterpret_cast<const unsigned char*>(chars);
#if defined(__x86_64__)
    if (HasSsse3())
        return DecodeGroupsSsse3(c, groups, out);
#endif
    return DecodeGroupsScalar(c, groups, out);
}
