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

// Full lines: 45 bytes each as the length character "M", the 60 characters of their 15 groups
// and a line end (CR LF where crLf, else LF). Encodes `lines` of them from the lines * 45 bytes at
// `bytes` into lines * FullLineSize(crLf) characters at `out`, one line after another. Reads up
// to 7 bytes past the input's end and writes up to fullLinesWriteSlack characters past the last
// line (never the result).
void EncodeFullLines(const unsigned char* bytes, std::size_t lines, char* out, bool crLf);
constexpr std::size_t FullLineSize(bool crLf) {
    return crLf ? 63 : 62;
}
constexpr std::size_t fullLinesWriteSlack = 8;

// The ways of encoding full lines, for tests that check each one the processor has.
namespace GroupEncoders {
using LinesFunction = void (*)(const unsigned char*, std::size_t, char*, bool);
void LinesScalar(const unsigned char* bytes, std::size_t lines, char* out, bool crLf);
// Null when the processor lacks the instructions.
LinesFunction LinesSsse3();
LinesFunction LinesAvx2();
LinesFunction LinesAvx512();
} // namespace GroupEncoders
