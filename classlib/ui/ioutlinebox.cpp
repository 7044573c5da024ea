#include "ioutlinebox.h"

#include "qtconvert.h"
#include "uithread.h"

#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

namespace {
// Draws itself in its colour, without a palette of its own: the edges of every job's row are
// four of these, and a progress area may hold thousands of rows.
class OutlineWidget : public QWidget {
public:
    using QWidget::QWidget;
    QColor color;
    bool colored = false;

protected:
    void paintEvent(QPaintEvent* event) override {
        if (colored)
            QPainter(this).fillRect(event->rect(), color);
    }
};
} // namespace

IOutlineBox::IOutlineBox(unsigned long id, IWindow* parent, IWindow* owner, const IRectangle& rect,
                         unsigned long style) {
    UiThread::run([&] {
        auto* box = new OutlineWidget(parent ? parent->qtWidget() : nullptr);
        initialize(box, id, parent, owner);
        if (rect.width() > 0 || rect.height() > 0)
            moveSizeTo(rect);
        box->setVisible(style & visible);
    });
}

IOutlineBox& IOutlineBox::setColor(const IColor& color) {
    UiThread::run([&] {
        if (auto* box = static_cast<OutlineWidget*>(qtWidget())) {
            box->color = toQt(color);
            box->colored = true;
            box->update();
        }
    });
    return *this;
}
