#include "processfiles.h"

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

// The word after the octal mode of a line that begins with "begin " ("begin %o %s"); false when
// the mode or the word is missing.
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
    const char* start = p;
    while (*p && !IsSpace(*p))
        ++p;
    word = IString(start, static_cast<std::size_t>(p - start));
    return p > start;
}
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
    std::uint32_t i = 0;
    unsigned n = 0;
    std::uint32_t recorded[runLength] = {};
    bool beginSeen = false;
    IString beginWord;
    char line[lineBuffer];
    do {
        line[0] = '\0';
        input.getline(line, lineBuffer - 1); // at most 510 characters; a longer line comes in pieces
        if (std::strncmp(line, "begin ", 6) == 0) {
            beginSeen = true;
            beginWord = IString();
            name = ScanBeginLine(line, beginWord) ? SafeOutputName(beginWord) : IString();
        } else if (line[0] == 'M') {
            // The third and fourth full lines must each lie two lines after the first and second.
            if ((n == 2 && recorded[0] != i - 2) || (n == 3 && recorded[1] != i - 2))
                n = 0;
            else
                recorded[n++] = i;
        }
        ++i;
    } while (!input.fail() && i < linesToRead && n < runLength);
    input.close();

    if (n < runLength)
        return notEncoded;
    for (unsigned k = 1; k < runLength; ++k)
        if (recorded[k] != recorded[0] + k)
            return notEncoded;
    if (!beginSeen)
        return encodedContinuation;
    if (name.isEmpty()) {
        name = beginWord;
        return encodedRefusedName;
    }
    return encodedWithBegin;
}
