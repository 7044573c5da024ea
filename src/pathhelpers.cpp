#include "pathhelpers.h"

#include "ifontmetrics.h"
#include "utf8.h"

void AppendBackslash(IString& path) {
    if (path[path.length()] != '/')
        path += '/';
}

IString FileNameOf(const IString& path) {
    std::size_t last = path.lastIndexOf('/');
    return last ? path.subString(last + 1) : path;
}

namespace {
// The number of bytes of the character that ends at position pos (from 1): in UTF-8 text the
// lead byte and its continuation bytes, in any other text the one byte.
std::size_t CharacterEndingAt(const IString& path, std::size_t pos, bool isUtf8) {
    std::size_t start = pos;
    while (isUtf8 && start > 1 && (static_cast<unsigned char>(path[start]) & 0xC0) == 0x80)
        --start;
    return pos - start + 1;
}
} // namespace

void ShortenPath(unsigned long width, const IFontMetrics& font, IString& path, char fill) {
    unsigned long current = font.textWidth(path);
    if (current <= width)
        return;
    // A name shown as UTF-8 loses whole characters, never a part of one; whole characters
    // removed leave it UTF-8.
    const bool isUtf8 = utf8::IsWellFormed(path.str());
    // Two dots are reserved although three fill characters go in: the result may exceed the
    // width by one dot, as intended for the job rows.
    const unsigned long reserve = font.textWidth("..");
    bool endCut = false;
    // Widths add up, so each removal subtracts its character instead of measuring anew.
    do {
        std::size_t lastSep = path.lastIndexOf('/');
        const bool beforeSeparator = !endCut && lastSep > 1;
        const std::size_t pos = beforeSeparator ? lastSep - 1 : path.length();
        endCut = !beforeSeparator;
        if (pos == 0)
            break; // nothing left to remove: the reserve alone is wider than the width
        const std::size_t length = CharacterEndingAt(path, pos, isUtf8);
        current -= font.textWidth(path.subString(pos - length + 1, length));
        path.remove(pos - length + 1, length);
    } while (current + reserve > width);
    const IString marks(std::string(3, fill));
    if (endCut)
        path += marks;
    else
        path.insert(marks, path.lastIndexOf('/') - 1);
}
