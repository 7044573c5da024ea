/*
 * Implements IString's number texts, searches and edits on the std::string it wraps, turning its
 * 1-based positions into std::string's 0-based ones on the way in and back on the way out, with 0
 * for "not found". Edits return *this so they chain, as strip chains stripLeading and
 * stripTrailing.
 */
#include "istring.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <ostream>

IString::IString(int value) : s_(std::to_string(value)) {}
IString::IString(unsigned value) : s_(std::to_string(value)) {}
IString::IString(long value) : s_(std::to_string(value)) {}
IString::IString(unsigned long value) : s_(std::to_string(value)) {}
IString::IString(long long value) : s_(std::to_string(value)) {}
IString::IString(unsigned long long value) : s_(std::to_string(value)) {}

// Position 0 counts as 1, and a start past the end gives an empty string; "abcdef".subString(2, 3)
// takes substr(1, 3), "bcd".
IString IString::subString(std::size_t pos, std::size_t length) const {
    if (pos < 1)
        pos = 1;
    if (pos > s_.size())
        return IString();
    return IString(s_.substr(pos - 1, length));
}

std::size_t IString::indexOf(const IString& text, std::size_t startPos) const {
    if (startPos < 1)
        startPos = 1;
    // A start just past the end is still searched, so an empty text is found there:
    // "ab".indexOf("", 3) gives 3.
    if (startPos > s_.size() + 1)
        return 0;
    std::size_t found = s_.find(text.s_, startPos - 1);
    return found == std::string::npos ? 0 : found + 1;
}

std::size_t IString::indexOf(char c, std::size_t startPos) const {
    return indexOf(IString(c), startPos);
}

std::size_t IString::lastIndexOf(const IString& text, std::size_t startPos) const {
    if (startPos == 0)
        return 0;
    // npos searches the whole string; otherwise rfind starts at index startPos - 1, so a match
    // beginning at or before startPos counts.
    std::size_t found = s_.rfind(text.s_, startPos == npos ? npos : startPos - 1);
    return found == std::string::npos ? 0 : found + 1;
}

std::size_t IString::lastIndexOf(char c, std::size_t startPos) const {
    return lastIndexOf(IString(c), startPos);
}

IString& IString::change(const IString& oldText, const IString& newText, std::size_t startPos,
                         std::size_t maxChanges) {
    if (oldText.isEmpty() || startPos < 1)
        return *this;
    std::size_t at = startPos - 1;
    for (std::size_t done = 0; done < maxChanges; ++done) {
        at = s_.find(oldText.s_, at);
        if (at == std::string::npos)
            break;
        s_.replace(at, oldText.s_.size(), newText.s_);
        // Searching on after the inserted text means "a" changed to "aa" in "aa" gives "aaaa" and
        // the loop ends.
        at += newText.s_.size();
    }
    return *this;
}

IString& IString::insert(const IString& text, std::size_t afterPos) {
    // afterPos characters stay in front, so it serves directly as the 0-based index; a position
    // past the end appends.
    s_.insert(std::min(afterPos, s_.size()), text.s_);
    return *this;
}

IString& IString::remove(std::size_t pos, std::size_t length) {
    if (pos >= 1 && pos <= s_.size())
        s_.erase(pos - 1, length);
    return *this;
}

IString& IString::stripLeading() {
    s_.erase(0, s_.find_first_not_of(' '));
    return *this;
}

IString& IString::stripTrailing() {
    std::size_t last = s_.find_last_not_of(' ');
    // Only ' ' counts as blank; for an all-blank string find_last_not_of gives npos, and erase(0)
    // empties it.
    s_.erase(last == std::string::npos ? 0 : last + 1);
    return *this;
}

IString& IString::strip() {
    return stripLeading().stripTrailing();
}

IString& IString::upperCase() {
    for (char& c : s_)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return *this;
}

IString& IString::lowerCase() {
    for (char& c : s_)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return *this;
}

bool IString::isDigits() const {
    return !s_.empty() && std::all_of(s_.begin(), s_.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int IString::asInt() const {
    std::size_t i = 0;
    while (i < s_.size() && (s_[i] == ' ' || s_[i] == '\t' || s_[i] == '\n' || s_[i] == '\r' ||
                             s_[i] == '\v' || s_[i] == '\f'))
        ++i;
    bool negative = false;
    if (i < s_.size() && (s_[i] == '+' || s_[i] == '-'))
        negative = s_[i++] == '-';
    long long value = 0;
    for (; i < s_.size() && s_[i] >= '0' && s_[i] <= '9'; ++i) {
        value = value * 10 + (s_[i] - '0');
        // Capping at INT_MAX + 1 keeps long digit runs from overflowing and still lets
        // "-2147483648" come out as INT_MIN.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1; // saturate; clamped below
    }
    if (negative)
        return value > INT_MAX ? INT_MIN : static_cast<int>(-value);
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

std::ostream& operator<<(std::ostream& os, const IString& s) {
    return os << s.str();
}
