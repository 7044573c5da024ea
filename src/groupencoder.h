#pragma once
// Encoding whole runs of three-byte groups at once, for the body lines of an encode job.

#include <cstddef>

// One group: 3 bytes into 4 code characters, 6 bits each from the top, blank (0) to underscore (63).
inline void EncodeGroup(const unsigned char bytes[3], char characters[4]) {
    characters[0] = static_cast<char>((bytes[0] >> 2) + 0x20);
    characters[1] = static_cast<char>((((bytes[0] & 3) << 4) | (bytes[1] >> 4)) + 0x20);
    characters[2] = static_cast<char>((((bytes[1] & 15) << 2) | (bytes[2] >> 6)) + 0x20);
    characters[3] = static_cast<char>((bytes[2] & 63) + 0x20);
}

// Turns `groups` groups of 3 bytes into 4 code characters each (blank to underscore).
// Reads `bytes` up to GroupEncodeReadSize(groups) bytes and writes `out` up to
// GroupEncodeWriteSize(groups) characters; only the first groups * 4 characters are the result.
void EncodeGroups(const unsigned char* bytes, std::size_t groups, char* out);

constexpr std::size_t GroupEncodeReadSize(std::size_t groups) {
    return (groups + 3) / 4 * 12 + 4;
}
constexpr std::size_t GroupEncodeWriteSize(std::size_t groups) {
    return (groups + 3) / 4 * 16;
}
