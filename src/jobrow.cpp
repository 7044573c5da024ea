#include "jobrow.h"

#include "commands.h"
#include "ieventids.h"
#include "iexception.h"
#include "ifont.h"
#include "imessagebox.h"
#include "jobhost.h"
#include "jobthreads.h"
#include "pathhelpers.h"
#include "uithread.h"

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace {
const IColor white(IColor::white);
const IColor darkGray(IColor::darkGray);
const IColor paleGray(IColor::paleGray);
constexpr std::int32_t labelMargin = 4;
} // namespace

JobRow::Widths JobRow::WidthsFor(long mainWindowWidth) {
    const float u = static_cast<float>(mainWindowWidth / 24);
    Widths widths{};
    widths.input = static_cast<std::int32_t>(6.0f * u);
    widths.bar = static_cast<std::int32_t>(9.0f * u + u / 1.5);
    widths.percent = static_cast<std::int32_t>(1.5 * u);
    widths.output =
        static_cast<std::int32_t>(mainWindowWidth - widths.input - widths.bar - widths.percent - 40);
    return widths;
}

JobRow::JobRow(ISetCanvas* progressCanvas, IWindow* mainWindow, IWindow* container)
    : rowHeight(2 + 20 + 2), progressCanvas(progressCanvas), container(container) {
    const Widths widths = WidthsFor(mainWindow->size().width());
    inputLabelWidth = widths.input;
    outputLabelWidth = widths.output;
    barWidth = widths.bar;
    percentWidth = widths.percent;
}

JobRow::Frame::Frame(ISetCanvas* progressCanvas)
    // Put together hidden; shown once its parts are in place.
    : rowCanvas(1, progressCanvas, progressCanvas, IRectangle(), 0), rightEdge(2, &rowCanvas, &rowCanvas),
      topEdge(3, &rowCanvas, &rowCanvas), leftEdge(4, &rowCanvas, &rowCanvas),
      bottomEdge(5, &rowCanvas, &rowCanvas) {
    topEdge.setMinimumSize(ISize(0, 2));
    leftEdge.setMinimumSize(ISize(2, 0));
    rightEdge.setMinimumSize(ISize(2, 0));
    bottomEdge.setMinimumSize(ISize(0, 2));
    topEdge.setColor(white);
    leftEdge.setColor(white);
    rightEdge.setColor(darkGray);
    bottomEdge.setColor(darkGray);
}

JobRow::Frame& JobRow::RowFrame() {
    if (!frame) {
        frame = std::make_unique<Frame>(progressCanvas);
        LayoutRow(*frame);
    }
    return *frame;
}

JobRow::Contents::Contents(IMultiCellCanvas& rowCanvas)
    : inputLabel(6, &rowCanvas, &rowCanvas, IRectangle(), 0),
      progressBar(7, &rowCanvas, &rowCanvas, IRectangle(), 101, 0,
                  IProgressIndicator::readOnly | IProgressIndicator::ribbonStrip),
      percentLabel(8, &rowCanvas, &rowCanvas, IRectangle(), 0),
      outputLabel(9, &rowCanvas, &rowCanvas, IRectangle(), 0) {}

JobRow::Contents& JobRow::RowContents() {
    if (contents)
        return *contents;
    IMultiCellCanvas& rowCanvas = RowFrame().rowCanvas;
    contents = std::make_unique<Contents>(rowCanvas);
    Contents& c = *contents;
    c.inputLabel.setAlignment(IStaticText::centerLeft);
    c.inputLabel.setMinimumSize(ISize(inputLabelWidth, c.inputLabel.minimumSize().height()));
    c.inputLabel.sizeTo(ISize(inputLabelWidth, c.inputLabel.size().height()));
    c.outputLabel.setAlignment(IStaticText::centerLeft);
    c.percentLabel.setAlignment(IStaticText::centerLeft);
    c.percentLabel.setMinimumSize(ISize(percentWidth, c.percentLabel.minimumSize().height()));
    rowCanvas.addToCell(&c.inputLabel, 3, 2, 1, 1)
        .addToCell(&c.progressBar, 4, 2, 1, 1)
        .addToCell(&c.percentLabel, 5, 2, 1, 1)
        .addToCell(&c.outputLabel, 6, 2, 1, 1);
    c.percentLabel.setText("0%");
    c.progressBar.setBackgroundColor(paleGray);
    c.progressBar.enableDrawItem();
    c.progressBar.sizeTo(ISize(barWidth, 15));
    c.ribbonPainter.handleEventsFor(&c.progressBar);
    return c;
}

