/*
 * Translates the Qt events that the handler families use into IEvents on the widget's IWindow.
 * eventFilter first lets every other event type pass cheaply, then finds the window through
 * IWindow::windowOf and hands the event to the forwarder for its kind. Mouse and paint events, and
 * the click made after a release, only go to the handlers. A resize always lays the window out
 * again, a close becomes a system command and is always stopped, and activation is reported
 * without ever stopping the event. Mouse positions are flipped to count from the bottom-left
 * corner.
 */
#include "winevent.h"

#include "ievent.h"
#include "iwindow.h"
#include "paintspace.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QResizeEvent>

using namespace IEventIds;

namespace {
IEventData packed(long low, long high) {
    // Each value is cut to 16 bits: packed(300, 70000) carries 300 and 4464.
    return IEventData(static_cast<unsigned short>(low), static_cast<unsigned short>(high));
}

// Buttons 1 and 2 are the left and right buttons.
unsigned long buttonBase(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return WM_BUTTON1DOWN;
    case Qt::RightButton:
        return WM_BUTTON2DOWN;
    default:
        // The middle button and any other button give 0, which forwardMouse treats as an event not
        // to forward.
        return 0;
    }
}

// Mouse positions travel as the window system gives them: from the bottom-left corner.
IEventData mousePosition(QWidget* widget, const QMouseEvent* mouse) {
    QPoint p = mouse->position().toPoint();
    // In a widget 100 pixels high, Qt's y 0 (the top row) becomes 99, and y 99 becomes 0.
    return packed(p.x(), widget->height() - 1 - p.y());
}

bool forwardMouse(IWindow* window, QWidget* widget, QEvent* event) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    unsigned long base = buttonBase(mouse->button());
    if (!base)
        return false;
    // Press, release and double-click are the button's base id plus 0, 1 and 2.
    unsigned long offset = event->type() == QEvent::MouseButtonPress     ? 0
                           : event->type() == QEvent::MouseButtonRelease ? 1
                                                                         : 2;
    IEvent ievent(window, base + offset, mousePosition(widget, mouse), IEventData(0));
    bool consumed = window->dispatchToHandlers(ievent);
    // A release inside the window completes a click, which the handlers hear next.
    if (offset == 1 && widget->rect().contains(mouse->position().toPoint()) && IWindow::windowOf(widget)) {
        IEvent click(window, base == WM_BUTTON1DOWN ? WM_BUTTON1CLICK : WM_BUTTON2CLICK,
                     mousePosition(widget, mouse), IEventData(0));
        // The click is dispatched before consumed is tested, so an earlier consumption never keeps
        // it from the handlers.
        consumed = window->dispatchToHandlers(click) || consumed;
    }
    return consumed;
}

bool forwardPaint(IWindow* window, QWidget* widget, QEvent* event) {
    // The space lives in this call, so any painter a handler asked for ends when dispatch returns,
    // before Qt goes on with the event.
    PaintSpace space;
    space.widget = widget;
    space.area = static_cast<QPaintEvent*>(event)->rect();
    IEvent ievent(window, WM_PAINT);
    ievent.setLayerDetail(&space);
    return window->dispatchToHandlers(ievent);
}

bool forwardResize(IWindow* window, QEvent* event) {
    auto* resize = static_cast<QResizeEvent*>(event);
    IEvent ievent(window, WM_SIZE, packed(resize->oldSize().width(), resize->oldSize().height()),
                  packed(resize->size().width(), resize->size().height()));
    bool consumed = window->dispatchToHandlers(ievent);
    // The layout runs after the handlers, even when one of them consumed the resize.
    window->setLayoutDistorted(IWindow::layoutChanged, 0);
    window->layout();
    return consumed;
}

bool forwardClose(IWindow* window, QEvent* event) {
    // The window system's close button is the system command SC_CLOSE; the frame's default
    // processing decides what closing means, so Qt never closes on its own.
    event->ignore();
    // Ignoring the event keeps Qt from closing the window; returning true keeps the event from the
    // widget's own closeEvent.
    IEvent ievent(window, WM_SYSCOMMAND, IEventData(SC_CLOSE), IEventData(CMDSRC_MENU));
    window->dispatchEvent(ievent);
    return true;
}

bool forwardActivation(IWindow* window, bool active) {
    IEvent ievent(window, WM_ACTIVATE, IEventData(active ? 1 : 0), IEventData(0));
    window->dispatchToHandlers(ievent);
    // Returning false lets Qt's own activation processing run, whatever the handlers did.
    return false;
}
} // namespace

EventForwarder* EventForwarder::instance() {
    // The forwarder is made once and never deleted, so it outlives every widget it filters.
    static EventForwarder* forwarder = new EventForwarder;
    return forwarder;
}

bool EventForwarder::eventFilter(QObject* watched, QEvent* event) {
    // Most events concern no handler: they pass before the widget's window is looked up.
    switch (event->type()) {
    case QEvent::Paint:
    case QEvent::Resize:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Close:
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
        break;
    default:
        return false;
    }
    // Only widgets can have a window.
    if (!watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    IWindow* window = IWindow::windowOf(widget);
    if (!window)
        return false;
    switch (event->type()) {
    case QEvent::Paint:
        // Without handlers a paint goes to the widget untouched; a resize is forwarded even then,
        // because it drives the layout.
        return window->hasHandlers() && forwardPaint(window, widget, event);
    case QEvent::Resize:
        return forwardResize(window, event);
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return window->hasHandlers() && forwardMouse(window, widget, event);
    case QEvent::Close:
        // Close and activation concern top-level widgets only; events for child widgets pass.
        return widget->isWindow() && forwardClose(window, event);
    case QEvent::WindowActivate:
        return widget->isWindow() && forwardActivation(window, true);
    case QEvent::WindowDeactivate:
        return widget->isWindow() && forwardActivation(window, false);
    default:
        return false;
    }
}
