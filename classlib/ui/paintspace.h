#pragma once
// Layer-private: the presentation space of a paint or draw-item event: the widget being painted
// and, once a graphic context has asked for it, the painter on it. The painter lives until the
// event has been handled.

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
