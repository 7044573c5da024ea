/*
 * Applies the program's one deletion rule: it looks at the path itself with lstat, refuses a
 * replaced file, a write-protected one or one a running job claims, and only then unlinks.
 */
#include "filedeletion.h"

#include "fileclaims.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

int DeleteUserFile(const IString& path, const FileId* expected) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0)
        return errno;
    const FileId id{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
    if (expected && id != *expected)
        return ESTALE;
    // A symbolic link is never refused as write-protected, since its own permission bits are not
    // checked.
    if (!S_ISLNK(status.st_mode) && (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return EACCES;
    if (FileClaims::InUse(path))
        return EBUSY;
    return ::unlink(path.c_str()) == 0 ? 0 : errno;
}
