#pragma once
// One output file to decode: its full path (the key), the sorted set of its part files, and
// whether a user's file at the path may be replaced (the settings allow it, or the user said so
// when asked). Copies share the part set; whoever decodes the entry deletes the set at the end of
// its run.

#include "istring.h"

#include <set>

using PartSet = std::set<IString>;

class DecodeEntry {
public:
    DecodeEntry() = default;
    DecodeEntry(const IString& outputPath, PartSet* parts, bool mayOverwrite = false)
        : parts(parts), outputPath(outputPath), mayOverwrite(mayOverwrite) {}

    const IString& OutputPath() const { return outputPath; }
    PartSet* Parts() const { return parts; }
    bool MayOverwrite() const { return mayOverwrite; }

protected:
    PartSet* parts = nullptr;
    IString outputPath;
    bool mayOverwrite = false;
};
