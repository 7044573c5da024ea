// The jobs' outputs: each is written under a temporary name beside its own, and put under its
// name only when it is complete.
#include "fileclaims.h"

#include "claimrecord.h"
#include "filelocks.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr char temporarySuffix[] = ".ostrel-incomplete";
// A name whose file comes and goes between two looks sends the loop round again, so often.
constexpr int rounds = 8;

IString DirectoryOf(const IString& path) {
    const std::size_t slash = path.lastIndexOf('/');
    return slash ? path.subString(1, slash) : IString();
}

// Moves the file at from to the name to, unless something stands there (EEXIST). Returns 0 or
// the errno. holdRecord is called before a look at the name that the move must follow unchanged:
// only a file system without an exclusive move needs it, and the jobs of this instance then take
// turns at it.
int MoveToFreeName(const IString& from, const IString& to, const std::function<void()>& holdRecord) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return errno;
    // A file system without that kind of rename: a hard link is as exclusive.
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return 0;
    }
    if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS)
        return errno;
    // Nor hard links (FAT): look, then rename.
    holdRecord();
    struct stat status;
    if (::lstat(to.c_str(), &status) == 0)
        return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// A name of this process's own in the directory of path, named as unfinished too.
IString UniqueNameBeside(const IString& path) {
    static std::atomic<unsigned> counter{0};
    char name[64];
    std::snprintf(name, sizeof name, ".ostrel-%ld-%u%s", static_cast<long>(::getpid()), ++counter,
                  temporarySuffix);
    return DirectoryOf(path) + name;
}

