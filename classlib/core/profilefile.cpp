#include "profilefile.h"

#include "iexception.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

namespace profilefile {

void Fail(const IString& what, const IString& file, const char* function, unsigned long line) {
    const int reason = errno;
    IAccessError error(what + " " + file + ": " + std::strerror(reason), static_cast<unsigned long>(reason));
    error.addLocation({"iprofile", function, line});
    throw error;
}

void FailNotRegular(const IString& what, const IString& file, const char* function, unsigned long line) {
    IAccessError error(what + " " + file + ": not a regular file");
    error.addLocation({"iprofile", function, line});
    throw error;
}

namespace {
// The directory part of path ("." for a bare name) and the name after it.
std::string DirectoryOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".")
           : slash == 0               ? std::string("/")
                                      : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Writes all of content from the file's first byte on; false with errno set when it cannot.
bool WriteAllFromStart(int fd, const std::string& content) {
    std::size_t done = 0;
    while (done < content.size()) {
        ssize_t put = ::pwrite(fd, content.data() + done, content.size() - done, static_cast<off_t>(done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            if (put == 0)
                errno = ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(put);
    }
    return true;
}

// The name a save of this process gives its temporary file: the process id tells instances
// apart (and tells a later run whether the file's save may still be going on), the counter
// threads and successive saves.
IString TemporaryName(const IString& file) {
    static std::atomic<unsigned long> counter{0};
    return file + "." + IString(static_cast<long>(::getpid())) + "-" + IString(counter++) + ".tmp";
}

// The process id in name when name is a temporary name of a save of file (file's name, a dot,
// digits, a dash, digits, ".tmp"); 0 otherwise.
pid_t TemporaryOwner(const std::string& name, const std::string& file) {
    if (name.size() <= file.size() + 1 || name.compare(0, file.size(), file) != 0 ||
        name[file.size()] != '.' || !name.ends_with(".tmp"))
        return 0;
    const std::string middle = name.substr(file.size() + 1, name.size() - file.size() - 5);
    std::size_t dash = middle.find('-');
    if (dash == 0 || dash == std::string::npos || dash > 9 || dash + 1 == middle.size() ||
        middle.find_first_not_of("0123456789-") != std::string::npos ||
        middle.find('-', dash + 1) != std::string::npos)
        return 0;
    return static_cast<pid_t>(std::stol(middle.substr(0, dash)));
}

// Gives the new file the old one's owner where the system allows (a privileged user saving
// another user's file), else at least its group, and then its mode, which a change of owner
// may have cut.
void TakeOwnerAndMode(int fd, const struct stat& old) {
    if (::fchown(fd, old.st_uid, old.st_gid) != 0 && ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
        // Neither allowed: the file becomes the saving user's, as any new file would.
    }
    ::fchmod(fd, old.st_mode & 07777);
}

// Renames the complete temporary file over the profile; on failure it goes and the profile
// stays as it was.
void RenameIntoPlace(const IString& temp, const IString& file, void (*beforeRename)(const IString&)) {
    if (beforeRename)
        beforeRename(temp);
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        int saved = errno;
        ::unlink(temp.c_str());
        errno = saved;
        Fail("Cannot replace profile", file, "IProfile::write", __LINE__);
    }
}

enum class Outcome { done, noFileBeside };

// The unnamed way: the content is written into a file without a name, which is named only when
// complete. noFileBeside when the system offers no such file here (or no way to name it).
Outcome ReplaceThroughUnnamedFile(const IString& file, const std::string& content, const struct stat* old,
                                  void (*beforeRename)(const IString&)) {
    int fd = ::open(DirectoryOf(file.str()).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, old ? 0600 : 0666);
    if (fd < 0)
        return Outcome::noFileBeside;
    if (old)
        TakeOwnerAndMode(fd, *old);
    if (!WriteAllFromStart(fd, content) || ::fsync(fd) != 0) {
        int saved = errno;
        ::close(fd);
        errno = saved;
        Fail("Cannot write profile", file, "IProfile::write", __LINE__);
    }
    // Naming a file by its descriptor needs no privilege through /proc.
    const IString self = IString("/proc/self/fd/") + IString(fd);
    if (!old && ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, file.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        ::close(fd);
        return Outcome::done; // a new profile, made whole in one step
    }
    IString temp;
    int linked = -1;
    for (int attempt = 0; attempt < 100 && linked != 0; ++attempt) {
        temp = TemporaryName(file);
        linked = ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW);
        if (linked != 0 && errno != EEXIST)
            break;
    }
    ::close(fd);
    if (linked != 0)
        return Outcome::noFileBeside;
    RenameIntoPlace(temp, file, beforeRename);
    return Outcome::done;
}

// The named way, where the system has no unnamed files: a new file under a temporary name.
Outcome ReplaceThroughNamedFile(const IString& file, const std::string& content, const struct stat* old,
                                void (*beforeRename)(const IString&)) {
    IString temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = TemporaryName(file);
        // Private until it holds the old file's rights; a new file takes the user's umask.
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, old ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return Outcome::noFileBeside;
    if (old)
        TakeOwnerAndMode(fd, *old);
    bool written = WriteAllFromStart(fd, content) && ::fsync(fd) == 0;
    int saved = errno;
    written = ::close(fd) == 0 && written;
    if (!written) {
        ::unlink(temp.c_str());
        errno = saved;
        Fail("Cannot write profile", file, "IProfile::write", __LINE__);
    }
    RenameIntoPlace(temp, file, beforeRename);
    return Outcome::done;
}

void WriteInPlace(const IString& file, const std::string& content) {
    int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        Fail("Cannot write profile", file, "IProfile::write", __LINE__);
    // Overwriting before cutting the rest off needs no new blocks unless the file grows, so a
    // full disk leaves as much of the old file as it can.
    if (!WriteAllFromStart(fd, content) || ::ftruncate(fd, static_cast<off_t>(content.size())) != 0 ||
        ::fsync(fd) != 0) {
        int saved = errno;
        ::close(fd);
        errno = saved;
        Fail("Cannot write profile", file, "IProfile::write", __LINE__);
    }
    if (::close(fd) != 0)
        Fail("Cannot write profile", file, "IProfile::write", __LINE__);
}
} // namespace

