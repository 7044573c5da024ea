/*
 * Maps the stat results for a path to the dialogs' error codes, telling a missing name from a
 * missing directory by looking at the parent.
 */
#include "ipathinfo.h"

#include <cerrno>
#include <sys/stat.h>

namespace {
// The directory part of path (up to its last '/'), "." when it has none.
IString DirectoryOf(const IString& path) {
    std::size_t slash = path.lastIndexOf('/');
    if (slash == 0)
        return ".";
    // With positions from 1, "a/b" gives "a", "/x" gives "/" and "x" gives ".".
    return slash == 1 ? IString("/") : path.subString(1, slash - 1);
}
} // namespace

unsigned long IPathInfo::query(const IString& path, bool& isDirectory) {
    isDirectory = false;
    struct stat status {};
    if (!path.isEmpty() && ::stat(path.c_str(), &status) == 0) {
        isDirectory = S_ISDIR(status.st_mode);
        return noError;
    }
    // errno is read right after the failing stat; an empty path never reaches stat and counts as
    // missing.
    switch (path.isEmpty() ? ENOENT : errno) {
    case ENOENT: {
        // Missing name or missing directory: the directory decides.
        struct stat directory {};
        IString parent = DirectoryOf(path);
        // For "/tmp/new" with /tmp present this gives fileNotFound, and for "/none/new" it gives
        // pathNotFound.
        if (::stat(parent.c_str(), &directory) == 0 && S_ISDIR(directory.st_mode))
            return fileNotFound;
        return pathNotFound;
    }
    // A part of the path on the way exists but is not a directory.
    case ENOTDIR:
        return pathNotFound;
    case EACCES:
    case EPERM:
        return accessDenied;
    default:
        return otherError;
    }
}

bool IPathInfo::isSpecialFile(const IString& path) {
    struct stat status {};
    return !path.isEmpty() && ::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode) &&
           !S_ISDIR(status.st_mode);
}
