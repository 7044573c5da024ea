#pragma once
// One record, for the whole program, of the files that running jobs read and write, by file
// identity (device and inode) so that no spelling of a path gets past it. Every job keeps one
// FileClaims: its inputs are recorded when it opens them, and every output is created through
// it, so that no two jobs ever write one file, no job writes a file that a running job reads,
// and no job writes over its own input or an earlier output of its own. "Overwrite" thus always
// means a user's existing file. A job's claims last until it releases them or the object goes.
// Thread-safe: jobs on any thread share the record under one lock.

#include "filestream.h"
#include "istring.h"

#include <vector>

class FileClaims {
public:
    enum Outcome {
        opened,        // the output is open and recorded as this job's
        existsAlready, // a user's file stands at the name; only opened when the caller may overwrite
        ownInput,      // the name is a file this job reads
        ownOutput,     // the name is an earlier output of this job
        otherJobsFile, // another running job reads or writes that file
        notOpened      // the system refused: error holds its errno
    };

    FileClaims() = default;
    ~FileClaims();
    FileClaims(const FileClaims&) = delete;
    FileClaims& operator=(const FileClaims&) = delete;

    // Records the open input as read by this job. False, and nothing recorded, when a running job
    // writes that file.
    bool AddInput(const InFileStream& input);
    // Records the file at path as read by this job (a part to decode); false as AddInput. A path
    // that names no file is passed over: its reading fails later and is reported there.
    bool AddInput(const IString& path);
    // Opens path for writing in mode as this job's output: a free name is created without ever
    // replacing a file that appears meanwhile; a user's existing file is emptied and taken only
    // when mayOverwrite. A directory at the name counts as a refusal of the system (EISDIR).
    Outcome OpenOutput(const IString& path, bool mayOverwrite, OutFileStream& output, FileMode mode, int& error);
    // Gives up every claim of this job (its files stay as they are).
    void ReleaseAll();

    // The message id that tells a user why the name is refused, for the three refusals above.
    static unsigned long RefusalMessage(Outcome outcome);

private:
    Outcome Check(const FileId& id) const;
    Outcome OpenExisting(const IString& path, const FileId& id, OutFileStream& output, FileMode mode, int& error);

    std::vector<FileId> inputs;
    std::vector<FileId> outputs;
};

// The text of a failed create or open for the user: the system's reason for errno in the
// language of the program, or the system's own English text where the language has none.
IString SystemReason(int error);
