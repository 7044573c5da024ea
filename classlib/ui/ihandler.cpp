/*
 * Keeps a handler's list of windows and forwards attach and detach to those windows on the
 * user-interface thread. By default it consumes nothing.
 */
#include "ihandler.h"

#include "ievent.h"
#include "iwindow.h"
#include "uithread.h"

#include <algorithm>

IHandler::~IHandler() {
    UiThread::run([this] {
        // Walks a copy of windows_, so the loop stays valid even if removeHandler edits the list.
        for (IWindow* window : std::vector<IWindow*>(windows_))
            window->removeHandler(this);
    });
}

IHandler& IHandler::handleEventsFor(IWindow* window) {
    if (window)
        UiThread::run([&] { window->addHandler(this); });
    return *this;
}

IHandler& IHandler::stopHandlingEventsFor(IWindow* window) {
    if (window)
        UiThread::run([&] { window->removeHandler(this); });
    return *this;
}

IHandler& IHandler::enable(bool enable) {
    enabled_ = enable;
    return *this;
}

bool IHandler::dispatchHandlerEvent(IEvent&) {
    return false;
}

void IHandler::defaultProcedure(IEvent& event) {
    if (event.window())
        event.window()->defaultProcedure(event);
}
