#pragma once
// Open-file-description locks (F_OFD_SETLK) on whole files, with the small helpers around them.
// Such a lock belongs to one open file: it conflicts with locks taken through any other open of
// the file, in this process or another, and it goes when the last descriptor of that open file
// is closed (also when the process ends, however it ends).

#include "filestream.h"
#include "istring.h"

#include <sys/stat.h>

namespace FileLocks {
// Opens path with access (O_RDONLY or O_WRONLY) without blocking and without creating; only a
// regular file counts (anything else gives -1 with errno ENXIO). With followLinks false a
// symbolic link at path is refused (ELOOP). Returns the descriptor, or -1 with errno set; status
// (when given) receives the file's status as it was opened.
int OpenRegular(const IString& path, int access, bool followLinks = true, struct stat* status = nullptr);
// Locks fd's whole file, shared or exclusive. False only when another open file holds a lock in
// the way; where the file system has no such locks the call counts as done.
bool Lock(int fd, bool exclusive);
// True when an open file other than fd's holds any lock on fd's file.
bool LockedByOthers(int fd);
// True when any open file holds a lock on the regular file at path (links followed as asked).
bool LockedAt(const IString& path, bool followLinks = true);
// Identities of a file status, of an open descriptor, of the file at path (links followed).
FileId IdOf(const struct stat& status);
bool IdOf(int fd, FileId& id);
// True when path (not followed) names the file open as fd.
bool Names(const IString& path, int fd);
void Close(int& fd);
} // namespace FileLocks
