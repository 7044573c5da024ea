#pragma once
// The status of a path, as the name checks of the file-name dialogs ask for it. Safe from any
// thread.

#include "istring.h"

namespace IPathInfo {
// Error codes in the numbers the dialogs test.
inline constexpr unsigned long noError = 0;
inline constexpr unsigned long fileNotFound = 2; // the directory exists, the name does not
inline constexpr unsigned long pathNotFound = 3; // a directory on the way does not exist
inline constexpr unsigned long accessDenied = 5;
inline constexpr unsigned long otherError = 87;

// Queries the path's status (following symbolic links); isDirectory is set on success.
unsigned long query(const IString& path, bool& isDirectory);
// True when the path exists and is neither a regular file nor a directory (a named pipe, socket
// or device, following symbolic links): nothing to read or write as a file.
bool isSpecialFile(const IString& path);
} // namespace IPathInfo
