/*
 * Shows the wait cursor over the whole application and restores the arrow, tracking the state in
 * one flag on the user-interface thread.
 */
#include "isystempointer.h"

#include "uithread.h"

#include <QApplication>
#include <QCursor>

namespace {
bool waitShown = false;
}

void ISystemPointer::showWait() {
    UiThread::run([] {
        // The flag keeps Qt's override stack to one entry, so repeated showWait calls need only
        // one showArrow.
        if (!waitShown)
            QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        waitShown = true;
    });
}

void ISystemPointer::showArrow() {
    UiThread::run([] {
        if (waitShown)
            QApplication::restoreOverrideCursor();
        waitShown = false;
    });
}

bool ISystemPointer::isWaitShown() {
    return UiThread::call([] { return waitShown; });
}
