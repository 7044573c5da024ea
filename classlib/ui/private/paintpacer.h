#pragma once
// Layer-private: paints each window at most once per frame time. The toolkit paints a window
// after every pass of the event loop that changed it; when jobs keep the loop busy (thousands of
// small files, each with its row and its new record in a pane) that would be thousands of
// paints a second, each laying out and drawing whole views. A paint that comes too soon after
// the window's last one waits until the frame time is over; what changed meanwhile is painted
// together then. Installed once, by the application object.

#include "layeronly.h"

#include <QHash>
#include <QObject>

class PaintPacer : public QObject {
public:
    // The shortest time between two paints of one window.
    static constexpr int frameMilliseconds = 30;

    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Window {
        qint64 lastPaint = 0;
        bool waiting = false; // a request was held back; the timer posts the one that paints
        bool due = false;     // that one has been posted
    };
    QHash<QObject*, Window> windows;
};
