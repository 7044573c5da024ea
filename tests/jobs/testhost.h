#pragma once
// A stand-in for the main window in the job tests: a frame with a progress canvas that counts
// the rows added and removed, keeps the job collections and deletes a job when its finish
// command arrives, as the main window does; and a pane stand-in that records CMD_FILE_CREATED.

#include "decodejob.h"
#include "encodejob.h"
#include "icommandhandler.h"
#include "iframewindow.h"
#include "isetcanvas.h"
#include "jobhost.h"

#include <atomic>
#include <mutex>
#include <set>
#include <string>
#include <vector>

class TestHost : public IFrameWindow, public ICommandHandler, public JobHost {
public:
    explicit TestHost(const IString& targetDirectory);
    ~TestHost() override;

    bool AddProgressRow(std::uint32_t rowHeight) override;
    void RemoveProgressRow(std::int32_t rowHeight, const std::function<void()>& hideRow = {}) override;
    IString TargetDirectory() const override { return target; }
    IWindow* HostWindow() override { return this; }

    // Runs events until both collections are empty; false after the time-out.
    bool WaitForJobs();

    IString target;
    ISetCanvas progressCanvas;
    std::set<DecodeJob*> aUUDecodeSet;
    std::set<EncodeJob*> aUUEncodeList;
    std::atomic<int> rows{0};
    std::atomic<int> rowsAdded{0};
    std::atomic<int> maxRows{0}; // the most rows at once
    // Rows removed by a thread still in the idle-time class, and while stopRequested was set.
    std::atomic<int> removalsAtIdleTime{0};
    std::atomic<int> removalsWhileStopping{0};
    std::vector<unsigned long> finishCommands;

protected:
    bool command(ICommandEvent& event) override;
};

class RecordingPane : public IFrameWindow, public ICommandHandler {
public:
    RecordingPane();
    ~RecordingPane() override;
    std::vector<std::string> created;

protected:
    bool command(ICommandEvent& event) override;
};
