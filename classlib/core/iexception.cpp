/*
 * Keeps each exception's texts with the newest at the back of texts_, and appends location
 * records.
 */
#include "iexception.h"

IException::IException(const IString& errorText, unsigned long errorId, Severity severity)
    : texts_{errorText}, errorId_(errorId), severity_(severity) {}

IString IException::text(std::size_t indexFromTop) const {
    if (indexFromTop >= texts_.size())
        return IString();
    // Index 0 maps to the back: with "a", "b", "c" added in that order, text(1) is "b"; an index
    // past the stack gives an empty string.
    return texts_[texts_.size() - 1 - indexFromTop];
}

IException& IException::appendText(const IString& errorText) {
    texts_.push_back(errorText);
    return *this;
}

IException& IException::setText(const IString& errorText) {
    if (texts_.empty())
        texts_.push_back(errorText);
    else
        texts_.back() = errorText;
    return *this;
}

IException& IException::addLocation(const IExceptionLocation& location) {
    locations_.push_back(location);
    return *this;
}

const char* IException::what() const noexcept {
    // With no text, the exception's class name stands in.
    return texts_.empty() ? name() : texts_.back().c_str();
}
