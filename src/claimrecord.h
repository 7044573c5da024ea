#pragma once
// The program-wide record behind FileClaims (its two source files share it): who holds each
// file, by identity. Used only under ClaimRecordLock().

#include "filestream.h"

#include <map>
#include <mutex>

class FileClaims;

struct ClaimHolders {
    const FileClaims* writer = nullptr;
    int readers = 0;
};

std::mutex& ClaimRecordLock();
std::map<FileId, ClaimHolders>& ClaimRecord();
// Every claim holds an open file for its lock, a job of a thousand parts a thousand of them: the
// process's limit of open files is raised as far as the system lets it.
void RaiseDescriptorLimit();
// Takes writer's claim off the file (the entry goes when nobody holds the file any more).
void ForgetWriter(const FileId& id, const FileClaims* writer);
