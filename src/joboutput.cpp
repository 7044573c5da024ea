/*
 * Takes a job's output through the existing-file question, its opening and its final commit, and
 * turns each failure into an error box on the job's progress. Open and Commit each loop over a
 * FileClaims call. An existing file at the name sends them to AskExisting, whose answer either
 * retries the call or ends the attempt. Every report goes through Show as an unrecoverable access
 * error located at the reporting function.
 */
#include "joboutput.h"

#include "encodequestions.h"
#include "globals.h"
#include "iexception.h"
#include "jobprogress.h"
#include "messagetext.h"
#include "pathhelpers.h"

#include <cstdio>

namespace {
constexpr unsigned long messageNotCreated = 5153;
constexpr unsigned long messageNotWritten = 5170;
constexpr unsigned long messageUnexpected = 5175;
// The line that the locations of these reports name: none (0), since each names only the job's
// function that met the failure, wherever in the jobs it was.
constexpr unsigned long noLine = 0;

void Show(JobProgress& progress, const IString& text, const char* function) {
    IAccessError error(text, 0, IException::unrecoverable);
    error.addLocation({"joboutput", function, noLine});
    progress.ShowError(error);
}
} // namespace

// A null questions object answers 2, so with no one to ask, an existing file is skipped. A cancel
// (3) also sets the stop request, and Open and Commit then handle it like a skip.
int JobOutput::AskExisting(EncodeQuestions* questions, const IString& path, IString& newName) {
    const int answer = questions ? questions->AskOverwrite(path, newName) : 2;
    if (answer == 3)
        RequestStop();
    return answer;
}

void JobOutput::ReportRefusal(JobProgress& progress, FileClaims::Outcome outcome, int error,
                              const IString& path) {
    // Only a failed open carries the system's reason; every other refusal takes its message from
    // FileClaims by outcome, with the file name alone.
    const IString text = outcome == FileClaims::notOpened
                             ? MessageText(messageNotCreated, {FileNameOf(path), SystemReason(error)})
                             : MessageText(FileClaims::RefusalMessage(outcome), {FileNameOf(path)});
    Show(progress, text, "JobOutput::ReportRefusal");
}

void JobOutput::ReportWriteFailure(JobProgress& progress, const IString& path, int error) {
    Show(progress, MessageText(messageNotWritten, {FileNameOf(path), SystemReason(error)}),
         "JobOutput::ReportWriteFailure");
}

bool JobOutput::Open(FileClaims& claims, IString& path, bool mayOverwrite, OutFileStream& output,
                     FileMode mode, EncodeQuestions* questions, JobProgress& progress) {
    // Answer 0 retries the same name with replacement allowed. Answer 1 retries with mayOverwrite
    // cleared, so the new name is checked too and may bring the question again. Skip and cancel
    // return false with nothing reported.
    for (;;) {
        int error = 0;
        const FileClaims::Outcome outcome = claims.OpenOutput(path, mayOverwrite, output, mode, error);
        if (outcome == FileClaims::opened)
            return true;
        if (outcome != FileClaims::existsAlready) {
            ReportRefusal(progress, outcome, error, path);
            return false;
        }
        IString newName;
        switch (AskExisting(questions, path, newName)) {
        case 0:
            mayOverwrite = true;
            break;
        case 1:
            path = newName;
            mayOverwrite = false;
            break;
        default:
            return false;
        }
    }
}

bool JobOutput::Commit(FileClaims& claims, IString& path, unsigned permissions, bool durable,
                       EncodeQuestions* questions, JobProgress& progress) {
    for (;;) {
        int error = 0;
        const FileClaims::Outcome outcome = claims.CommitOutput(path, permissions, durable, error);
        if (outcome == FileClaims::opened)
            return true;
        if (outcome == FileClaims::existsAlready) {
            // A file appeared at the name while the job wrote: never replaced without an answer.
            IString newName;
            const int answer = AskExisting(questions, path, newName);
            if (answer == 0) {
                claims.AllowOverwrite(path);
                continue;
            }
            if (answer == 1) {
                claims.RenameOutput(path, newName);
                path = newName;
                continue;
            }
        } else {
            ReportRefusal(progress, outcome, error, path);
        }
        // Skip, cancel and every refusal end here, so the written output is discarded in each
        // failing case; only a refusal was reported first.
        claims.DiscardOutput(path);
        return false;
    }
}

void JobOutput::ReportUnexpected(JobProgress& progress, std::exception_ptr failure) noexcept {
    try {
        // An IException is shown as it is, with its own text and locations. Other exceptions
        // become the general message with their what() text, or "?" when nothing is known of them.
        try {
            std::rethrow_exception(failure);
        } catch (const IException& error) {
            progress.ShowError(error);
        } catch (const std::exception& error) {
            Show(progress, MessageText(messageUnexpected, {IString(error.what())}),
                 "JobOutput::ReportUnexpected");
        } catch (...) {
            Show(progress, MessageText(messageUnexpected, {IString("?")}), "JobOutput::ReportUnexpected");
        }
    } catch (const std::exception& error) {
        // Even the report failed (its text is missing, say): the error goes where it can.
        std::fprintf(stderr, "ostrel: a job ended with an error: %s\n", error.what());
    } catch (...) {
        std::fprintf(stderr, "ostrel: a job ended with an error\n");
    }
}
