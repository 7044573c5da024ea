#pragma once
// Encoding whole runs of three-byte groups at once, for the body lines of an encode job.

#include <cstddef>

// Turns `groups` groups of 3 bytes into 4 code characters each (blank to underscore).
// Reads `bytes` up to GroupEncodeReadSize(groups) bytes and writes `out` up to
// GroupEncodeWriteSize(groups) characters; only the first groups * 4 characters are the result.
void EncodeGroups(const unsigned char* bytes, std::size_t groups, char* out);

constexpr std::size_t GroupEncodeReadSize(std::size_t groups) { return (groups + 3) / 4 * 12 + 4; }
constexpr std::size_t GroupEncodeWriteSize(std::size_t groups) { return (groups + 3) / 4 * 16; }
