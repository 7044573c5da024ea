#pragma once
// Layer-private: the presentation space of a paint or draw-item event: the widget being painted
// and, once a graphic context has asked for it, the painter on it. The painter lives until the
// event has been handled.

#include "layeronly.h"

#include "irectangle.h"

#include <QPainter>
#include <QRect>
#include <QWidget>
#include <memory>

struct PaintSpace {
    QWidget* widget = nullptr;
    QPainter* external = nullptr;
    std::unique_ptr<QPainter> own;
    QRect area; // the part being drawn, in widget coordinates (top-left origin)

    QPainter* painter() {
        if (external)
            return external;
        if (!own)
            own = std::make_unique<QPainter>(widget);
        return own.get();
    }
};

// The space's area as the window system counts: from the bottom-left corner (empty without one).
inline IRectangle BottomLeftArea(const PaintSpace* space) {
    if (!space)
        return IRectangle();
    const QRect& r = space->area;
    long height = space->widget->height();
    return IRectangle(r.left(), height - 1 - r.bottom(), r.right() + 1, height - r.top());
}
