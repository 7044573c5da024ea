/*
 * Runs test drags on the user-interface thread, each one beginning a DragSession from the source
 * record and stopping at the step it checks; hover instead keeps one session current and sends
 * real drag enter and move events to the target's viewport until leave clears it.
 */
#include "idmtestdrag.h"

#include "dragsession.h"
#include "icnrctl.h"
#include "uithread.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCursor>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QPixmap>

unsigned long IDMTestDrag::itemCount(IContainerControl& source, ICnrObj* pointerRecord) {
    return UiThread::call([&] {
        auto drag = DragSession::begin(source, pointerRecord);
        // When no session begins (nothing draggable under pointerRecord), the count is zero.
        return drag ? drag->numberOfItems() : 0UL;
    });
}

bool IDMTestDrag::isAccepted(IContainerControl& source, ICnrObj* pointerRecord, IWindow& target,
                             ICnrObj* overRecord) {
    return UiThread::call([&] {
        auto drag = DragSession::begin(source, pointerRecord);
        unsigned long operation = 0;
        return drag && DragSession::enter(target, overRecord, *drag, operation);
    });
}

bool IDMTestDrag::drop(IContainerControl& source, ICnrObj* pointerRecord, IWindow& target,
                       ICnrObj* overRecord) {
    return UiThread::call([&] {
        auto drag = DragSession::begin(source, pointerRecord);
        unsigned long operation = 0;
        // The drop runs only after the target accepted on enter; a refusal returns false and
        // nothing is dropped.
        if (!drag || !DragSession::enter(target, overRecord, *drag, operation))
            return false;
        DragSession::drop(target, overRecord, *drag);
        return true;
    });
}

bool IDMTestDrag::discard(IContainerControl& source, ICnrObj* pointerRecord) {
    return UiThread::call([&] {
        auto drag = DragSession::begin(source, pointerRecord);
        return drag && DragSession::discard(*drag);
    });
}

ISize IDMTestDrag::imageSize(IContainerControl& source, ICnrObj* pointerRecord) {
    return UiThread::call([&] {
        auto drag = DragSession::begin(source, pointerRecord);
        // A drag that does not start reports an empty size.
        if (!drag)
            return ISize();
        QPixmap image = DragSession::image(*drag);
        return ISize(image.width(), image.height());
    });
}

bool IDMTestDrag::hover(IContainerControl& source, ICnrObj* pointerRecord, IContainerControl& target,
                        const IPoint& where) {
    return UiThread::call([&] {
        auto* area = qobject_cast<QAbstractScrollArea*>(target.qtWidget());
        if (!area)
            return false;
        // A session left current by an earlier hover is reused, so repeated hovers move the same
        // drag until leave() clears it.
        if (!DragSession::current()) {
            auto drag = DragSession::begin(source, pointerRecord);
            if (!drag)
                return false;
            DragSession::setCurrent(drag);
        }
        QWidget* viewport = area->viewport();
        // where counts from the bottom-left, while the viewport counts y from the top: y = 0 on a
        // viewport 200 pixels high becomes row 199.
        QPointF point(static_cast<double>(where.x()),
                      viewport->height() - 1 - static_cast<double>(where.y()));
        QCursor::setPos(viewport->mapToGlobal(point.toPoint()));
        QMimeData data;
        // The payload is this process's id, under DragSession's format.
        data.setData(DragSession::mimeFormat(), QByteArray::number(QApplication::applicationPid()));
        QDragEnterEvent enter(point.toPoint(), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &enter);
        // Enter comes first, then move; the answer is whether the move was accepted.
        QDragMoveEvent move(point.toPoint(), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &move);
        return move.isAccepted();
    });
}

void IDMTestDrag::leave(IContainerControl& target) {
    UiThread::run([&] {
        auto* area = qobject_cast<QAbstractScrollArea*>(target.qtWidget());
        if (area) {
            QDragLeaveEvent leaving;
            QApplication::sendEvent(area->viewport(), &leaving);
        }
        // Cleared even when the target is not a scroll area, so the next hover begins a new
        // session.
        DragSession::setCurrent(nullptr);
    });
}
