#pragma once
// The profile's file on disk: where it is, reading it, and putting a new content in its place.
// Used by IProfile only.
//
// A save never leaves a half-written profile and never leaves anything behind that a later run
// does not remove: the new content is written into a file without a name (O_TMPFILE) in the
// profile's directory, which the system drops by itself if the process dies, and only once it
// is complete is it given a name beside the profile (<profile>.<pid>-<n>.tmp) and renamed over
// the profile. A save killed between those two steps, or on a file system without O_TMPFILE
// (where the named file is written instead), leaves that name; the next profile opened or saved
// in the directory removes it once its process is gone.

#include "istring.h"

#include <string>

namespace profilefile {

// Throws IAccessError "<what> <file>: <reason of errno>", with errno as its error id.
[[noreturn]] void Fail(const IString& what, const IString& file, const char* function, unsigned long line);
// Throws IAccessError "<what> <file>: not a regular file".
[[noreturn]] void FailNotRegular(const IString& what, const IString& file, const char* function,
                                 unsigned long line);

// The path with every symbolic link followed, the last one also when what it points to does not
// exist yet, so that a new file is made where the link points and the link stays a link.
IString FollowLinks(const IString& path);

enum class ReadResult { ok, missing, notRegular, failed };
// Reads the whole file when it is a regular file. Nothing else is ever opened: a named pipe
// would block the reader and a device such as /dev/zero would never end. On failed, errno says
// why.
ReadResult ReadRegular(const IString& path, std::string& content);

// Removes the temporary files of saves whose process no longer runs from path's directory.
void RemoveStaleTemporaries(const IString& path);

// Puts content in place of the file at path as one step, with the old file's mode and, where
// the system allows, its owner; a new file is made with the user's umask. Where no file can be
// made beside an existing profile (a directory the user may not write), the profile itself is
// overwritten, flushed and synced; a new one is then not made at all. beforeRename (may be null)
// is called with the temporary name once the content is complete. Throws IAccessError (error
// id: errno) when the content cannot be put in place; the profile is then as it was.
void Replace(const IString& path, const std::string& content, void (*beforeRename)(const IString&));

} // namespace profilefile
