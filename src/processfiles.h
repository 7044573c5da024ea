#pragma once
// Classification of the files of one drop or process command, and their dispatch to jobs.
// The recognition of encoded text is here; the passes that build the jobs come with the jobs.

#include "decodeentry.h"
#include "istring.h"

#include <map>
#include <set>

class MainWindow;

class ProcessFiles {
public:
    enum CheckResult { encodedWithBegin = 0, encodedContinuation = 1, notEncoded = 2 };

    // Reads at most the first 512 lines (pieces of up to 510 characters) of the file in text
    // mode. 0: eight consecutive full lines and a begin line; 1: the lines without a begin line
    // (a later part); 2: anything else, a file that cannot be read included. For 0, name receives
    // the begin line's name as a plain file name; a name that cannot serve as one (empty, ".",
    // "..", longer than a file name may be) makes the file count as not encoded text (2).
    static int CheckEncoded(const IString& path, IString& name);
    // The begin line's name as a file name in the target directory: every directory part (up to
    // a '/' or a backslash) dropped; empty when nothing usable is left.
    static IString SafeOutputName(const IString& word);

private:
    std::map<IString, DecodeEntry> aDecodeEntrySet;
    std::set<IString> aUUEncodeFileSet;
    MainWindow* mainWindow = nullptr;
};
