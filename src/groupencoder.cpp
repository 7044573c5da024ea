#include "groupencoder.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {
void EncodeGroupsScalar(const unsigned char* b, std::size_t groups, char* out) {
    for (std::size_t g = 0; g < groups; ++g, b += 3, out += 4)
        EncodeGroup(b, out);
}

#if defined(__x86_64__)
// Twelve bytes (four groups) per step: each group's bytes spread over a 32-bit lane, the four
// 6-bit fields cut out with multiplies, then moved into the printable range.
__attribute__((target("ssse3"))) void EncodeGroupsSsse3(const unsigned char* b, std::size_t groups,
                                                        char* out) {
    const __m128i spread = _mm_setr_epi8(1, 0, 2, 1, 4, 3, 5, 4, 7, 6, 8, 7, 10, 9, 11, 10);
    const __m128i maskA = _mm_set1_epi32(0x0FC0FC00), mulA = _mm_set1_epi32(0x04000040);
    const __m128i maskB = _mm_set1_epi32(0x003F03F0), mulB = _mm_set1_epi32(0x01000010);
    const __m128i offset = _mm_set1_epi8(0x20);
    for (std::size_t g = 0; g < groups; g += 4, b += 12, out += 16) {
        const __m128i in = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b)), spread);
        const __m128i high = _mm_mulhi_epu16(_mm_and_si128(in, maskA), mulA);
        const __m128i low = _mm_mullo_epi16(_mm_and_si128(in, maskB), mulB);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_add_epi8(_mm_or_si128(high, low), offset));
    }
}

bool HasSsse3() {
    static const bool has = __builtin_cpu_supports("ssse3");
    return has;
}
#endif
} // namespace

void EncodeGroups(const unsigned char* bytes, std::size_t groups, char* out) {
#if defined(__x86_64__)
    if (HasSsse3())
        return EncodeGroupsSsse3(bytes, groups, out);
#endif
    EncodeGroupsScalar(bytes, groups, out);
}
