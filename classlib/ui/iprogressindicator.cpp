/*
 * Paints the progress bar itself in four parts: background, shaft, an optional ribbon strip up to
 * the arm, and the arm. When draw items are enabled, each part is first offered to the window's
 * handlers as a WM_DRAWITEM event, and the built-in drawing runs only if none took it. The arm's x
 * is the tick's proportional place along the shaft. The constructor keeps ticks at least 1, and
 * moveArmToTick keeps arm no greater than ticks - 1.
 */
#include "iprogressindicator.h"

#include "isliderdrawhandler.h"
#include "paintspace.h"
#include "uithread.h"

#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <algorithm>

namespace {
class ProgressWidget : public QWidget {
public:
    using QWidget::QWidget;
    unsigned long ticks = 2;
    unsigned long arm = 0;
    bool ribbon = false;
    bool drawItems = false;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QRect all = rect();
        // The shaft sits 2 pixels inside the widget on every side.
        QRect shaft = all.adjusted(2, 2, -2, -2);
        int span = shaft.width();
        // For example, a shaft 200 pixels wide at left 2 with 5 ticks and the arm at tick 2 gives
        // 2 + 200 * 2 / 4 = 102. With one tick the arm sits at the shaft's left edge.
        int armX = ticks > 1 ? shaft.left() + static_cast<int>(span * std::min(arm, ticks - 1) / (ticks - 1))
                             : shaft.left();
        QRect strip(shaft.left(), shaft.top(), armX - shaft.left(), shaft.height());
        // The arm is 4 pixels wide and centred on armX, never starting left of the shaft, and
        // spans the full widget height.
        QRect armRect(std::max(shaft.left(), armX - 2), all.top(), 4, all.height());
        drawPart(painter, ISliderDrawHandler::background, all,
                 [&] { painter.fillRect(all, palette().window()); });
        drawPart(painter, ISliderDrawHandler::shaft, shaft, [&] {
            painter.fillRect(shaft, palette().base());
            painter.setPen(palette().dark().color());
            painter.drawRect(shaft.adjusted(0, 0, -1, -1));
        });
        if (ribbon)
            drawPart(painter, ISliderDrawHandler::ribbonStrip, strip,
                     [&] { painter.fillRect(strip, palette().highlight()); });
        drawPart(painter, ISliderDrawHandler::arm, armRect,
                 [&] { painter.fillRect(armRect, palette().dark()); });
    }

private:
    // Offers the part to the draw handlers first; draws it here when none did.
    template <class Draw> void drawPart(QPainter& painter, unsigned long part, const QRect& area, Draw draw) {
        IWindow* window = IWindow::windowOf(this);
        if (drawItems && window && window->hasHandlers()) {
            // The paint space lives on the stack, so it is valid only while the handlers run, as
            // the presentation-space handle requires.
            PaintSpace space;
            space.widget = this;
            space.external = &painter;
            space.area = area;
            // The part being drawn travels as the event's parameter.
            IEvent event(window, IEventIds::WM_DRAWITEM, window->id(), part);
            event.setLayerDetail(&space);
            // save and restore keep a handler's pen, brush or clip changes from reaching the later
            // parts.
            painter.save();
            bool drawn = window->dispatchToHandlers(event);
            painter.restore();
            // true means a handler drew the part, so the built-in drawing is skipped.
            if (drawn)
                return;
        }
        draw();
    }
};

ProgressWidget* BarOf(const IWindow* window) {
    return static_cast<ProgressWidget*>(window->qtWidget());
}
} // namespace

IProgressIndicator::IProgressIndicator(unsigned long id, IWindow* parent, IWindow* owner,
                                       const IRectangle& rect, unsigned long numberOfTicks, unsigned long,
                                       unsigned long style) {
    UiThread::run([&] {
        auto* bar = new ProgressWidget(parent ? parent->qtWidget() : nullptr);
        // Zero ticks are treated as one.
        bar->ticks = std::max(1UL, numberOfTicks);
        bar->ribbon = style & ribbonStrip;
        initialize(bar, id, parent, owner);
        if (rect.width() > 0 || rect.height() > 0)
            moveSizeTo(rect);
        bar->setVisible(style & visible);
    });
}

IProgressIndicator& IProgressIndicator::moveArmToTick(unsigned long tick) {
    UiThread::run([&] {
        if (ProgressWidget* bar = BarOf(this)) {
            // A tick past the last is clamped to it: with 10 ticks, tick 15 puts the arm at 9.
            bar->arm = std::min(tick, bar->ticks - 1);
            bar->update();
        }
    });
    return *this;
}

unsigned long IProgressIndicator::armTickOffset() const {
    // A window without a widget reports 0.
    return UiThread::call([&] { return BarOf(this) ? BarOf(this)->arm : 0UL; });
}

unsigned long IProgressIndicator::numberOfTicks() const {
    return UiThread::call([&] { return BarOf(this) ? BarOf(this)->ticks : 0UL; });
}

IProgressIndicator& IProgressIndicator::enableDrawItem(bool enable) {
    UiThread::run([&] {
        if (ProgressWidget* bar = BarOf(this)) {
            bar->drawItems = enable;
            bar->update();
        }
    });
    return *this;
}

bool IProgressIndicator::isDrawItemEnabled() const {
    return UiThread::call([&] { return BarOf(this) && BarOf(this)->drawItems; });
}
