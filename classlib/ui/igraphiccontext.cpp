/*
 * Draws rectangles and text through the presentation space's QPainter, flipping bottom-left
 * coordinates by the window height taken at construction. Colours and the operation come from the
 * context's bundle, which starts from the process-wide defaults.
 */
#include "igraphiccontext.h"

#include "paintspace.h"
#include "qtconvert.h"

#include <QFont>

namespace {
// The window system's initial defaults: black pen and fill, fill and outline.
IColor defaultPen(0, 0, 0);
// Both defaults are read by every bundle constructed after setDefaultPenColor or
// setDefaultFillColor changes them.
IColor defaultFill(0, 0, 0);
} // namespace

// Without a space the painter is null and height 0, and every draw call returns at once.
IGraphicContext::IGraphicContext(const IPresSpaceHandle& space)
    : painter_(space.space() ? space.space()->painter() : nullptr),
      height_(space.space() ? space.space()->widget->height() : 0) {}

IGraphicContext& IGraphicContext::setPenColor(const IColor& color) {
    bundle_.setPenColor(color);
    return *this;
}

IGraphicContext& IGraphicContext::setFillColor(const IColor& color) {
    bundle_.setFillColor(color);
    return *this;
}

IGraphicContext& IGraphicContext::setDrawOperation(IGraphicBundle::DrawOperation operation) {
    bundle_.setDrawOperation(operation);
    return *this;
}

IGraphicContext& IGraphicContext::setGraphicBundle(const IGraphicBundle& bundle) {
    bundle_ = bundle;
    return *this;
}

// Empty or inverted rectangles draw nothing. For example, with height 100 and y from 10 to 30, the
// area starts at row 70 and is 20 rows high, rows 70 to 89.
IGraphicContext& IGraphicContext::drawRectangle(const IRectangle& rect) {
    if (!painter_ || rect.width() <= 0 || rect.height() <= 0)
        return *this;
    // Flip to the painter's top-left origin.
    QRect area(static_cast<int>(rect.minX()), static_cast<int>(height_ - rect.maxY()),
               static_cast<int>(rect.width()), static_cast<int>(rect.height()));
    if (bundle_.drawOperation() != IGraphicBundle::frame)
        painter_->fillRect(area, toQt(bundle_.fillColor()));
    if (bundle_.drawOperation() != IGraphicBundle::fill) {
        painter_->setPen(toQt(bundle_.penColor()));
        painter_->setBrush(Qt::NoBrush);
        // The area is shrunk by one, because drawRect's outline would otherwise reach one pixel
        // past the exclusive maximum corner.
        painter_->drawRect(area.adjusted(0, 0, -1, -1));
    }
    return *this;
}

IGraphicContext& IGraphicContext::drawString(const IString& text, const IPoint& baselineStart,
                                             const IString& faceName, unsigned long pointSize) {
    if (!painter_)
        return *this;
    QFont font = painter_->font();
    if (!faceName.isEmpty())
        font.setFamily(toQt(faceName));
    if (pointSize)
        font.setPointSize(static_cast<int>(pointSize));
    painter_->setFont(font);
    painter_->setPen(toQt(bundle_.penColor()));
    // y counts from the bottom pixel, so baseline y 0 lands on row height-1. The chosen font stays
    // set on the painter afterwards.
    painter_->drawText(
        QPoint(static_cast<int>(baselineStart.x()), static_cast<int>(height_ - 1 - baselineStart.y())),
        toQt(text));
    return *this;
}

IColor IGraphicContext::defaultPenColor() {
    return defaultPen;
}
IColor IGraphicContext::defaultFillColor() {
    return defaultFill;
}
IGraphicBundle::DrawOperation IGraphicContext::defaultDrawOperation() {
    return IGraphicBundle::fillAndFrame;
}
void IGraphicContext::setDefaultPenColor(const IColor& color) {
    defaultPen = color;
}
void IGraphicContext::setDefaultFillColor(const IColor& color) {
    defaultFill = color;
}
