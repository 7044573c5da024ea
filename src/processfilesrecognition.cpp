// Recognition: whether a file is encoded text, with a begin line or as a later part, and the
// output name its begin line gives. Needs no window, so it lives in the core library.
#include "processfiles.h"

#include "encodedline.h"
#include "filestream.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {
constexpr std::uint32_t linesToRead = 512;
constexpr std::size_t lineBuffer = 512;
constexpr unsigned runLength = 8;
constexpr std::size_t longestFileName = 255; // NAME_MAX: a longer name cannot be created

bool IsSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// The name after the octal mode of a line that begins with "begin " ("begin %o name"): the rest of
// the line, blanks included, without the blanks and tabs at its end; false when the mode or the
// name is missing.
bool ScanBeginLine(const char* line, IString& word) {
    const char* p = line + 6;
    while (IsSpace(*p))
        ++p;
    if (*p == '+' || *p == '-')
        ++p;
    if (*p < '0' || *p > '7')
        return false;
    while (*p >= '0' && *p <= '7')
        ++p; // the mode is not used, however large it is
    while (IsSpace(*p))
        ++p;
    const char* end = p + std::strlen(p);
    while (end > p && (end[-1] == ' ' || end[-1] == '\t'))
        --end;
    word = IString(p, static_cast<std::size_t>(end - p));
    return end > p;
}

// The body lines right before an end line (the last lines of a set); any other line starts them
// anew.
struct TailOfASet {
    unsigned bodyLines = 0;
    bool bytes = false;
    void Add(const LineForm& form) {
        if (form.shape == LineForm::empty)
            return; // a zero-length line whose blank was cut
        if (!form.bodyOrCut()) {
            *this = {};
            return;
        }
        ++bodyLines;
        bytes = bytes || (form.shape == LineForm::body && form.bytes > 0);
    }
};
} // namespace

IString ProcessFiles::SafeOutputName(const IString& word) {
    const std::size_t lastSeparator = std::max(word.lastIndexOf('/'), word.lastIndexOf('\\'));
    IString name = word.subString(lastSeparator + 1);
    if (name == "." || name == ".." || name.length() > longestFileName)
        return IString();
    return name;
}

int ProcessFiles::CheckEncoded(const IString& path, IString& name) {
    InFileStream input;
    if (!input.open(path, FileMode::text))
        return notEncoded;
    SkipByteOrderMark(input);
    std::uint32_t i = 0;
    unsigned n = 0;
    std::uint32_t recorded[runLength] = {};
    bool beginSeen = false;
    bool inData = false;      // a begin line was read, and no end line since
    bool dataFound = false;   // a begin line and a full line after it, or the last lines of a set
    bool zeroLineEnd = false; // the line before was an end line after a zero-length line alone
    TailOfASet tail;
    IString beginWord;
    char line[lineBuffer];
    do {
        line[0] = '\0';
        // At most 510 characters; a longer line comes in pieces.
        const std::size_t extracted = input.getline(line, lineBuffer - 1);
        const std::size_t length = extracted > 0 && line[extracted - 1] == '\0' ? extracted - 1 : extracted;
        const LineForm form = FormOf(line, length);
        // A later part that holds nothing but the zero-length line and the trailer: only the
        // size line of this program's trailer tells it from text.
        if (zeroLineEnd && std::strncmp(line, "original file size ", 19) == 0)
            dataFound = true;
        zeroLineEnd = false;
        if (form.shape == LineForm::begin) {
            beginSeen = inData = true;
            tail = {};
            beginWord = IString();
            name = ScanBeginLine(line, beginWord) ? SafeOutputName(beginWord) : IString();
        } else if (form.shape == LineForm::end) {
            // The last lines of a set: body lines that carry bytes (any after a begin line), then
            // the end line alone.
            if (IsPlainEndLine(line, length) && (tail.bytes || (inData && tail.bodyLines > 0)))
                dataFound = true;
            zeroLineEnd = IsPlainEndLine(line, length) && tail.bodyLines > 0;
            inData = false;
            tail = {};
        } else {
            tail.Add(form);
            if (form.full()) {
                // A begin line followed by a full line is encoded text, however few follow.
                if (inData)
                    dataFound = true;
                // The third and fourth full lines must each lie two lines after the first and second.
                if ((n == 2 && recorded[0] != i - 2) || (n == 3 && recorded[1] != i - 2))
                    n = 0;
                else
                    recorded[n++] = i;
            }
        }
        ++i;
    } while (!input.fail() && i < linesToRead && n < runLength && !dataFound);
    input.close();

    bool run = n == runLength;
    for (unsigned k = 1; run && k < runLength; ++k)
        run = recorded[k] == recorded[0] + k;
    if (!run && !dataFound)
        return notEncoded;
    if (!beginSeen)
        return encodedContinuation;
    if (name.isEmpty()) {
        name = beginWord;
        return encodedRefusedName;
    }
    return encodedWithBegin;
}
