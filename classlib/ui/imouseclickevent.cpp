/*
 * Derives a mouse event's button and action from its event id alone.
 */
#include "imouseclickevent.h"

using namespace IEventIds;

// Any id other than the four button-2 ids reads as button 1.
IMouseClickEvent::MouseButton IMouseClickEvent::mouseButton() const {
    switch (eventId()) {
    case WM_BUTTON2DOWN:
    case WM_BUTTON2UP:
    case WM_BUTTON2DBLCLK:
    case WM_BUTTON2CLICK:
        return button2;
    default:
        return button1;
    }
}

// The click ids, and any other id, read as click.
IMouseClickEvent::MouseAction IMouseClickEvent::mouseAction() const {
    switch (eventId()) {
    case WM_BUTTON1DOWN:
    case WM_BUTTON2DOWN:
        return down;
    case WM_BUTTON1UP:
    case WM_BUTTON2UP:
        return up;
    case WM_BUTTON1DBLCLK:
    case WM_BUTTON2DBLCLK:
        return doubleClick;
    default:
        return click;
    }
}
