#pragma once
// One parameter of an event: a number, a pointer, or a text. A text given here is copied, so a
// sender that posts a text never has to keep its characters alive; the receiver reads them with
// asText() (or asPointer()) while it handles the event.

#include "istring.h"

#include <cstdint>
#include <memory>

class IEventData {
public:
    IEventData(unsigned long number = 0) : value_(number) {}
    IEventData(int number) : value_(static_cast<unsigned long>(number)) {}
    IEventData(long number) : value_(static_cast<unsigned long>(number)) {}
    IEventData(unsigned int number) : value_(number) {}
    IEventData(void* pointer) : value_(reinterpret_cast<std::uintptr_t>(pointer)) {}
    // Two 16-bit halves, low first (a window id and a notification code, an x and a y).
    IEventData(unsigned short low, unsigned short high)
        : value_(low | (static_cast<unsigned long>(high) << 16)) {}
    // Texts are copied.
    IEventData(const char* text);
    IEventData(const IString& text);

    // True when the parameter is a text copied by the layer.
    bool isText() const { return text_ != nullptr; }
    unsigned long asUnsignedLong() const { return static_cast<unsigned long>(value_); }
    long asLong() const { return static_cast<long>(value_); }
    // For a text: its copied characters, zero-terminated.
    void* asPointer() const { return reinterpret_cast<void*>(value_); }
    const char* asText() const { return reinterpret_cast<const char*>(value_); }
    unsigned short lowNumber() const { return static_cast<unsigned short>(value_ & 0xFFFF); }
    unsigned short highNumber() const { return static_cast<unsigned short>((value_ >> 16) & 0xFFFF); }

private:
    std::uintptr_t value_ = 0;
    std::shared_ptr<const IString> text_;
};
