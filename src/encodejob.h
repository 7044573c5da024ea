#pragma once
// The encode job: UUEncode's file work tied to a progress row in the main window, the window's
// dialogs and a thread of its own. The codec (encode.h) knows no window; this is all that a
// window adds to it.

#include "encode.h"
#include "ithread.h"
#include "jobthreads.h"

class ISetCanvas;
class IWindow;
class JobHost;
class JobRow;

class EncodeJob final : public UUEncode {
public:
    // Builds its progress row in progressCanvas and starts its thread (Run). The target
    // directory (ending with '/') is the one ProcessFiles read when it started, so that a later
    // change of the main window's cannot split one action. The main window deletes the job when
    // CMD_ENCODE_DONE arrives. User-interface thread; IException when the row cannot be built.
    EncodeJob(const IString& inputPath, ISetCanvas* progressCanvas, JobHost* mainWindow, IWindow* container,
              const IString& targetDirectory);
    ~EncodeJob();

    // The thread body: opens the input, names and writes the parts, grows and shrinks the
    // progress area, then posts CMD_ENCODE_DONE to the main window.
    void Run();

    IThread thread;
    // Its place among the jobs that do file work at once (JobThreads).
    JobTurn turn;
    // The row and the dialogs that progress and questions point to.
    std::unique_ptr<JobProgress> ownedRow;
    std::unique_ptr<EncodeQuestions> ownedQuestions;
    JobRow* row = nullptr;
    JobHost* mainWindow = nullptr;
};
