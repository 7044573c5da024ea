#pragma once
// Decoding whole runs of four-character groups at once, for the body lines of a decode job.

#include <cstddef>

// Turns `groups` groups of four code characters into 3 bytes each. Reads `chars` up to
// GroupDecodeReadSize(groups) bytes (those past the groups are read but never used) and writes `out` up to
// GroupDecodeWriteSize(groups) bytes. Returns false, with `out` undefined, when any of the groups' characters
// is no character of the code; the caller then decodes group by group to find the place.
bool DecodeGroups(const char* chars, std::size_t groups, unsigned char* out);

// The number of characters DecodeGroups may read, and of bytes it may write, for that many groups.
constexpr std::size_t GroupDecodeReadSize(std::size_t groups) {
    return (groups * 4 + 31) / 32 * 32;
}
constexpr std::size_t GroupDecodeWriteSize(std::size_t groups) {
    return GroupDecodeReadSize(groups) / 4 * 3 + 8;
}

// Full lines: the 60 characters of 15 groups, 45 bytes. Decodes `count` of them, the i-th from the
// characters at lines[i], into 45 bytes each, one after another at out, up to the first line that
// holds a character that is no character of the code; returns how many lines come before it (their
// bytes are the result, the rest of out is undefined). Reads 64 bytes at each lines[i] and writes up
// to fullLinesWriteSlack bytes past the last line's bytes.
std::size_t DecodeFullLines(const char* const* lines, std::size_t count, unsigned char* out);
constexpr std::size_t fullLinesDecodeSlack = 19;

// The ways of decoding, for tests that check each one the processor has.
namespace GroupDecoders {
bool Scalar(const char* chars, std::size_t groups, unsigned char* out);
// Null when the processor lacks the instructions.
using Function = bool (*)(const char*, std::size_t, unsigned char*);
Function Ssse3();
Function Avx2();

using LinesFunction = std::size_t (*)(const char* const*, std::size_t, unsigned char*);
std::size_t LinesScalar(const char* const* lines, std::size_t count, unsigned char* out);
LinesFunction LinesSsse3();
LinesFunction LinesAvx2();
LinesFunction LinesAvx512();
} // namespace GroupDecoders