JobRow::Contents::~Contents() {
    ribbonPainter.stopHandlingEventsFor(&progressBar);
}

void JobRow::LayoutRow(Frame& made) {
    // The cells of the contents (columns 3 to 6 of row 2) are filled when they are made.
    made.rowCanvas.addToCell(&made.leftEdge, 1, 2, 1, 1)
        .addToCell(&made.topEdge, 1, 1, 8, 1)
        .addToCell(&made.rightEdge, 8, 2, 1, 2)
        .addToCell(&made.bottomEdge, 1, 3, 8, 1);
    made.rowCanvas.setColumnWidth(1, 2, false)
        .setColumnWidth(2, 4, false)
        .setColumnWidth(3, inputLabelWidth, true)
        .setColumnWidth(4, barWidth, true)
        .setColumnWidth(5, percentWidth, false)
        .setColumnWidth(6, outputLabelWidth, true)
        .setColumnWidth(7, 4, false)
        .setColumnWidth(8, 2, false);
    made.rowCanvas.setRowHeight(1, 2, false).setRowHeight(2, 20, false).setRowHeight(3, 2, false);
    made.rowCanvas.setBackgroundColor(paleGray);
}

void JobRow::Update(const std::function<void(Pending&)>& change) {
    std::lock_guard lock(pendingLock);
    change(pending);
    if (pending.queued)
        return;
    pending.queued = true;
    UiThread::post([this] {
        if (!UiThread::isShutDown()) // the loop has ended: the row may be gone
            ShowPending();
    });
}

void JobRow::ShowPending() {
    Pending shown;
    bool area = false;
    bool held = false;
    bool waitForFrame = false;
    {
        std::lock_guard lock(pendingLock);
        area = std::exchange(pending.area, false);
        if (!rowShown && pending.show && !pending.hide && !firstShowDelayed) {
            // The update stays on its way: it comes back at the next frame.
            firstShowDelayed = true;
            held = waitForFrame = true;
        } else if (!rowShown && !pending.show && !pending.hide) {
            // Nothing of a row is shown before the row itself: what the job asked for waits with
            // it, and the job's next request sends another update.
            pending.queued = false;
            held = true;
        } else {
            shown = pending;
            pending = Pending();
        }
    }
    if (waitForFrame)
        WaitForNextFrame();
    if (area && !progressCanvas->isVisible())
        progressCanvas->show();
    if (held || rowGone)
        return;
    rowGone = shown.hide;
    // A row given up (Leave) before it was shown is never made: it would be hidden again before
    // anything of it is painted. One that was shown shows what was asked for before, as its share
    // of the area is weighed with it, and nothing after.
    if (rowGone && !rowShown)
        return;
    Contents& c = RowContents();
    if (area)
        c.progressBar.moveArmToTick(0);
    if (shown.hasInput)
        SetLabel(c.inputLabel, inputLabelWidth, shown.input);
    if (shown.hasOutput) {
        if (shown.shortenOutput)
            SetLabel(c.outputLabel, outputLabelWidth, shown.output);
        else
            c.outputLabel.setText(shown.output);
    }
    if (shown.contents && !contentsShown) {
        contentsShown = true;
        c.inputLabel.show();
        c.progressBar.show();
        c.percentLabel.show();
        c.outputLabel.show();
    }
    if (shown.hasPercent) {
        c.percentLabel.setText(IString(std::to_string(shown.percent).c_str()) + "%");
        c.progressBar.moveArmToTick(shown.percent);
    }
    // The row is shown once its parts are in place: it is laid out once, not for each of them.
    if (shown.show && !rowShown) {
        rowShown = true;
        frame->rowCanvas.show();
        shownAt = std::chrono::steady_clock::now();
    }
}

void JobRow::ShowArea() {
    Update([](Pending& p) { p.area = true; });
}

void JobRow::ShowRow() {
    Update([](Pending& p) { p.show = true; });
}

