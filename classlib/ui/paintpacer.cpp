#include "paintpacer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {
qint64 Now() {
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}
} // namespace

void PaintPacer::install() {
    static PaintPacer* pacer = nullptr;
    if (!pacer) {
        pacer = new PaintPacer;
        QCoreApplication::instance()->installEventFilter(pacer);
    }
}

bool PaintPacer::eventFilter(QObject* watched, QEvent* event) {
    // Only widgets' events are read: the wake-ups that job threads post for the user-interface
    // thread were written on those threads.
    if (!watched->isWidgetType() || event->type() != QEvent::UpdateRequest ||
        !static_cast<QWidget*>(watched)->isWindow())
        return false;
    auto found = windows.find(watched);
    if (found == windows.end()) {
        found = windows.insert(watched, Window());
        // A window that goes takes its entry with it.
        connect(watched, &QObject::destroyed, this, [this, watched] { windows.remove(watched); });
    }
    Window& window = found.value();
    const qint64 now = Now();
    if (!window.waiting &&
        (window.due || window.lastPaint == 0 || now - window.lastPaint >= frameMilliseconds)) {
        window.due = false;
        window.lastPaint = now;
        return false; // painted now
    }
    if (!window.waiting) {
        // The window's request is held back; a new one comes when the frame time is over. Until
        // it is painted the window asks for no other.
        window.waiting = true;
        QTimer::singleShot(
            static_cast<int>(frameMilliseconds - (now - window.lastPaint)), watched, [this, watched] {
                auto again = windows.find(watched);
                if (again == windows.end())
                    return;
                // The request posted now is the one that paints: it passes whenever it comes.
                again->waiting = false;
                again->due = true;
                QCoreApplication::postEvent(watched, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
            });
    }
    return true;
}
