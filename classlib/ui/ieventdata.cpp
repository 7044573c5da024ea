/*
 * A text parameter keeps a shared copy of the text and stores the address of its characters as the
 * value.
 */
#include "ieventdata.h"

IEventData::IEventData(const char* text) : IEventData(IString(text ? text : "")) {}

IEventData::IEventData(const IString& text) : text_(std::make_shared<const IString>(text)) {
    value_ = reinterpret_cast<std::uintptr_t>(text_->c_str());
}
