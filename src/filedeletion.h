#pragma once
// Deleting a user's file by one rule for every way the panes offer (the delete command and a
// discard by drag).

#include "istring.h"

// Deletes the file at path, unless it is write-protected: a file without any write permission
// bit was made read-only on purpose and is kept, refused with EACCES (checked on the bits, as
// permission checks do not bind a privileged user; a symbolic link counts as itself, so deleting
// one never depends on what it points to). Returns 0 when the file is gone, else the errno.
// Safe from any thread.
int DeleteUserFile(const IString& path);
