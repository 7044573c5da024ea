#include "isetcanvas.h"

#include "uithread.h"

#include <QBoxLayout>
#include <QWidget>

namespace {
QBoxLayout* LayoutOf(const IWindow* window) {
    return window->qtWidget() ? static_cast<QBoxLayout*>(window->qtWidget()->layout()) : nullptr;
}
} // namespace

ISetCanvas::ISetCanvas(unsigned long id, IWindow* parent, IWindow* owner, const IRectangle& rect,
                       unsigned long style) {
    UiThread::run([&] {
        auto* canvas = new QWidget;
        auto* layout = new QBoxLayout(QBoxLayout::LeftToRight, canvas);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        // The stretch keeps the children packed at the start.
        layout->addStretch(1);
        initialize(canvas, id, parent, owner);
        if (rect.width() > 0 || rect.height() > 0)
            moveSizeTo(rect);
        canvas->setVisible(style & visible);
    });
}

void ISetCanvas::childAdded(IWindow* child) {
    if (QBoxLayout* layout = LayoutOf(this))
        layout->insertWidget(layout->count() - 1, child->qtWidget());
}

ISetCanvas& ISetCanvas::setDeckOrientation(DeckOrientation orientation) {
    UiThread::run([&] {
        if (QBoxLayout* layout = LayoutOf(this))
            layout->setDirection(orientation == verticalDecks ? QBoxLayout::TopToBottom
                                                              : QBoxLayout::LeftToRight);
    });
    return *this;
}

ISetCanvas& ISetCanvas::setPackType(PackType type) {
    UiThread::run([&] {
        if (QBoxLayout* layout = LayoutOf(this))
            layout->setSpacing(type == tight ? 0 : 4);
    });
    return *this;
}
