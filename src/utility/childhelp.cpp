#include "childhelp.h"

#include "iapplication.h"
#include "iexception.h"
#include "iframewindow.h"
#include "ihelpwindow.h"

using namespace IEventIds;

namespace {
const char* const sourceName = "utility/childhelp";
// The lines that the locations of the handler's refusals name: fixed numbers rather than this
// file's lines, so that a report names the same place however the code around it moves.
// Attaching to a null frame.
constexpr unsigned long nullFrameAttachLine = 42;
// Detaching from a null frame.
constexpr unsigned long nullFrameDetachLine = 50;
// Attaching to a window that is not a frame.
constexpr unsigned long plainWindowAttachLine = 59;
// Detaching from a window that is not a frame.
constexpr unsigned long plainWindowDetachLine = 67;

[[noreturn]] void ThrowNullFrame(unsigned long line, const char* function) {
    IInvalidParameter failure("The following expression must be true, but evaluated to false: frame != 0", 1,
                              IException::recoverable);
    failure.addLocation({sourceName, function, line});
    throw failure;
}

[[noreturn]] void ThrowPlainWindow(unsigned long line, const char* function) {
    IInvalidRequest failure(IApplication::exists()
                                ? IApplication::current().layerText(40020, "The request is not supported.")
                                : IString("The request is not supported."),
                            2, IException::recoverable);
    failure.addLocation({sourceName, function, line});
    throw failure;
}
} // namespace

ChildFrameHelpHandler::ChildFrameHelpHandler() = default;

ChildFrameHelpHandler::~ChildFrameHelpHandler() = default;

ChildFrameHelpHandler& ChildFrameHelpHandler::handleEventsFor(IFrameWindow* frame) {
    if (!frame)
        ThrowNullFrame(nullFrameAttachLine, "ChildFrameHelpHandler::handleEventsFor(IFrameWindow*)");
    IHandler::handleEventsFor(static_cast<IWindow*>(frame));
    return *this;
}

ChildFrameHelpHandler& ChildFrameHelpHandler::stopHandlingEventsFor(IFrameWindow* frame) {
    if (!frame)
        ThrowNullFrame(nullFrameDetachLine, "ChildFrameHelpHandler::stopHandlingEventsFor(IFrameWindow*)");
    IHandler::stopHandlingEventsFor(static_cast<IWindow*>(frame));
    return *this;
}

IHandler& ChildFrameHelpHandler::handleEventsFor(IWindow*) {
    ThrowPlainWindow(plainWindowAttachLine, "ChildFrameHelpHandler::handleEventsFor(IWindow*)");
}

IHandler& ChildFrameHelpHandler::stopHandlingEventsFor(IWindow*) {
    ThrowPlainWindow(plainWindowDetachLine, "ChildFrameHelpHandler::stopHandlingEventsFor(IWindow*)");
}

bool ChildFrameHelpHandler::dispatchHandlerEvent(IEvent& event) {
    if (event.eventId() == WM_ACTIVATE)
        SetHelpWindowActive(event, event.parameter1().lowNumber() != 0);
    else if (event.eventId() == WM_HELP)
        SetHelpWindowActive(event, true);
    return false;
}

void ChildFrameHelpHandler::SetHelpWindowActive(IEvent& event, bool active) {
    IHelpWindow* help = IHelpWindow::helpWindow(event.window());
    if (!help)
        return;
    if (active)
        help->setActiveWindow(event.window(), event.window());
    else
        help->setActiveWindow(nullptr, nullptr);
}
