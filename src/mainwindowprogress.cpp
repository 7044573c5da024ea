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
        } else {
            refresh();
            progressViewPort.scrollViewVerticallyTo(
                static_cast<unsigned long>(progressViewPort.viewWindowSize().height()));
        }
        ++progressRows;
        refresh();
        return grew;
    });
}

void MainWindow::RemoveProgressRow(std::int32_t rowHeight) {
    UiThread::run([&] {
        unsigned long p = clientCanvas.splitWindowPercentage(&progressViewPort);
        long contentHeight = progressViewPort.viewWindowSize().height();
        // A removal without its addition must not wrap the count around.
        if (progressRows > 0)
            --progressRows;
        std::optional<unsigned long> q =
            PercentAfterRemove(p, contentHeight, progressRows, size().height(), rowHeight);
        if (!q)
            return;
        clientCanvas.setSplitWindowPercentage(&progressViewPort, *q);
        clientCanvas.setSplitWindowPercentage(&paneCanvas, 100 - *q);
        refresh();
    });
}
