#pragma once
// One record, for the whole program, of the files that running jobs read and write, by file
// identity (device and inode) so that no spelling of a path gets past it. Every job keeps one
// FileClaims: its inputs are recorded when it opens them, and every output is created through
// it, so that no two jobs ever write one file, no job writes a file that a running job reads,
// and no job writes over its own input or an earlier output of its own. "Overwrite" thus always
// means a user's existing file. A job's claims last until it releases them or the object goes.
//
// Across processes: every claim also holds an open-file-description lock on its file (shared for
// a file read, exclusive for a file written, the user's file that an output is to replace
// included), so that a second instance of the program meets the same refusals as a second job;
// a lock that another process holds counts as another job's claim. A file system without such
// locks leaves the program's own record as the only guard.
//
// Outputs are written beside their names. OpenOutput creates a temporary file in the same
// directory (TemporaryNameOf: hidden, and named as unfinished), and CommitOutput moves it under
// its name once it is complete: a file that appeared at the name meanwhile is never replaced
// unless overwriting was allowed, and a user's file that is replaced stays as it was until then.
// An output that is not committed is removed again (DiscardOutput, ReleaseAll). A temporary file
// left by a process that was killed is recognised by its name and its missing lock: the next job
// that writes that output removes it, and the panes may delete it, as nobody holds it any more.
//
// Thread-safe: jobs on any thread share the record under one lock; one FileClaims belongs to
// one job and is used by that job's thread only.

#include "filestream.h"
#include "istring.h"

#include <cstdint>
#include <vector>

class FileClaims {
public:
    enum Outcome {
        opened,        // the output is open (committed) and recorded as this job's
        existsAlready, // a user's file stands at the name; only opened when the caller may overwrite
        ownInput,      // the name is a file this job reads
        ownOutput,     // the name is an earlier output of this job
        otherJobsFile, // another running job (of this or another instance) reads or writes that file
        notOpened      // the system refused: error holds its errno, or one of the reasons below
    };
    // Reasons of a refusal that are no system error numbers (SystemReason has texts for them).
    static constexpr int danglingLink = -1;     // a symbolic link to a file that does not exist
    static constexpr int removedMeanwhile = -2; // the file was removed while it was written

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
    // The descriptor that holds the claim of the input recorded for path (the file locked for
    // this job, to be read through it), or -1 when none is held.
    int InputHandle(const IString& path) const;
    // The size the input recorded for path had when it was claimed; false when none is held.
    bool InputSize(const IString& path, std::uint64_t& size) const;

    // Opens a temporary file beside path for writing in mode as this job's output for path. A
    // user's file at path is taken (and locked) only when mayOverwrite; a symbolic link at path
    // counts as the file it leads to. A directory at the name counts as a refusal of the system
    // (EISDIR), a named pipe, socket or device as ENXIO, a link that leads nowhere as danglingLink.
    Outcome OpenOutput(const IString& path, bool mayOverwrite, OutFileStream& output, FileMode mode,
                       int& error);
    // Puts the output of path, written and closed, under its name with the permission bits
    // given: its data first reaches the disk when durable is set or a file is replaced (then the
    // directory too, when durable). A file that stands at the name and is not the one this job
    // was allowed to replace gives existsAlready (unless overwriting was allowed) or a refusal;
    // the output then stays pending, for AllowOverwrite, RenameOutput or DiscardOutput.
    Outcome CommitOutput(const IString& path, unsigned permissions, bool durable, int& error);
    // The user chose to replace the file at the pending output's name.
    void AllowOverwrite(const IString& path);
    // The pending output of path is to go under newPath instead.
    void RenameOutput(const IString& path, const IString& newPath);
    // Removes the output of path if it was not committed, and gives up its claims.
    void DiscardOutput(const IString& path);
    // The same for every output of this job that was not committed.
    void DiscardOutputs();
    // True when the committed output of path is still the file at path: the same file, not
    // deleted meanwhile.
    bool OutputInPlace(const IString& path) const;
    // Puts the committed output of path, and its name, on disk (fsync of the file and its
    // directory). Returns 0, or the errno of the failure.
    int SyncOutput(const IString& path) const;
    // Deletes the input at path (a decoded part) by the panes' rule (DeleteUserFile), once it is
    // no longer claimed by this job, and only while path still names the file the job read.
    // Returns 0 when it is gone, else the reason (an errno).
    int DeleteInput(const IString& path);
    // Gives up every claim of this job; outputs that were not committed are removed.
    void ReleaseAll();

    // The message id that tells a user why the name is refused, for the three refusals above.
    static unsigned long RefusalMessage(Outcome outcome);
    // Where the output for path is written until it is complete: a hidden name in the same
    // directory, ending in ".ostrel-incomplete" (a long name is cut and keeps its hash).
    static IString TemporaryNameOf(const IString& path);
    // True while a running job of this or another instance reads or writes the regular file at
    // path (a symbolic link counts as itself). Any thread.
    static bool InUse(const IString& path);
    // The permission bits a new file gets from the user's umask: 0666 less the umask.
    static unsigned NewFilePermissions();

private:
    struct Input {
        FileId id;
        IString path;
        int lock = -1; // holds the shared lock
        std::uint64_t size = 0;
    };
    struct Output {
        IString path;
        IString temporary;
        FileId id;
        int lock = -1; // the temporary file, exclusively locked
        bool mayOverwrite = false;
        bool committed = false;
        FileId replacedId; // the user's file at the name that this output may replace
        int replacedLock = -1;
    };

    // The limit of open files is raised at a job's first claim (a claim holds an open file).
    void RaiseLimitOnce();
    // The input claimed for path whose claim holds an open file, or null.
    const Input* HeldInput(const IString& path) const;
    Outcome Check(const FileId& id) const;
    bool AddInputLocked(const FileId& id, const IString& path, int lock, std::uint64_t size = 0);
    Outcome ClaimName(Output& output, int& error);
    Outcome TakeName(Output& output, int& error);
    Outcome CreateTemporary(Output& output, int& error);
    Outcome TakeOverTemporary(Output& output, int& error);
    Output* Find(const IString& path);
    const Output* Find(const IString& path) const;
    void ReleaseReplaced(Output& output);
    void Forget(Output& output);

    std::vector<Input> inputs;
    std::vector<Output> outputs;
    bool limitRaised = false;
};

// The text of a failed create or open for the user: the system's reason for errno in the
// language of the program, or the system's own English text where the language has none.
IString SystemReason(int error);
