#include "pathhelpers.h"

#include "ifont.h"

void AppendBackslash(IString& path) {
    if (path[path.length()] != '/')
        path += '/';
}

IString FileNameOf(const IString& path) {
    std::size_t last = path.lastIndexOf('/');
    return last ? path.subString(last + 1) : path;
}

void ShortenPath(unsigned long width, const IFont& font, IString& path, char fill) {
    unsigned long current = font.textWidth(path);
    if (current <= width)
        return;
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
        current -= font.charWidth(static_cast<unsigned char>(path[pos]));
        path.remove(pos, 1);
    } while (current + reserve > width);
    const IString marks(std::string(3, fill));
    if (endCut)
        path += marks;
    else
        path.insert(marks, path.lastIndexOf('/') - 1);
}
