#include "idmtestdrag.h"

#include "dragsession.h"
#include "uithread.h"

unsigned long IDMTestDrag::itemCount(IContainerControl& source, ICnrObj* pointerRecord) {
    return UiThread::call([&] {
        auto drag = DragSession::begin(source, pointerRecord);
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
