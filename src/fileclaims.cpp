#include "fileclaims.h"

#include "messagetext.h"

#include <algorithm>
#include <cerrno>
#include <map>
#include <mutex>
#include <sys/stat.h>

namespace {
constexpr unsigned long messageOwnInput = 5150;
constexpr unsigned long messageOwnOutput = 5151;
constexpr unsigned long messageOtherJob = 5152;

struct Holders {
    const FileClaims* writer = nullptr;
    int readers = 0;
};

std::mutex recordLock;
std::map<FileId, Holders>& Record() {
    static std::map<FileId, Holders> record;
    return record;
}

bool Contains(const std::vector<FileId>& ids, const FileId& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

bool IsDirectory(const IString& path) {
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// The language's texts for the reasons a user can act on; others keep the system's text.
struct Reason {
    int error;
    unsigned long message;
};
constexpr Reason reasons[] = {
    {ENOENT, 5160}, {ENOTDIR, 5161}, {EISDIR, 5162}, {EACCES, 5163}, {EPERM, 5163},
    {ENAMETOOLONG, 5164}, {ENOSPC, 5165}, {EDQUOT, 5165}, {EROFS, 5166}, {ENXIO, 5102},
};
} // namespace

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

bool FileClaims::AddInput(const InFileStream& input) {
    FileId id;
    if (!input.fileId(id))
        return true;
    std::lock_guard lock(recordLock);
    Holders& holders = Record()[id];
    if (holders.writer && holders.writer != this) {
        if (holders.readers == 0)
            Record().erase(id);
        return false;
    }
    ++holders.readers;
    inputs.push_back(id);
    return true;
}

bool FileClaims::AddInput(const IString& path) {
    InFileStream input;
    if (!input.open(path, FileMode::binary))
        return true;
    return AddInput(input);
}

FileClaims::Outcome FileClaims::Check(const FileId& id) const {
    if (Contains(inputs, id))
        return ownInput;
    if (Contains(outputs, id))
        return ownOutput;
    auto found = Record().find(id);
    if (found != Record().end() && (found->second.writer || found->second.readers > 0))
        return otherJobsFile;
    return existsAlready;
}

FileClaims::Outcome FileClaims::OpenExisting(const IString& path, const FileId& id, OutFileStream& output,
                                             FileMode mode, int& error) {
    // Opened without emptying, so that the file's identity is checked on what is really open.
    if (!output.open(path, mode, OutFileStream::existing)) {
        error = output.lastError();
        return notOpened;
    }
    FileId openedId;
    if (!output.fileId(openedId) || openedId != id) {
        output.close();
        error = EAGAIN; // replaced between the look and the open: the caller tries again
        return notOpened;
    }
    if (!output.truncate()) {
        error = output.lastError();
        output.close();
        return notOpened;
    }
    return opened;
}

FileClaims::Outcome FileClaims::OpenOutput(const IString& path, bool mayOverwrite, OutFileStream& output,
                                           FileMode mode, int& error) {
    error = 0;
    std::lock_guard lock(recordLock);
    // A file that comes or goes between the steps below only sends the loop round again.
    for (int round = 0; round < 8; ++round) {
        FileId id;
        if (output.open(path, mode, OutFileStream::createNew)) {
            output.fileId(id);
        } else if (output.lastError() != EEXIST) {
            error = output.lastError();
            return notOpened;
        } else if (!FileIdOf(path, id)) {
            continue; // gone again: a free name once more
        } else if (IsDirectory(path)) {
            error = EISDIR;
            return notOpened;
        } else {
            const Outcome check = Check(id);
            if (check != existsAlready || !mayOverwrite)
                return check;
            const Outcome outcome = OpenExisting(path, id, output, mode, error);
            if (outcome == notOpened && (error == EAGAIN || error == ENOENT))
                continue;
            if (outcome != opened)
                return outcome;
        }
        Record()[id].writer = this;
        outputs.push_back(id);
        return opened;
    }
    error = EAGAIN;
    return notOpened;
}

void FileClaims::ReleaseAll() {
    std::lock_guard lock(recordLock);
    for (const FileId& id : inputs) {
        auto found = Record().find(id);
        if (found != Record().end() && --found->second.readers <= 0 && !found->second.writer)
            Record().erase(found);
    }
    for (const FileId& id : outputs) {
        auto found = Record().find(id);
        if (found != Record().end() && found->second.writer == this) {
            found->second.writer = nullptr;
            if (found->second.readers <= 0)
                Record().erase(found);
        }
    }
    inputs.clear();
    outputs.clear();
}
