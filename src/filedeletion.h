#pragma once
// Deleting a user's file by one rule for every way the program deletes one: the panes' delete
// command, a discard by drag, and a decode job deleting its parts.

#include "filestream.h"
#include "istring.h"

// Deletes the file at path, unless
// - it is write-protected: a file without any write permission bit was made read-only on
//   purpose and is kept, refused with EACCES (checked on the bits, as permission checks do not
//   bind a privileged user);
// - a running job of this or another instance of the program reads or writes it: kept, EBUSY;
// - expected is given and path no longer names that file (it was replaced or moved): ESTALE.
// A symbolic link counts as itself, so deleting one never depends on what it points to. Returns
// 0 when the file is gone, else the errno. Safe from any thread.
int DeleteUserFile(const IString& path, const FileId* expected = nullptr);
