#pragma once
// UTF-8 in byte texts. Names on disk may hold any bytes; where a text is UTF-8, the layer shows
// it and cuts it by whole characters.

#include <cstddef>
#include <string>

namespace utf8 {
// The length (1 to 4) of the well-formed UTF-8 sequence at p, of which left bytes are there;
// 0 when the bytes at p are no such sequence (a stray, overlong or surrogate encoding).
inline int SequenceLength(const unsigned char* p, std::size_t left) {
    unsigned char b = p[0];
    int n = b < 0x80                 ? 1
            : b >= 0xC2 && b <= 0xDF ? 2
            : b >= 0xE0 && b <= 0xEF ? 3
            : b >= 0xF0 && b <= 0xF4 ? 4
                                     : 0;
    if (n == 0 || static_cast<std::size_t>(n) > left)
        return 0;
    for (int i = 1; i < n; ++i)
        if ((p[i] & 0xC0) != 0x80)
            return 0;
    if ((b == 0xE0 && p[1] < 0xA0) || (b == 0xED && p[1] > 0x9F) || (b == 0xF0 && p[1] < 0x90) ||
        (b == 0xF4 && p[1] > 0x8F))
        return 0;
    return n;
}

// Whether the whole text is well-formed UTF-8.
inline bool IsWellFormed(const std::string& text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    for (std::size_t i = 0; i < text.size();) {
        int n = SequenceLength(p + i, text.size() - i);
        if (n == 0)
            return false;
        i += static_cast<std::size_t>(n);
    }
    return true;
}
} // namespace utf8
