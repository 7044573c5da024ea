#pragma once
// A font's metrics: taken from the window system (its default font, a window's font, a face name
// and size), or built from a fixed width table (tests). Pass it where IFontMetrics is asked for.

#include "ifontmetrics.h"

class IWindow;

class IFont : public IFontMetrics {
public:
    // The window system's default font (needs the application object).
    IFont();
    // The font a window uses (needs the application object).
    explicit IFont(const IWindow* window);
    // The font a text drawn with that face name and size gets (needs the application object).
    IFont(const IString& faceName, unsigned long pointSize);
    IFont(const WidthTable& widths, unsigned long maxCharHeight, unsigned long maxDescender = 0)
        : IFontMetrics(widths, maxCharHeight, maxDescender) {}
};