void JobRow::Leave(JobHost& host, bool shareAdded) {
    // Nothing the job asked for before is shown once the row is hidden.
    if (!shareAdded) {
        Update([](Pending& p) { p.hide = true; });
        return;
    }
    // The removal of the share carries the row's last update: one call to the user-interface
    // thread for both (an update already on its way comes before it).
    {
        std::lock_guard lock(pendingLock);
        pending.hide = true;
    }
    host.RemoveProgressRow(static_cast<std::int32_t>(rowHeight), [this] {
        ShowPending();
        LeaveArea();
    });
}

void JobRow::SetLabel(IStaticText& label, std::int32_t width, IString path) {
    // A column too narrow for any text shows the fill characters alone.
    const long room = static_cast<long>(width) - labelMargin;
    ShortenPath(static_cast<unsigned long>(room > 0 ? room : 0), IFont(&label), path, '.');
    label.setText(path);
}

void JobRow::SetInputName(const IString& path) {
    Update([&](Pending& p) {
        p.hasInput = true;
        p.input = path;
    });
}

void JobRow::SetOutputName(const IString& path, bool shorten) {
    Update([&](Pending& p) {
        p.hasOutput = true;
        p.output = path;
        p.shortenOutput = shorten;
    });
}

void JobRow::ShowRowContents() {
    Update([](Pending& p) { p.contents = true; });
}

void JobRow::ShowPercent(unsigned percent) {
    Update([percent](Pending& p) {
        p.hasPercent = true;
        p.percent = percent;
    });
}

namespace {
using Clock = std::chrono::steady_clock;
constexpr auto frameTime = std::chrono::milliseconds(JobRow::frameMilliseconds);

// The windows of a row whose job has gone before the row was on the screen for a frame: kept
// until then, so that every row shown is painted at least once.
struct LeavingRow {
    std::unique_ptr<JobRow::Frame> frame;
    std::unique_ptr<JobRow::Contents> contents; // goes before the frame it lies in
    Clock::time_point until;
};

// The rows waiting for the next frame to be first shown, the rows leaving, and when the last
// frame was. A row is looked at again at the frame after its job asked for it: the rows of the
// jobs at work then are shown, those given up meanwhile never made. User-interface thread; never
// destroyed (rows may still leave while the program ends).
struct Frames {
    std::vector<std::weak_ptr<JobRow*>> rowsWaiting;
    std::vector<LeavingRow> rowsLeaving;
    bool due = false;
    Clock::time_point last;
};
Frames& frames = *new Frames;

void Schedule();

void OnFrame() {
    frames.due = false;
    frames.last = Clock::now();
    std::vector<std::weak_ptr<JobRow*>> rows;
    rows.swap(frames.rowsWaiting);
    if (UiThread::isShutDown())
        return;
    std::erase_if(frames.rowsLeaving, [](const LeavingRow& row) { return row.until <= frames.last; });
    for (const auto& alive : rows)
        if (auto row = alive.lock())
            (*row)->ShowPending();
    if (!frames.rowsLeaving.empty())
        Schedule();
}

void Schedule() {
    if (frames.due)
        return;
    frames.due = true;
    const auto since = Clock::now() - frames.last;
    const auto wait =
        since >= frameTime ? frameTime : std::chrono::ceil<std::chrono::milliseconds>(frameTime - since);
    UiThread::postAfter(static_cast<int>(wait.count()), OnFrame);
}
} // namespace

void JobRow::WaitForNextFrame() {
    frames.rowsWaiting.push_back(lifetime);
    Schedule();
}

void JobRow::LeaveArea() {
    if (!frame)
        return;
    const Clock::time_point until = shownAt + frameTime;
    if (Clock::now() >= until) {
        frame->rowCanvas.hide();
        return;
    }
    frames.rowsLeaving.push_back({std::move(frame), std::move(contents), until});
    Schedule();
}

void JobRow::ShowWithoutDelay() {
    if (rowShown)
        return;
    firstShowDelayed = true; // a delay under way, or none to come
    ShowPending();
}

void JobRow::ShowError(const IException& error) {
    // The box tells about the job whose row shows: the row does not wait for its delay.
    UiThread::run([this] { ShowWithoutDelay(); });
    JobTurn::UserWait waiting(turn);
    IMessageBox(progressCanvas).show(error);
}

void JobRow::FileCreated(const IString& path) {
    if (container)
        container->postEvent(IEventIds::WM_COMMAND, CMD_FILE_CREATED, path);
}
