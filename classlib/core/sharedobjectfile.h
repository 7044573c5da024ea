#pragma once
// Whether a file holds a whole shared object of this machine's kind, checked from its headers
// before the loader maps it. The loader maps each segment by the sizes the headers give; a file
// cut short (an interrupted copy or install, a full disk) still opens, and the first read of a
// page past its end kills the process with SIGBUS. Reading the headers with pread first costs a
// few hundred bytes and never touches a page that is not there.

#include "istring.h"

// Empty when the file at path is a shared object of this machine's word size and byte order
// whose program headers, segments and sections all lie inside the file; otherwise the reason.
IString WholeSharedObjectProblem(const IString& path);
