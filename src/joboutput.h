#pragma once
// What both kinds of job do around writing an output: the existing-file question when a user's
// file stands at the output's name (also when it appeared after ProcessFiles looked), putting a
// complete output under its name, and the boxes that say why an output was refused or failed.
// Each runs on the job's thread; questions may be null (then an existing file is skipped).

#include "fileclaims.h"
#include "filestream.h"
#include "istring.h"

#include <exception>

class EncodeQuestions;
class JobProgress;

namespace JobOutput {
// The existing-file question about path: 0 = overwrite, 1 = write under newName, 2 = skip the
// file, 3 = cancel everything (stopRequested is then set).
int AskExisting(EncodeQuestions* questions, const IString& path, IString& newName);
// Opens the output of path through claims (a user's file is replaced only when mayOverwrite or
// when the user says so; path may become the new name the user gives). False when it was not
// opened: a refusal or failure has been reported, a skip or cancel has not.
bool Open(FileClaims& claims, IString& path, bool mayOverwrite, OutFileStream& output, FileMode mode,
          EncodeQuestions* questions, JobProgress& progress);
// Puts the complete output of path in place (FileClaims::CommitOutput), asking when a file
// appeared at its name; path becomes the name it has then. False when it is not in place: the
// output has been removed, and a refusal or failure reported.
bool Commit(FileClaims& claims, IString& path, unsigned permissions, bool durable, EncodeQuestions* questions,
            JobProgress& progress);
// Reports why an output could not be opened or put in place (refusals and the system's reason).
void ReportRefusal(JobProgress& progress, FileClaims::Outcome outcome, int error, const IString& path);
// Reports an output whose writing failed, with the system's reason.
void ReportWriteFailure(JobProgress& progress, const IString& path, int error);
// Reports an exception that ended a job's work; throws nothing, whatever the exception.
void ReportUnexpected(JobProgress& progress, std::exception_ptr failure) noexcept;
} // namespace JobOutput