IString FollowLinks(const IString& path) {
    std::string current = path.str();
    // As many links as the system itself follows; a loop is then left to the open to report.
    for (int hop = 0; hop < 40; ++hop) {
        char target[PATH_MAX];
        ssize_t length = ::readlink(current.c_str(), target, sizeof target);
        if (length <= 0 || static_cast<std::size_t>(length) >= sizeof target)
            break;
        std::string next(target, static_cast<std::size_t>(length));
        if (next[0] != '/' && current.find('/') != std::string::npos)
            next = DirectoryOf(current) + "/" + next;
        current = next;
    }
    return IString(current);
}

ReadResult ReadRegular(const IString& path, std::string& content) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return errno == ENOENT ? ReadResult::missing : ReadResult::failed;
    if (!S_ISREG(st.st_mode))
        return ReadResult::notRegular;
    // Without blocking, in case a pipe took the file's place since the look above.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? ReadResult::missing : ReadResult::failed;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return ReadResult::notRegular;
    }
    content.clear();
    char chunk[4096];
    for (;;) {
        ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            int saved = errno;
            ::close(fd);
            errno = saved;
            return ReadResult::failed;
        }
        if (got == 0)
            break;
        content.append(chunk, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return ReadResult::ok;
}

void RemoveStaleTemporaries(const IString& path) {
    const std::string directory = DirectoryOf(path.str());
    const std::string file = NameOf(path.str());
    DIR* dir = ::opendir(directory.c_str());
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        pid_t owner = TemporaryOwner(entry->d_name, file);
        // A process that still runs may be about to rename its file; one of another user
        // answers EPERM and is left alone too.
        if (owner <= 0 || ::kill(owner, 0) == 0 || errno != ESRCH)
            continue;
        const std::string stale = directory + "/" + entry->d_name;
        struct stat st;
        if (::lstat(stale.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            ::unlink(stale.c_str());
    }
    ::closedir(dir);
}

void Replace(const IString& path, const std::string& content, void (*beforeRename)(const IString&)) {
    // A profile without any write permission bit was made read-only on purpose: leave it be
    // (checked on the mode bits, as permission checks do not bind a privileged user).
    struct stat st;
    const bool exists = ::stat(path.c_str(), &st) == 0;
    if (exists && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        errno = EACCES;
        Fail("Cannot write read-only profile", path, "IProfile::write", __LINE__);
    }
    RemoveStaleTemporaries(path);
    const struct stat* old = exists ? &st : nullptr;
    if (ReplaceThroughUnnamedFile(path, content, old, beforeRename) == Outcome::done)
        return;
    if (ReplaceThroughNamedFile(path, content, old, beforeRename) == Outcome::done)
        return;
    // No file can be made beside the profile (a directory the user may not write, a name too
    // long for a temporary name): an existing profile may still be writable itself. A new one
    // is not made at all, rather than made and left half written.
    if (!exists)
        Fail("Cannot create profile", path, "IProfile::write", __LINE__);
    WriteInPlace(path, content);
}

} // namespace profilefile
