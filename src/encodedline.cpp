#include "encodedline.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr std::size_t fullLineLength = 61;
constexpr unsigned largestLineBytes = 45;
constexpr unsigned invalid = 0xFF;

struct CodeTable {
    CodeTable() {
        std::memset(values, invalid, sizeof values);
        for (unsigned c = 0x20; c <= 0x5F; ++c)
            values[c] = static_cast<unsigned char>(c - 0x20);
        values[static_cast<unsigned char>('`')] = 0;
    }
    unsigned char values[256];
};
const CodeTable codeTable;

bool IsBlankOrTab(char c) {
    return c == ' ' || c == '\t';
}

int HexValue(char c) {
    return c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

LineForm Form(const char* chars, std::size_t length, bool quotedPrintableToo);

// A line of a quoted-printable body saved as it came: "=XX" for a character, a trailing "=" for a
// line broken in two. It was a body line (or a piece of one) before it was quoted.
bool QuotedBodyLine(const char* chars, std::size_t length) {
    if (!std::memchr(chars, '=', length))
        return false;
    char plain[512];
    std::size_t plainLength = 0;
    bool quoted = false;
    for (std::size_t i = 0; i < length && plainLength < sizeof plain; ++i) {
        if (chars[i] == '=' && i + 2 < length && HexValue(chars[i + 1]) >= 0 && HexValue(chars[i + 2]) >= 0) {
            plain[plainLength++] = static_cast<char>(HexValue(chars[i + 1]) * 16 + HexValue(chars[i + 2]));
            i += 2;
            quoted = true;
        } else if (chars[i] == '=' && i + 1 == length) {
            quoted = true; // a soft line break
        } else {
            plain[plainLength++] = chars[i];
        }
    }
    if (!quoted)
        return false;
    const LineForm form = Form(plain, plainLength, false);
    return form.bodyOrCut() && !form.uniform;
}

LineForm Form(const char* chars, std::size_t length, bool quotedPrintableToo) {
    LineForm form;
    if (const void* nul = std::memchr(chars, '\0', length))
        length = static_cast<std::size_t>(static_cast<const char*>(nul) - chars);
    if (length >= 3 && std::memcmp(chars, "end", 3) == 0) {
        form.shape = LineForm::end;
        return form;
    }
    if (length >= 6 && std::memcmp(chars, "begin ", 6) == 0) {
        form.shape = LineForm::begin;
        return form;
    }
    if (length == 0) {
        form.shape = LineForm::empty;
        return form;
    }
    std::size_t c = length;
    while (c > 0 && IsBlankOrTab(chars[c - 1]))
        --c;
    form.chars = c;
    if (c == 0) {
        // Blanks alone are the zero-length line: its length character is the blank.
        if (chars[0] == ' ')
            form.shape = LineForm::body;
        return form;
    }
    const unsigned n = CodeValue(static_cast<unsigned char>(chars[0]));
    form.bytes = n;
    // Where the groups end (the length agrees when the line reaches that far).
    const std::size_t groupsEnd = n <= largestLineBytes ? 1 + 4 * ((n + 2) / 3) : c;
    std::size_t badInGroups = 0, bad = 0;
    bool uniform = c >= 3;
    for (std::size_t i = 1; i < c; ++i) {
        const unsigned v = CodeValue(static_cast<unsigned char>(chars[i]));
        uniform = uniform && chars[i] == chars[0];
        if (v == invalid) {
            ++bad;
            if (i < groupsEnd)
                ++badInGroups;
        } else if (i < groupsEnd) {
            form.blank = form.blank || chars[i] == ' ';
            form.backquote = form.backquote || chars[i] == '`';
        }
    }
    form.uniform = uniform;
    form.fullLength = length >= fullLineLength && c <= fullLineLength + 1;
    if (n <= largestLineBytes) {
        if (length >= groupsEnd && c <= groupsEnd + 1) {
            // Every group is there, with at most one character more.
            form.shape = badInGroups == 0               ? LineForm::body
                         : badInGroups <= 2 && !uniform ? LineForm::damaged
                                                        : LineForm::text;
            return form;
        }
        if (c < groupsEnd && bad == 0) {
            form.shape = LineForm::cut;
            return form;
        }
    }
    if (form.fullLength && bad == 0 && !uniform)
        form.shape = LineForm::damaged; // a full line whose length character was changed
    else if (quotedPrintableToo && QuotedBodyLine(chars, c))
        form.shape = LineForm::damaged;
    return form;
}
} // namespace

unsigned CodeValue(unsigned char c) {
    return codeTable.values[c];
}

LineForm FormOf(const char* chars, std::size_t length) {
    return Form(chars, length, true);
}

bool IsPlainEndLine(const char* chars, std::size_t length) {
    if (length < 3 || std::memcmp(chars, "end", 3) != 0)
        return false;
    return std::all_of(chars + 3, chars + length, IsBlankOrTab);
}

void SkipByteOrderMark(InFileStream& input) {
    char bytes[3];
    const bool mark = input.read(bytes, 3) == 3 && std::memcmp(bytes, "\xEF\xBB\xBF", 3) == 0;
    // A short file is no failure; a read error stays one.
    input.clear(input.rdstate() & FileStreamState::badbit);
    input.seek(mark ? 3 : 0);
}
