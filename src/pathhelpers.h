#pragma once
// Helpers for path strings. The separator is '/', the character the names call a backslash.
// None of them touches the file system; all are safe to call from any thread.

#include "istring.h"

class IFontMetrics;

// Makes path end with a separator; an empty path becomes "/".
void AppendBackslash(IString& path);
// The part after the last separator: the whole path when it has none, empty when it ends in one.
IString FileNameOf(const IString& path);
// Shortens path to fit width (in the font's units) by cutting characters out of the directory
// part from its right end (or, failing that, off the end) and marking the cut with three fill
// characters. The result may be wider than width by at most one fill character. A path that is
// UTF-8 loses whole characters; any other path is cut byte by byte.
void ShortenPath(unsigned long width, const IFontMetrics& font, IString& path, char fill);
