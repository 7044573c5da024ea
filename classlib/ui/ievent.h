#pragma once
// An event as the handlers see it: the window it was sent to, its identifier, two parameters and
// a reply. The families' event classes (ICommandEvent, IPaintEvent, ...) are views of one IEvent:
// a reply set through a view lands in the event that the layer dispatched.

#include "ieventdata.h"
#include "ieventids.h"

class IWindow;

class IEvent {
public:
    IEvent(IWindow* window, unsigned long eventId, const IEventData& parameter1 = IEventData(),
           const IEventData& parameter2 = IEventData());
    // A view of another event (the family event classes use this).
    IEvent(IEvent& original);
    virtual ~IEvent() = default;

    IWindow* window() const { return window_; }
    IWindow* dispatchingWindow() const { return window_; }
    unsigned long eventId() const { return eventId_; }
    const IEventData& parameter1() const { return parameter1_; }
    const IEventData& parameter2() const { return parameter2_; }
    const IEventData& result() const { return *result_; }
    IEvent& setResult(const IEventData& result);

    // Layer-internal: what the window system attached (a paint space, a drawn part).
    void* layerDetail() const { return detail_; }
    void setLayerDetail(void* detail) { detail_ = detail; }

private:
    IWindow* window_;
    unsigned long eventId_;
    IEventData parameter1_;
    IEventData parameter2_;
    IEventData ownResult_;
    IEventData* result_;
    void* detail_ = nullptr;
};
