#pragma once
// One output file to decode: its full path (the key) and the sorted set of its part files.
// Copies share the part set; whoever decodes the entry deletes the set at the end of its run.

#include "istring.h"

#include <set>

using PartSet = std::set<IString>;

class DecodeEntry {
public:
    DecodeEntry() = default;
    DecodeEntry(const IString& outputPath, PartSet* parts) : parts(parts), outputPath(outputPath) {}

    const IString& OutputPath() const { return outputPath; }
    PartSet* Parts() const { return parts; }

protected:
    PartSet* parts = nullptr;
    IString outputPath;
};
