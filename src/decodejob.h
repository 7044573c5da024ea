#pragma once
// The decode job: UUDecode's file work tied to a progress row in the main window, the window's
// questions and boxes, and a thread of its own. The codec (decode.h) knows no window; this is
// all that a window adds to it.

#include "decode.h"
#include "ithread.h"
#include "jobthreads.h"

class ISetCanvas;
class IWindow;
class JobHost;
class JobRow;

class DecodeJob final : public UUDecode {
public:
    // Builds its progress row in progressCanvas, grows the progress area and starts its thread
    // (Run). The main window deletes the job when CMD_DECODE_DONE arrives. User-interface thread;
    // IException when the row cannot be built.
    DecodeJob(const DecodeEntry& entry, ISetCanvas* progressCanvas, JobHost* mainWindow, IWindow* container);
    ~DecodeJob();

    // The thread body: decodes, deletes the parts when asked and the output is whole, removes
    // the row, then posts CMD_FILE_CREATED to the pane and CMD_DECODE_DONE to the main window.
    // Whatever fails on the way is reported; the job always finishes.
    void Run();

    IThread thread;
    // Its place among the jobs that do file work at once (JobThreads).
    JobTurn turn;
    // The row that progress points to.
    std::unique_ptr<JobProgress> ownedRow;
    JobRow* row = nullptr;
    JobHost* mainWindow = nullptr;
    // The existing-file question that questions points to.
    std::unique_ptr<EncodeQuestions> ownedQuestions;
};
