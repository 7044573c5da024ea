#pragma once
// A command (WM_COMMAND) or system command (WM_SYSCOMMAND): the command id in the first
// parameter and one value in the second (the source of a menu or button command, or the value
// that a window posted with the command: a number, a pointer or a copied text).

#include "ievent.h"

class ICommandEvent : public IEvent {
public:
    explicit ICommandEvent(IEvent& event) : IEvent(event) {}
    unsigned long commandId() const { return parameter1().asUnsignedLong(); }
    const IEventData& value() const { return parameter2(); }
};
