#pragma once
// A job's progress row in the main window's progress area: a raised frame on pale grey with the
// shortened name of the file being read, a progress bar with a blue ribbon, the percentage
// ("0%" at first) and the shortened name of the file being written. It is the job's JobProgress:
// its error boxes are owned by the progress area and its notices posted to the pane.
//
// The row's updates come from the job's thread and reach the user-interface thread without the
// job waiting there: a job does not stand still while the windows catch up. What the job asks
// for meanwhile is gathered, so that a row busy with percentages sends one update, not one per
// percent; what it shows is always the latest. The row outlives its updates: the job goes only
// on its finish command, which is queued after them.
//
// A row's windows (the raised frame on pale grey, its labels and its bar) are made only when the
// row is first shown (when its job has added its share to the progress area, once its turn to do
// file work has come): the progress area shows the rows of the jobs at work, and an action of
// thousands of files waiting for their turns holds no windows for them. What a job shows before
// its row is shown is kept and shown with it. A row is first shown at the next frame after its
// job asked for it (frames come a frame time apart, the least time between two paints of a
// window), or at once when the job shows a box: a row that its job gives up before then is never
// made, as it would be shown and hidden again before anything of it is painted. Thousands of
// small files make only the rows of the jobs at work at each frame.
//
// Built on the user-interface thread; destroyed with its job, on the user-interface thread.

#include "imulticellcanvas.h"
#include "ioutlinebox.h"
#include "iprogressindicator.h"
#include "isetcanvas.h"
#include "istatictext.h"
#include "jobprogress.h"
#include "ribbondrawhandler.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

class JobHost;
class JobTurn;

class JobRow : public JobProgress {
public:
    // progressCanvas holds the row; the main window's width sizes its columns, once; container
    // receives CMD_FILE_CREATED.
    JobRow(ISetCanvas* progressCanvas, IWindow* mainWindow, IWindow* container);
    ~JobRow() override = default;

    // The column widths of a main window w units wide: columns 3, 4, 5 and 6.
    struct Widths {
        std::int32_t input, bar, percent, output;
    };
    static Widths WidthsFor(long mainWindowWidth);

    // The progress area is shown if hidden; the arm moves to tick 0.
    void ShowArea();
    // The row is seen from the time its job has added its share to the progress area (ShowRow)
    // until the job removes that share again (Leave; the row itself goes with the job), so that
    // the area's content is the rows of the jobs at work, which removing a row weighs the area's
    // size against. What the job shows in the row meanwhile is shown in it all the same.
    void ShowRow();
    // At the end of the job's run, on its thread: removes the job's share of the progress area
    // (MainWindow::RemoveProgressRow, when shareAdded) and hides the row in the same call, one job
    // at a time, so that no other job's removal sees this row after its share is gone.
    void Leave(JobHost& host, bool shareAdded);

    void SetInputName(const IString& path) override;
    void SetOutputName(const IString& path, bool shorten) override;
    void ShowRowContents() override;
    void ShowPercent(unsigned percent) override;
    void ShowError(const IException& error) override;
    void FileCreated(const IString& path) override;

    std::uint32_t rowHeight = 0;
    std::int32_t inputLabelWidth = 0;
    std::int32_t outputLabelWidth = 0;

    // The labels and the bar of a row, made when the row first shows something.
    struct Contents {
        explicit Contents(IMultiCellCanvas& rowCanvas);
        ~Contents();
        IStaticText inputLabel;
        IProgressIndicator progressBar;
        IStaticText percentLabel;
        IStaticText outputLabel;
        RibbonDrawHandler ribbonPainter;
    };

    // The raised frame: a canvas of cells edged white at the top and left, dark grey at the
    // bottom and right.
    struct Frame {
        explicit Frame(ISetCanvas* progressCanvas);
        IMultiCellCanvas rowCanvas;
        IOutlineBox rightEdge;
        IOutlineBox topEdge;
        IOutlineBox leftEdge;
        IOutlineBox bottomEdge;
    };

    ISetCanvas* progressCanvas;
    IWindow* container;
    // The job's turn, lent out while an error box waits for the user (null: none).
    JobTurn* turn = nullptr;

    // The row's frame and contents, made now if they are not yet. User-interface thread.
    Frame& RowFrame();
    Contents& RowContents();
    // Shows what is pending, in the order the job's calls come in (user-interface thread).
    void ShowPending();
    // The time between two frames, at which rows asked for meanwhile are first shown.
    static constexpr int frameMilliseconds = 30;
    // Whether the row's windows have been made (tests).
    bool HasWindows() const { return frame != nullptr; }

private:
    // What the job has asked the row to show and the user-interface thread has not shown yet.
    struct Pending {
        bool queued = false; // an update is on its way to the user-interface thread
        bool hide = false;
        bool show = false;
        bool area = false;
        bool hasInput = false;
        IString input;
        bool hasOutput = false;
        IString output;
        bool shortenOutput = false;
        bool contents = false;
        bool hasPercent = false;
        unsigned percent = 0;
    };

    void LayoutRow(Frame& made);
    void SetLabel(IStaticText& label, std::int32_t width, IString path);
    // Records a change (any thread) and sends an update unless one is on its way.
    void Update(const std::function<void(Pending&)>& change);

    // Makes the row's first showing due now (user-interface thread).
    void ShowWithoutDelay();
    // Has ShowPending called again at the next frame (user-interface thread).
    void WaitForNextFrame();
    // Hides the row as its job's share of the area goes; a row on the screen for less than a
    // frame stays (its windows leave with the frame after) so that it is painted at least once.
    void LeaveArea();

    std::mutex pendingLock;
    Pending pending;
    bool firstShowDelayed = false; // user-interface thread
    std::chrono::steady_clock::time_point shownAt;
    // Expires with the row: a delayed first showing that comes after it has gone does nothing.
    std::shared_ptr<JobRow*> lifetime = std::make_shared<JobRow*>(this);

    bool contentsShown = false;
    bool rowShown = false;
    bool rowGone = false; // hidden for good
    std::int32_t barWidth = 0;
    std::int32_t percentWidth = 0;
    // The contents are children of the frame's canvas: they go first.
    std::unique_ptr<Frame> frame;
    std::unique_ptr<Contents> contents;
};
