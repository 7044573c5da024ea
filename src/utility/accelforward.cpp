#include "accelforward.h"

#include "iwindow.h"

AccelForwardHandler::AccelForwardHandler() = default;

AccelForwardHandler::~AccelForwardHandler() = default;

bool AccelForwardHandler::dispatchHandlerEvent(IEvent& event) {
    if (event.eventId() != IEventIds::WM_TRANSLATEACCEL)
        return false;
    // Without a parent window the reply stays 0: the key was not translated.
    if (IWindow* parent = event.window() ? event.window()->parent() : nullptr)
        event.setResult(parent->sendEvent(event.eventId(), event.parameter1(), event.parameter2()));
    return true;
}
