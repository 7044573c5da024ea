/*
 * Builds font metrics from a width table and adds up text widths byte by byte.
 */
#include "ifontmetrics.h"

#include <algorithm>

IFontMetrics::IFontMetrics(const WidthTable& widths, unsigned long maxCharHeight, unsigned long maxDescender)
    : widths_(widths), maxCharHeight_(maxCharHeight), maxDescender_(maxDescender),
      maxAscender_(maxCharHeight - std::min(maxDescender, maxCharHeight)) {
    unsigned long sum = 0;
    for (unsigned char c = 'a'; c <= 'z'; ++c)
        sum += widths_[c];
    // Integer average of the 26 lowercase widths: widths summing to 170 give 6.
    avgCharWidth_ = sum / 26;
}

IFontMetrics::IFontMetrics(const WidthTable& widths, unsigned long maxCharHeight, unsigned long maxDescender,
                           unsigned long maxAscender, unsigned long avgCharWidth)
    : widths_(widths), maxCharHeight_(maxCharHeight), maxDescender_(maxDescender), maxAscender_(maxAscender),
      avgCharWidth_(avgCharWidth) {}

unsigned long IFontMetrics::textWidth(const IString& text) const {
    unsigned long width = 0;
    for (char c : text.str())
        width += widths_[static_cast<unsigned char>(c)];
    return width;
}
