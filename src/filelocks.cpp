/*
 * Thin wrappers over open, fstat and fcntl. OpenRegular yields a descriptor only for a regular
 * file, Lock and LockedByOthers set or test a whole-file lock through it without waiting, and
 * LockedAt opens, tests and closes in one call.
 */
#include "filelocks.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {
struct flock WholeFile(short type) {
    // A zeroed start and length cover the whole file, however long it grows.
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    return lock;
}
} // namespace

int FileLocks::OpenRegular(const IString& path, int access, bool followLinks, struct stat* statusOut) {
    const int flags = access | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (followLinks ? 0 : O_NOFOLLOW);
    int fd;
    do
        fd = ::open(path.c_str(), flags);
    while (fd < 0 && errno == EINTR);
    struct stat status;
    if (fd >= 0 && (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))) {
        ::close(fd);
        // A failed fstat also reports ENXIO, replacing its own errno.
        errno = ENXIO;
        return -1;
    }
    if (fd >= 0 && statusOut)
        *statusOut = status;
    return fd;
}

bool FileLocks::Lock(int fd, bool exclusive) {
    struct flock lock = WholeFile(exclusive ? F_WRLCK : F_RDLCK);
    int result;
    // F_OFD_SETLK never waits: a lock in the way fails at once with EAGAIN or EACCES.
    do
        result = ::fcntl(fd, F_OFD_SETLK, &lock);
    while (result != 0 && errno == EINTR);
    return result == 0 || (errno != EAGAIN && errno != EACCES);
}

bool FileLocks::LockedByOthers(int fd) {
    // A write lock conflicts with any lock, so a read lock is found too; with none in the way
    // fcntl sets l_type to F_UNLCK.
    struct flock lock = WholeFile(F_WRLCK);
    return ::fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
}

bool FileLocks::LockedAt(const IString& path, bool followLinks) {
    // Testing needs an open file, for reading or else for writing.
    int fd = OpenRegular(path, O_RDONLY, followLinks);
    // Only a refusal of reading leads to the write-only try; any other failure, a missing file
    // too, gives false.
    if (fd < 0 && errno == EACCES)
        fd = OpenRegular(path, O_WRONLY, followLinks);
    if (fd < 0)
        return false;
    const bool locked = LockedByOthers(fd);
    ::close(fd);
    return locked;
}

FileId FileLocks::IdOf(const struct stat& status) {
    return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

bool FileLocks::IdOf(int fd, FileId& id) {
    struct stat status;
    if (fd < 0 || ::fstat(fd, &status) != 0)
        return false;
    id = IdOf(status);
    return true;
}

bool FileLocks::Names(const IString& path, int fd) {
    struct stat atPath, open;
    return ::lstat(path.c_str(), &atPath) == 0 && fd >= 0 && ::fstat(fd, &open) == 0 &&
           IdOf(atPath) == IdOf(open);
}

void FileLocks::Close(int& fd) {
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}
