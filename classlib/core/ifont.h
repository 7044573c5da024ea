#pragma once
// Font metrics: a width per byte value (in pels) and the heights the layouts need. A font is
// either taken from the window system or built from a fixed width table (tests).

#include "istring.h"

#include <array>

class IWindow;

class IFont {
public:
    using WidthTable = std::array<unsigned long, 256>;

    // The window system's default font (needs the application object; built by classlib_ui).
    IFont();
    // The font a window uses (needs the application object; built by classlib_ui).
    explicit IFont(const IWindow* window);
    // The font a text drawn with that face name and size gets (needs the application object;
    // built by classlib_ui).
    IFont(const IString& faceName, unsigned long pointSize);
    IFont(const WidthTable& widths, unsigned long maxCharHeight, unsigned long maxDescender = 0);

    unsigned long charWidth(unsigned char c) const { return widths_[c]; }
    // The sum of the widths of the text's characters.
    unsigned long textWidth(const IString& text) const;
    unsigned long maxCharHeight() const { return maxCharHeight_; }
    unsigned long maxDescender() const { return maxDescender_; }
    // How far the font's characters, accented capitals too, reach above the baseline.
    unsigned long maxAscender() const { return maxAscender_; }
    unsigned long avgCharWidth() const { return avgCharWidth_; }

private:
    void takeMetricsOf(const void* qfont);

    WidthTable widths_{};
    unsigned long maxCharHeight_ = 0;
    unsigned long maxDescender_ = 0;
    unsigned long maxAscender_ = 0;
    unsigned long avgCharWidth_ = 0;
};
