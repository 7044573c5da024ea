#pragma once
// The drives a user browses: the mounted directories, ordered by mount point. Pseudo file
// systems, the system's own trees (/proc, /sys, /dev, /run ...), files bind-mounted over files
// and the layered file systems of containers other than the root are left out; removable media
// that desktops mount under /media or /run/media are in. A drive's entry is its mount point; the drive that
// holds the current directory has the current directory as its entry, unless its medium is removable:
// removable media always get the bare mount point.

#include "istring.h"

#include <vector>

class IDriveTable {
public:
    struct Drive {
        IString mountPoint;
        bool removable = false;
        IString entry; // what a drive list shows
        bool isCurrent = false;
    };

    // The system's drives: /proc/self/mounts, /sys/class/block and the current directory.
    static std::vector<Drive> drives();
    // The same from a mount table, a block-device directory and a current directory of the
    // caller's choosing (tests).
    static std::vector<Drive> drives(const IString& mountTable, const IString& blockDirectory,
                                     const IString& currentDirectory);
};
