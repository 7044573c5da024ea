// The record of the jobs' files: inputs, the checks of a name against the record and the locks,
// and giving claims up. The outputs are in fileclaimsoutput.cpp.
#include "fileclaims.h"

#include "claimrecord.h"
#include "filedeletion.h"
#include "filelocks.h"
#include "messagetext.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr unsigned long messageOwnInput = 5150;
constexpr unsigned long messageOwnOutput = 5151;
constexpr unsigned long messageOtherJob = 5152;

// The language's texts for the reasons a user can act on; others keep the system's text.
struct Reason {
    int error;
    unsigned long message;
};
constexpr Reason reasons[] = {
    {ENOENT, 5160},
    {ENOTDIR, 5161},
    {EISDIR, 5162},
    {EACCES, 5163},
    {EPERM, 5163},
    {ENAMETOOLONG, 5164},
    {ENOSPC, 5165},
    {EDQUOT, 5165},
    {EROFS, 5166},
    {ENXIO, 5102},
    {FileClaims::danglingLink, 5174},
    {FileClaims::removedMeanwhile, 5176},
    {EFBIG, 5177},
    {EIO, 5178},
    {EMFILE, 5179},
    {ENFILE, 5179},
    {ELOOP, 5180},
    {EEXIST, 5181},
    {EXDEV, 5182},
};
} // namespace

void RaiseDescriptorLimit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max)
        return;
    limit.rlim_cur =
        limit.rlim_max == RLIM_INFINITY ? std::max<rlim_t>(limit.rlim_cur, 1 << 20) : limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);
}

std::mutex& ClaimRecordLock() {
    static std::mutex lock;
    return lock;
}

std::map<FileId, ClaimHolders>& ClaimRecord() {
    static std::map<FileId, ClaimHolders> record;
    return record;
}

void ForgetWriter(const FileId& id, const FileClaims* writer) {
    auto found = ClaimRecord().find(id);
    if (found == ClaimRecord().end() || found->second.writer != writer)
        return;
    found->second.writer = nullptr;
    if (found->second.readers <= 0)
        ClaimRecord().erase(found);
}

IString SystemReason(int error) {
    for (const Reason& reason : reasons)
        if (reason.error == error)
            return MessageText(reason.message);
    return SystemErrorText(error);
}

FileClaims::~FileClaims() {
    ReleaseAll();
}

unsigned long FileClaims::RefusalMessage(Outcome outcome) {
    switch (outcome) {
    case ownInput:
        return messageOwnInput;
    case ownOutput:
        return messageOwnOutput;
    default:
        return messageOtherJob;
    }
}

unsigned FileClaims::NewFilePermissions() {
    // Read from the process's status: setting the mask to read it would race with other threads.
    unsigned mask = 022;
    if (std::FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        while (std::fgets(line, sizeof line, status))
            if (std::sscanf(line, "Umask: %o", &mask) == 1)
                break;
        std::fclose(status);
    }
    return 0666u & ~mask;
}

bool FileClaims::AddInputLocked(const FileId& id, const IString& path, int lock, std::uint64_t size) {
    // Another job (of this instance or another) writes it. Asked before the record is: the
    // system's answer takes as long as any call, and the jobs share the record's lock.
    if (lock >= 0 && !FileLocks::Lock(lock, false)) {
        FileLocks::Close(lock);
        return false;
    }
    std::unique_lock guard(ClaimRecordLock());
    auto found = ClaimRecord().find(id);
    // A file another job writes is refused; the writer's claim stays as it is.
    if (found != ClaimRecord().end() && found->second.writer && found->second.writer != this) {
        guard.unlock();
        FileLocks::Close(lock);
        return false;
    }
    ++ClaimRecord()[id].readers;
    inputs.push_back({id, path, lock, size});
    return true;
}

bool FileClaims::AddInput(const InFileStream& input) {
    RaiseLimitOnce();
    FileId id;
    if (!input.fileId(id))
        return true;
    // The lock goes with the open file the job reads, for as long as the claim lasts.
    return AddInputLocked(id, IString(), ::fcntl(input.handle(), F_DUPFD_CLOEXEC, 0));
}