void SyncDirectoryOf(const IString& path) {
    const IString directory = DirectoryOf(path);
    const int fd = ::open(directory.isEmpty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

int Sync(int fd) {
    int result;
    do
        result = ::fsync(fd);
    while (result != 0 && errno == EINTR);
    return result == 0 ? 0 : errno;
}
} // namespace

IString FileClaims::TemporaryNameOf(const IString& path) {
    const IString directory = DirectoryOf(path);
    IString name = path.subString(directory.length() + 1);
    const std::size_t room = NAME_MAX - 1 - (sizeof temporarySuffix - 1);
    if (name.length() > room) {
        std::uint64_t hash = 14695981039346656037ull;
        for (unsigned char c : name.str()) {
            hash ^= c;
            hash *= 1099511628211ull;
        }
        char digits[24];
        std::snprintf(digits, sizeof digits, "-%016llx", static_cast<unsigned long long>(hash));
        name = name.subString(1, room - 17) + digits;
    }
    return directory + "." + name + temporarySuffix;
}

FileClaims::Output* FileClaims::Find(const IString& path) {
    auto found = std::find_if(outputs.begin(), outputs.end(),
                              [&](const Output& output) { return output.path == path; });
    return found == outputs.end() ? nullptr : &*found;
}

const FileClaims::Output* FileClaims::Find(const IString& path) const {
    return const_cast<FileClaims*>(this)->Find(path);
}

FileClaims::Outcome FileClaims::OpenOutput(const IString& path, bool mayOverwrite, OutFileStream& output,
                                           FileMode mode, int& error) {
    error = 0;
    RaiseLimitOnce();
    std::lock_guard guard(ClaimRecordLock());
    Output pending;
    pending.path = path;
    pending.temporary = TemporaryNameOf(path);
    pending.mayOverwrite = mayOverwrite;
    Outcome outcome = ClaimName(pending, error);
    if (outcome == opened)
        outcome = CreateTemporary(pending, error);
    if (outcome == opened) {
        // The stream writes through an open file of its own; the lock stays with the claim.
        const int copy = ::fcntl(pending.lock, F_DUPFD_CLOEXEC, 0);
        if (copy < 0 || !output.adopt(copy, mode)) {
            error = copy < 0 ? errno : EBUSY;
            outcome = notOpened;
        }
    }
    if (outcome != opened) {
        if (pending.lock >= 0 && FileLocks::Names(pending.temporary, pending.lock))
            ::unlink(pending.temporary.c_str());
        FileLocks::Close(pending.lock);
        FileLocks::Close(pending.replacedLock);
        return outcome;
    }
    ClaimRecord()[pending.id].writer = this;
    if (pending.replacedLock >= 0)
        ClaimRecord()[pending.replacedId].writer = this;
    outputs.push_back(pending);
    return opened;
}

FileClaims::Outcome FileClaims::ClaimName(Output& output, int& error) {
    for (int round = 0; round < rounds; ++round) {
        struct stat link;
        if (::lstat(output.path.c_str(), &link) != 0) {
            if (errno == ENOENT)
                return opened; // a free name (a missing directory shows when the file is made)
            error = errno;
            return notOpened;
        }
        const Outcome outcome = TakeName(output, error);
        if (outcome != notOpened || error != EAGAIN)
            return outcome;
    }
    error = EAGAIN;
    return notOpened;
}

// A file stands at the output's name: refused, asked about, or held until it is replaced.
FileClaims::Outcome FileClaims::TakeName(Output& output, int& error) {
    struct stat link, target;
    if (::lstat(output.path.c_str(), &link) != 0) {
        error = errno == ENOENT ? EAGAIN : errno; // gone again: a free name once more
        return notOpened;
    }
    if (::stat(output.path.c_str(), &target) != 0) {
        error = S_ISLNK(link.st_mode) && errno == ENOENT ? danglingLink : errno;
        return notOpened;
    }
    if (S_ISDIR(target.st_mode)) {
        error = EISDIR;
        return notOpened;
    }
    const FileId id = FileLocks::IdOf(target);
    const Outcome check = Check(id);
    if (check != existsAlready)
        return check;
    if (!S_ISREG(target.st_mode)) {
        error = ENXIO;
        return notOpened;
    }
    if (!output.mayOverwrite)
        return FileLocks::LockedAt(output.path) ? otherJobsFile : existsAlready;
    // The user's file is held, as written by this job, until the output replaces it; it must be
    // writable, as when it was written over in place.
    int lock = FileLocks::OpenRegular(output.path, O_WRONLY);
    if (lock < 0) {
        error = errno;
        return notOpened;
    }
    FileId held;
    if (!FileLocks::IdOf(lock, held) || held != id) {
        FileLocks::Close(lock);
        error = EAGAIN;
        return notOpened;
    }
    if (!FileLocks::Lock(lock, true)) {
        FileLocks::Close(lock);
        return otherJobsFile;
    }
    output.replacedId = id;
    output.replacedLock = lock;
    return opened;
}

FileClaims::Outcome FileClaims::CreateTemporary(Output& output, int& error) {
    for (int round = 0; round < rounds; ++round) {
        // Made under a name of this process's own and locked, then moved to the temporary name
        // in one step: no other job ever finds it there unlocked.
        const IString unique = UniqueNameBeside(output.path);
        int fd;
        do
            fd = ::open(unique.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        while (fd < 0 && errno == EINTR);
        if (fd < 0) {
            error = errno;
            return notOpened;
        }
        FileLocks::Lock(fd, true);
        const int moved = MoveToFreeName(unique, output.temporary, [] {}); // the record is held
        if (moved == 0) {
            output.lock = fd;
            FileLocks::IdOf(fd, output.id);
            return opened;
        }
        ::unlink(unique.c_str());
        ::close(fd);
        if (moved != EEXIST) {
            error = moved;
            return notOpened;
        }
        const Outcome outcome = TakeOverTemporary(output, error);
        if (outcome != opened)
            return outcome;
    }
    error = EAGAIN;
    return notOpened;
}

// The temporary name is taken: by another job that writes the same output (of this instance or
// another), by this job under another spelling of the name, or by a job whose process was
// killed. opened: it is free again.
FileClaims::Outcome FileClaims::TakeOverTemporary(Output& output, int& error) {
    struct stat status;
    if (::lstat(output.temporary.c_str(), &status) != 0)
        return opened;
    if (!S_ISREG(status.st_mode)) {
        error = EEXIST;
        return notOpened;
    }
    const Outcome check = Check(FileLocks::IdOf(status));
    if (check != existsAlready)
        return check;
    int fd = FileLocks::OpenRegular(output.temporary, O_WRONLY, false);
    if (fd < 0) {
        if (errno == ENOENT)
            return opened;
        error = errno;
        return notOpened;
    }
    if (!FileLocks::Lock(fd, true)) {
        FileLocks::Close(fd);
        return otherJobsFile;
    }
    // Nobody holds it: left by a job that never finished. It goes, unless it changed meanwhile.
    if (FileLocks::Names(output.temporary, fd))
        ::unlink(output.temporary.c_str());
    FileLocks::Close(fd);
    return opened;
}

FileClaims::Outcome FileClaims::CommitOutput(const IString& path, unsigned permissions, bool durable,
                                             int& error) {
    error = 0;
    Output* output = Find(path);
    if (!output || output->committed) {
        error = EINVAL;
        return notOpened;
    }
    // What was written must still be there (not removed, say with its directory). The job's own
    // file needs no look at the record: its lock is taken for the name alone.
    if (!FileLocks::Names(output->temporary, output->lock)) {
        error = removedMeanwhile;
        return notOpened;
    }
    if (::fchmod(output->lock, permissions & 0777) != 0) {
        error = errno;
        return notOpened;
    }
    // A free name takes the output without a look at the record, which the running jobs share;
    // a file that stands at the name is the record's matter.
    std::unique_lock guard(ClaimRecordLock(), std::defer_lock);
    const auto holdRecord = [&guard] {
        if (!guard.owns_lock())
            guard.lock();
    };
    bool synced = false;
    for (int round = 0;; ++round) {
        if (round == rounds) {
            error = EAGAIN;
            return notOpened;
        }
        struct stat link;
        if (::lstat(path.c_str(), &link) != 0) {
            if (errno != ENOENT) {
                error = errno;
                return notOpened;
            }
            if (durable && !synced && (error = Sync(output->lock)) != 0)
                return notOpened;
            synced = true;
            const int moved = MoveToFreeName(output->temporary, path, holdRecord);
            if (moved == EEXIST)
                continue; // a file appeared: looked at again
            if (moved != 0) {
                error = moved;
                return notOpened;
            }
            break;
        }
        holdRecord();
        struct stat target;
        if (::stat(path.c_str(), &target) != 0 || output->replacedLock < 0 ||
            FileLocks::IdOf(target) != output->replacedId) {
            // Not the file this job was allowed to replace: it appeared, or changed, meanwhile.
            ReleaseReplaced(*output);
            const Outcome outcome = TakeName(*output, error);
            if (outcome == notOpened && error == EAGAIN)
                continue;
            if (outcome != opened)
                return outcome;
            ClaimRecord()[output->replacedId].writer = this;
        }
        // A file is replaced only by one whose data is on disk.
        if (!synced && (error = Sync(output->lock)) != 0)
            return notOpened;
        synced = true;
        if (::rename(output->temporary.c_str(), path.c_str()) != 0) {
            error = errno;
            return notOpened;
        }
        break;
    }
    if (durable)
        SyncDirectoryOf(path);
    if (output->replacedLock >= 0) {
        holdRecord();
        ReleaseReplaced(*output);
    }
    output->committed = true;
    return opened;
}

void FileClaims::AllowOverwrite(const IString& path) {
    std::lock_guard guard(ClaimRecordLock());
    if (Output* output = Find(path))
        output->mayOverwrite = true;
}

void FileClaims::RenameOutput(const IString& path, const IString& newPath) {
    std::lock_guard guard(ClaimRecordLock());
    if (Output* output = Find(path); output && !output->committed) {
        ReleaseReplaced(*output);
        output->path = newPath;
        output->mayOverwrite = false;
    }
}

void FileClaims::ReleaseReplaced(Output& output) {
    if (output.replacedLock < 0)
        return;
    FileLocks::Close(output.replacedLock);
    ForgetWriter(output.replacedId, this);
}

void FileClaims::Forget(Output& output) {
    ReleaseReplaced(output);
    FileLocks::Close(output.lock);
    ForgetWriter(output.id, this);
}

void FileClaims::DiscardOutput(const IString& path) {
    std::lock_guard guard(ClaimRecordLock());
    Output* output = Find(path);
    if (!output || output->committed)
        return;
    // Only the file this job made goes: a file put at the temporary name by anyone else stays.
    if (FileLocks::Names(output->temporary, output->lock))
        ::unlink(output->temporary.c_str());
    Forget(*output);
    outputs.erase(outputs.begin() + (output - outputs.data()));
}

void FileClaims::DiscardOutputs() {
    std::vector<IString> pending;
    for (const Output& output : outputs)
        if (!output.committed)
            pending.push_back(output.path);
    for (const IString& path : pending)
        DiscardOutput(path);
}

int FileClaims::SyncOutput(const IString& path) const {
    const Output* output = Find(path);
    if (!output || !output->committed)
        return EINVAL;
    if (const int error = Sync(output->lock))
        return error;
    SyncDirectoryOf(path);
    return 0;
}

bool FileClaims::OutputInPlace(const IString& path) const {
    const Output* output = Find(path);
    struct stat status;
    return output && output->committed && FileLocks::Names(path, output->lock) &&
           ::fstat(output->lock, &status) == 0 && status.st_nlink > 0;
}
