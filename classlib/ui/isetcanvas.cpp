/*
 * Backs a set canvas with a DeckWidget, which stacks the children that initialize reports through
 * childAdded.
 */
#include "isetcanvas.h"

#include "deckwidget.h"
#include "uithread.h"

namespace {
DeckWidget* DeckOf(const IWindow* window) {
    // static_cast relies on the widget always being the DeckWidget that the constructor made.
    return static_cast<DeckWidget*>(window->qtWidget());
}
} // namespace

ISetCanvas::ISetCanvas(unsigned long id, IWindow* parent, IWindow* owner, const IRectangle& rect,
                       unsigned long style) {
    UiThread::run([&] {
        auto* canvas = new DeckWidget;
        initialize(canvas, id, parent, owner);
        if (rect.width() > 0 || rect.height() > 0)
            moveSizeTo(rect);
        canvas->setVisible(style & visible);
    });
}

void ISetCanvas::childAdded(IWindow* child) {
    // Called from the child's initialize, so children are added in the order they are created.
    if (DeckWidget* deck = DeckOf(this))
        deck->addChild(child->qtWidget());
}

ISetCanvas& ISetCanvas::setDeckOrientation(DeckOrientation orientation) {
    UiThread::run([&] {
        if (DeckWidget* deck = DeckOf(this))
            deck->setVertical(orientation == verticalDecks);
    });
    return *this;
}

ISetCanvas& ISetCanvas::setPackType(PackType type) {
    UiThread::run([&] {
        if (DeckWidget* deck = DeckOf(this))
            deck->setGap(type == tight ? 0 : 4);
    });
    return *this;
}