bool FileClaims::AddInput(const IString& path) {
    RaiseLimitOnce();
    struct stat opened;
    const int lock = FileLocks::OpenRegular(path, O_RDONLY, true, &opened);
    if (lock >= 0)
        return AddInputLocked(FileLocks::IdOf(opened), path, lock,
                              static_cast<std::uint64_t>(opened.st_size));
    // Not opened: a missing file is passed over (its reading fails and is reported there); a
    // file that cannot be opened now (unreadable, too many open files) is recorded unlocked.
    struct stat status;
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return true;
    return AddInputLocked(FileLocks::IdOf(status), path, -1);
}

const FileClaims::Input* FileClaims::HeldInput(const IString& path) const {
    for (const Input& input : inputs)
        if (input.lock >= 0 && !input.path.isEmpty() && input.path == path)
            return &input;
    return nullptr;
}

bool FileClaims::InputSize(const IString& path, std::uint64_t& size) const {
    const Input* input = HeldInput(path);
    if (input)
        size = input->size;
    return input != nullptr;
}

void FileClaims::RaiseLimitOnce() {
    if (!limitRaised)
        RaiseDescriptorLimit();
    limitRaised = true;
}

int FileClaims::InputHandle(const IString& path) const {
    const Input* input = HeldInput(path);
    return input ? input->lock : -1;
}

FileClaims::Outcome FileClaims::Check(const FileId& id) const {
    if (std::any_of(inputs.begin(), inputs.end(), [&](const Input& input) { return input.id == id; }))
        return ownInput;
    if (std::any_of(outputs.begin(), outputs.end(), [&](const Output& output) { return output.id == id; }))
        return ownOutput;
    auto found = ClaimRecord().find(id);
    if (found != ClaimRecord().end() && (found->second.writer || found->second.readers > 0))
        return otherJobsFile;
    return existsAlready;
}

bool FileClaims::InUse(const IString& path) {
    struct stat status;
    if (::lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    {
        std::lock_guard guard(ClaimRecordLock());
        auto found = ClaimRecord().find(FileLocks::IdOf(status));
        if (found != ClaimRecord().end() && (found->second.writer || found->second.readers > 0))
            return true;
    }
    return FileLocks::LockedAt(path, false);
}

int FileClaims::DeleteInput(const IString& path) {
    auto input =
        std::find_if(inputs.begin(), inputs.end(), [&](const Input& each) { return each.path == path; });
    if (input == inputs.end())
        return DeleteUserFile(path);
    const FileId id = input->id;
    {
        std::lock_guard guard(ClaimRecordLock());
        auto found = ClaimRecord().find(id);
        if (found != ClaimRecord().end() && --found->second.readers <= 0 && !found->second.writer)
            ClaimRecord().erase(found);
    }
    FileLocks::Close(input->lock);
    inputs.erase(input);
    return DeleteUserFile(path, &id);
}

void FileClaims::ReleaseAll() {
    // A job gives its claims up on its own thread; its deletion on the user-interface thread then
    // finds nothing to give up and need not wait for the record that running jobs share.
    if (inputs.empty() && outputs.empty())
        return;
    DiscardOutputs();
    // The files are let go first, outside the record's lock, which the running jobs share: until
    // the record is changed, the claims stand there as they did while the files were held.
    // What is left are committed outputs, whose commit let the replaced file go already.
    for (Input& input : inputs)
        FileLocks::Close(input.lock);
    for (Output& output : outputs)
        FileLocks::Close(output.lock);
    std::lock_guard guard(ClaimRecordLock());
    for (Input& input : inputs) {
        auto found = ClaimRecord().find(input.id);
        if (found != ClaimRecord().end() && --found->second.readers <= 0 && !found->second.writer)
            ClaimRecord().erase(found);
    }
    for (Output& output : outputs)
        Forget(output); // its file is closed: the record alone
    inputs.clear();
    outputs.clear();
}
