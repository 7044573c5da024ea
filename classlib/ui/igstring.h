#pragma once
// A text to draw with its baseline starting at a point, in a font and with a graphic bundle of
// its own (the context's bundle when none is set).

#include "igraphiccontext.h"

#include <optional>

class IGString {
public:
    IGString(const IString& text, const IPoint& baselineStart) : text_(text), point_(baselineStart) {}
    IGString& setFont(const IString& faceName, unsigned long pointSize) {
        faceName_ = faceName;
        pointSize_ = pointSize;
        return *this;
    }
    IGString& setGraphicBundle(const IGraphicBundle& bundle) {
        bundle_ = bundle;
        return *this;
    }
    IGString& drawOn(IGraphicContext& context) {
        IGraphicBundle saved = context.graphicBundle();
        if (bundle_)
            context.setGraphicBundle(*bundle_);
        context.drawString(text_, point_, faceName_, pointSize_);
        context.setGraphicBundle(saved);
        return *this;
    }

private:
    IString text_;
    IPoint point_;
    IString faceName_;
    unsigned long pointSize_ = 0;
    std::optional<IGraphicBundle> bundle_;
};
