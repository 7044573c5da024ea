#pragma once
// What the processor offers the codec's kernels, each asked once. Every answer is false where the
// program is not built for x86-64.

namespace ProcessorFeatures {
inline bool Ssse3() {
#if defined(__x86_64__)
    static const bool has = __builtin_cpu_supports("ssse3");
    return has;
#else
    return false;
#endif
}

inline bool Avx2() {
#if defined(__x86_64__)
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
#else
    return false;
#endif
}

// AVX-512 F, BW and VBMI: what the kernels that take a whole line a step need.
inline bool Avx512Vbmi() {
#if defined(__x86_64__)
    static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                            __builtin_cpu_supports("avx512vbmi");
    return has;
#else
    return false;
#endif
}
} // namespace ProcessorFeatures
