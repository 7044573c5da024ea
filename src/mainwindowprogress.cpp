// The progress area: it grows by one row's share of the main window per job row, up to
// maxProgressPercent, and scrolls once it has reached it.
#include "mainwindow.h"

#include "progressarea.h"
#include "uithread.h"

bool MainWindow::AddProgressRow(std::uint32_t rowHeight) {
    // Carried whole to the user-interface thread: calls from several job threads never interleave.
    return UiThread::call([&] {
        bool grew = false;
        unsigned long p = clientCanvas.splitWindowPercentage(&progressViewPort);
        if (p < maxProgressPercent) {
            unsigned long q =
                PercentAfterAdd(p, progressRows, size().height(), rowHeight, maxProgressPercent);
            clientCanvas.setSplitWindowPercentage(&progressViewPort, q);
            clientCanvas.setSplitWindowPercentage(&paneCanvas, 100 - q);
            grew = true;
            Repaint();
        } else {
            ScrollToNewestRow();
        }
        ++progressRows;
        return grew;
    });
}

void MainWindow::RemoveProgressRow(std::int32_t rowHeight, const std::function<void()>& hideRow) {
    UiThread::run([&] {
        unsigned long p = clientCanvas.splitWindowPercentage(&progressViewPort);
        long contentHeight = progressViewPort.viewWindowSize().height();
        if (hideRow)
            hideRow();
        // A removal without its addition must not wrap the count around.
        if (progressRows > 0)
            --progressRows;
        std::optional<unsigned long> q =
            PercentAfterRemove(p, contentHeight, progressRows, size().height(), rowHeight);
        if (!q)
            return;
        clientCanvas.setSplitWindowPercentage(&progressViewPort, *q);
        clientCanvas.setSplitWindowPercentage(&paneCanvas, 100 - *q);
        Repaint();
    });
}

void MainWindow::Later(std::function<void()> work) {
    // Dropped when the window is gone by then, or the loop has ended.
    UiThread::post([alive = std::weak_ptr<MainWindow*>(lifetime), work = std::move(work)] {
        if (!alive.expired() && !UiThread::isShutDown())
            work();
    });
}

void MainWindow::ScrollToNewestRow() {
    // Rows added one after the other (a whole action's) are laid out and scrolled to once, when
    // the loop comes round, not once each: the scroll comes after the last of them.
    if (scrollPending)
        return;
    scrollPending = true;
    Later([this] {
        scrollPending = false;
        progressViewPort.scrollViewVerticallyTo(
            static_cast<unsigned long>(progressViewPort.viewWindowSize().height()));
    });
}

void MainWindow::Repaint() {
    // The window and its children are painted anew when the loop comes round, once for all the
    // rows that came and went meanwhile. Only a new split calls for it: a row that only scrolls
    // the area, or goes without changing its size, repaints what it changes itself (and a whole
    // window repainted for each of thousands of rows would cost more than their jobs).
    invalidate();
}
