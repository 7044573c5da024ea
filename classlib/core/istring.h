#pragma once
// IString: the class library's byte string. Characters are plain bytes (no encoding is
// assumed); every character position is counted from 1, and 0 means "not found".
// Conversion to the window system's text (UTF-8) happens only at the UI layer's edge.

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

class IString {
public:
    static constexpr std::size_t npos = std::string::npos;

    IString() = default;
    IString(const char* text) : s_(text ? text : "") {}
    IString(const char* data, std::size_t length) : s_(data, length) {}
    IString(std::string text) : s_(std::move(text)) {}
    IString(std::string_view text) : s_(text) {}
    explicit IString(char c) : s_(1, c) {}
    // Decimal text of a number.
    explicit IString(int value);
    explicit IString(unsigned value);
    explicit IString(long value);
    explicit IString(unsigned long value);
    explicit IString(long long value);
    explicit IString(unsigned long long value);

    std::size_t length() const { return s_.size(); }
    std::size_t size() const { return s_.size(); }
    bool isEmpty() const { return s_.empty(); }
    const char* c_str() const { return s_.c_str(); }
    const std::string& str() const { return s_; }
    std::string& str() { return s_; }

    // Character at position pos (1-based); pos outside 1..length() gives '\0'.
    char operator[](std::size_t pos) const { return pos >= 1 && pos <= s_.size() ? s_[pos - 1] : '\0'; }

    // length characters from position pos (1-based); clipped to the string.
    IString subString(std::size_t pos, std::size_t length = npos) const;
    // Position (1-based) of the first occurrence at or after startPos; 0 when absent.
    std::size_t indexOf(const IString& text, std::size_t startPos = 1) const;
    std::size_t indexOf(char c, std::size_t startPos = 1) const;
    // Position (1-based) of the last occurrence starting at or before startPos; 0 when absent.
    std::size_t lastIndexOf(const IString& text, std::size_t startPos = npos) const;
    std::size_t lastIndexOf(char c, std::size_t startPos = npos) const;
    bool includes(const IString& text) const { return indexOf(text) != 0; }

    // Replaces up to maxChanges occurrences of oldText found from startPos on; replaced text is
    // never searched again, so a replacement cannot itself be taken for oldText.
    IString& change(const IString& oldText, const IString& newText, std::size_t startPos = 1,
                    std::size_t maxChanges = npos);
    // Inserts text after position afterPos (0 inserts at the front).
    IString& insert(const IString& text, std::size_t afterPos = 0);
    // Removes length characters starting at position pos.
    IString& remove(std::size_t pos, std::size_t length = npos);
    IString& strip();
    IString& stripLeading();
    IString& stripTrailing();
    IString& upperCase();
    IString& lowerCase();

    bool isDigits() const;
    // Signed base-10 conversion: leading blanks skipped, optional sign, stops at the first
    // non-digit, 0 without digits, clamped to the int range on overflow.
    int asInt() const;
    // The same conversion, reinterpreted as an unsigned 32-bit value.
    unsigned asUnsigned() const { return static_cast<unsigned>(asInt()); }

    IString& operator+=(const IString& other) {
        s_ += other.s_;
        return *this;
    }
    IString& operator+=(const char* other) {
        s_ += other;
        return *this;
    }
    IString& operator+=(char c) {
        s_ += c;
        return *this;
    }

    friend IString operator+(IString a, const IString& b) { return a += b; }
    friend IString operator+(IString a, const char* b) { return a += b; }
    friend IString operator+(const char* a, const IString& b) { return IString(a) += b; }
    friend IString operator+(IString a, char b) { return a += b; }

    // Byte-wise comparison with case significant (the order of every sorted set of paths).
    friend bool operator==(const IString& a, const IString& b) { return a.s_ == b.s_; }
    friend bool operator==(const IString& a, const char* b) { return a.s_ == b; }
    friend auto operator<=>(const IString& a, const IString& b) { return a.s_.compare(b.s_) <=> 0; }

private:
    std::string s_;
};

std::ostream& operator<<(std::ostream& os, const IString& s);
