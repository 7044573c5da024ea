#pragma once
// Reading one directory for a file pane: its entries, directories first, then files, each group
// in name order without regard to the case of A to Z. User-interface thread only.

#include "istring.h"

#include <set>

class RDirEntry {
public:
    RDirEntry(const IString& entryName, unsigned char directory) : name(entryName), isDirectory(directory) {}

    // Directories before files; within a kind, names compared byte by byte with only A-Z folded
    // to lower case. Names that differ only in that case are one key.
    bool operator<(const RDirEntry& other) const;

    IString name;
    unsigned char isDirectory;
};

class RDirectory {
public:
    using EntrySet = std::set<RDirEntry>;

    RDirectory() = default;

    // Empties the set, stores path and reads the directory. Throws IAccessError (message 5003 to
    // 5006, errno as error id) when the directory cannot be read; entries read before stay.
    void SetPath(const IString& newPath);
    // A copy of the entries read.
    EntrySet Entries() const { return entries; }
    const IString& Path() const { return path; }

private:
    void ReadDirectory();

    IString path;
    EntrySet entries;
};
