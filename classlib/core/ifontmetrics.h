#pragma once
// Font metrics: a width per byte value (in pels) and the heights the layouts need, as plain data.
// The window system's fonts are measured into them by IFont (classlib_ui); code that only
// measures texts (shortening a path to a label's width) takes them and needs no window system.
// A const object may be read from any thread.

#include "istring.h"

#include <array>

class IFontMetrics {
public:
    using WidthTable = std::array<unsigned long, 256>;

    // No font: every width and height is 0.
    IFontMetrics() = default;
    // A fixed width table (tests): the ascender is the height above the descender, the average
    // width that of the letters a to z.
    IFontMetrics(const WidthTable& widths, unsigned long maxCharHeight, unsigned long maxDescender = 0);
    // Metrics measured from a font of the window system.
    IFontMetrics(const WidthTable& widths, unsigned long maxCharHeight, unsigned long maxDescender,
                 unsigned long maxAscender, unsigned long avgCharWidth);

    unsigned long charWidth(unsigned char c) const { return widths_[c]; }
    // The sum of the widths of the text's characters.
    unsigned long textWidth(const IString& text) const;
    unsigned long maxCharHeight() const { return maxCharHeight_; }
    unsigned long maxDescender() const { return maxDescender_; }
    // How far the font's characters, accented capitals too, reach above the baseline.
    unsigned long maxAscender() const { return maxAscender_; }
    unsigned long avgCharWidth() const { return avgCharWidth_; }

private:
    WidthTable widths_{};
    unsigned long maxCharHeight_ = 0;
    unsigned long maxDescender_ = 0;
    unsigned long maxAscender_ = 0;
    unsigned long avgCharWidth_ = 0;
};
