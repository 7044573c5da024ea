#include "ievent.h"

// A new event answers into its own result slot, while a view copies the original's pointer, so
// setResult on any view reaches the dispatched event; a view must not outlive that event.
IEvent::IEvent(IWindow* window, unsigned long eventId, const IEventData& parameter1,
               const IEventData& parameter2)
    : window_(window), eventId_(eventId), parameter1_(parameter1), parameter2_(parameter2),
      result_(&ownResult_) {}

IEvent::IEvent(IEvent& original)
    : window_(original.window_), eventId_(original.eventId_), parameter1_(original.parameter1_),
      parameter2_(original.parameter2_), result_(original.result_), detail_(original.detail_) {}

IEvent& IEvent::setResult(const IEventData& result) {
    *result_ = result;
    return *this;
}
