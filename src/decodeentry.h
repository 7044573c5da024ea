#pragma once
// One output file to decode: its full path (the key), the sorted set of its part files, and
// whether a user's file at the path may be replaced (the settings allow it, or the user said so
// when asked). Each entry holds its own part set: a copy copies it.

#include "istring.h"

#include <set>
#include <utility>

using PartSet = std::set<IString>;

class DecodeEntry {
public:
    DecodeEntry() = default;
    DecodeEntry(const IString& outputPath, PartSet parts, bool mayOverwrite = false)
        : parts(std::move(parts)), outputPath(outputPath), mayOverwrite(mayOverwrite) {}

    const IString& OutputPath() const { return outputPath; }
    const PartSet& Parts() const { return parts; }
    void AddPart(const IString& path) { parts.insert(path); }
    bool MayOverwrite() const { return mayOverwrite; }

protected:
    PartSet parts;
    IString outputPath;
    bool mayOverwrite = false;
};
