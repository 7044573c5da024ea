#pragma once
// Decoding whole runs of four-character groups at once, for the body lines of a decode job.

#include <cstddef>

// Turns `groups` groups of four code characters into 3 bytes each. Reads `chars` up to
// GroupDecodeReadSize(groups) bytes (the caller pads them) and writes `out` up to
// groups * 3 + 4 bytes. Returns false, with `out` undefined, when any of the groups' characters
// is no character of the code; the caller then decodes group by group to find the place.
bool DecodeGroups(const char* chars, std::size_t groups, unsigned char* out);

// The number of characters DecodeGroups may read for that many groups.
constexpr std::size_t GroupDecodeReadSize(std::size_t groups) { return (groups * 4 + 15) / 16 * 16; }
