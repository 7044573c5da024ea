#include "groupencoder.h"

#include "processorfeatures.h"

#include <initializer_list>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {
constexpr std::size_t lineBytes = 45;

void EncodeGroupsScalar(const unsigned char* b, std::size_t groups, char* out) {
    for (std::size_t g = 0; g < groups; ++g, b += 3, out += 4)
        EncodeGroup(b, out);
}

// The length character of a full line at out and its line end; its characters lie in between.
inline void FrameLine(char* out, bool crLf) {
    out[0] = 'M';
    if (crLf)
        out[61] = '\r';
    out[FullLineSize(crLf) - 1] = '\n';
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

__attribute__((target("ssse3"))) void EncodeLinesSsse3(const unsigned char* bytes, std::size_t lines,
                                                       char* out, bool crLf) {
    const std::size_t length = FullLineSize(crLf);
    for (std::size_t i = 0; i < lines; ++i, bytes += lineBytes, out += length) {
        EncodeGroupsSsse3(bytes, lineBytes / 3, out + 1);
        FrameLine(out, crLf);
    }
}

// The same as the SSSE3 way, eight groups per step: four in each 128-bit half.
__attribute__((target("avx2"))) void EncodeLinesAvx2(const unsigned char* bytes, std::size_t lines, char* out,
                                                     bool crLf) {
    const __m256i spread = _mm256_setr_epi8(1, 0, 2, 1, 4, 3, 5, 4, 7, 6, 8, 7, 10, 9, 11, 10, //
                                            1, 0, 2, 1, 4, 3, 5, 4, 7, 6, 8, 7, 10, 9, 11, 10);
    const __m256i maskA = _mm256_set1_epi32(0x0FC0FC00), mulA = _mm256_set1_epi32(0x04000040);
    const __m256i maskB = _mm256_set1_epi32(0x003F03F0), mulB = _mm256_set1_epi32(0x01000010);
    const __m256i offset = _mm256_set1_epi8(0x20);
    const std::size_t length = FullLineSize(crLf);
    for (std::size_t i = 0; i < lines; ++i, bytes += lineBytes, out += length) {
        for (std::size_t half = 0; half < 2; ++half) {
            const unsigned char* b = bytes + 24 * half;
            const __m256i in =
                _mm256_shuffle_epi8(_mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(b + 12),
                                                        reinterpret_cast<const __m128i*>(b)),
                                    spread);
            const __m256i high = _mm256_mulhi_epu16(_mm256_and_si256(in, maskA), mulA);
            const __m256i low = _mm256_mullo_epi16(_mm256_and_si256(in, maskB), mulB);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 1 + 32 * half),
                                _mm256_add_epi8(_mm256_or_si256(high, low), offset));
        }
        FrameLine(out, crLf);
    }
}

// A whole line per step: each group's bytes spread over a 32-bit lane by a byte permutation, and
// the four 6-bit fields of every lane picked out by a multishift.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) void
EncodeLinesAvx512(const unsigned char* bytes, std::size_t lines, char* out, bool crLf) {
    const __m512i spread = _mm512_setr_epi32(
        0x01020001, 0x04050304, 0x07080607, 0x0a0b090a, 0x0d0e0c0d, 0x10110f10, 0x13141213, 0x16171516,
        0x191a1819, 0x1c1d1b1c, 0x1f201e1f, 0x22232122, 0x25262425, 0x28292728, 0x2b2c2a2b, 0x2e2f2d2e);
    // Per 32-bit lane (bytes b1 b0 b2 b1 from the lowest): the fields start at bits 10, 4, 22, 16.
    const __m512i shifts = _mm512_set1_epi64(0x3036242a1016040a);
    const __m512i six = _mm512_set1_epi8(0x3F), offset = _mm512_set1_epi8(0x20);
    // (The zero-masking forms: the plain ones leave a source undefined, which some compilers warn of.)
    constexpr __mmask64 lineMask = (__mmask64(1) << lineBytes) - 1, spreadMask = ~__mmask64(0);
    constexpr __mmask64 charsMask = (__mmask64(1) << 60) - 1;
    const std::size_t length = FullLineSize(crLf);
    for (std::size_t i = 0; i < lines; ++i, bytes += lineBytes, out += length) {
        const __m512i in =
            _mm512_maskz_permutexvar_epi8(spreadMask, spread, _mm512_maskz_loadu_epi8(lineMask, bytes));
        const __m512i fields =
            _mm512_and_si512(_mm512_maskz_multishift_epi64_epi8(charsMask, shifts, in), six);
        _mm512_storeu_si512(out + 1, _mm512_add_epi8(fields, offset));
        FrameLine(out, crLf);
    }
}
#endif
} // namespace

void EncodeGroups(const unsigned char* bytes, std::size_t groups, char* out) {
#if defined(__x86_64__)
    if (ProcessorFeatures::Ssse3())
        return EncodeGroupsSsse3(bytes, groups, out);
#endif
    EncodeGroupsScalar(bytes, groups, out);
}

void GroupEncoders::LinesScalar(const unsigned char* bytes, std::size_t lines, char* out, bool crLf) {
    const std::size_t length = FullLineSize(crLf);
    for (std::size_t i = 0; i < lines; ++i, bytes += lineBytes, out += length) {
        EncodeGroupsScalar(bytes, lineBytes / 3, out + 1);
        FrameLine(out, crLf);
    }
}

GroupEncoders::LinesFunction GroupEncoders::LinesSsse3() {
#if defined(__x86_64__)
    if (ProcessorFeatures::Ssse3())
        return &EncodeLinesSsse3;
#endif
    return nullptr;
}

GroupEncoders::LinesFunction GroupEncoders::LinesAvx2() {
#if defined(__x86_64__)
    if (ProcessorFeatures::Avx2())
        return &EncodeLinesAvx2;
#endif
    return nullptr;
}

GroupEncoders::LinesFunction GroupEncoders::LinesAvx512() {
#if defined(__x86_64__)
    if (ProcessorFeatures::Avx512Vbmi())
        return &EncodeLinesAvx512;
#endif
    return nullptr;
}

void EncodeFullLines(const unsigned char* bytes, std::size_t lines, char* out, bool crLf) {
    // The best way this processor has, chosen once.
    static const GroupEncoders::LinesFunction best = [] {
        for (GroupEncoders::LinesFunction f :
             {GroupEncoders::LinesAvx512(), GroupEncoders::LinesAvx2(), GroupEncoders::LinesSsse3()})
            if (f)
                return f;
        return &GroupEncoders::LinesScalar;
    }();
    best(bytes, lines, out, crLf);
}
