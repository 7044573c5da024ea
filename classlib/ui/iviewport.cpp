/*
 * Backs a view port with a frameless QScrollArea whose single child is the view window. The
 * constructor adopts the child through childAdded. The view window's needed size, and the vertical
 * scroll offset to read or set, come from the scroll area on the user-interface thread.
 */
#include "iviewport.h"

#include "uithread.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>

namespace {
QScrollArea* AreaOf(const IWindow* window) {
    return static_cast<QScrollArea*>(window->qtWidget());
}
} // namespace

IViewPort::IViewPort(unsigned long id, IWindow* parent, IWindow* owner, const IRectangle& rect,
                     unsigned long style) {
    UiThread::run([&] {
        auto* area = new QScrollArea;
        // Resizable means the scroll area stretches the view window to fill the visible area and
        // scrolls only when the view window's minimum size is larger.
        area->setWidgetResizable(true);
        area->setFrameShape(QFrame::NoFrame);
        // A zero minimum lets the parent shrink the view port below its contents; the scroll bars
        // then take over.
        area->setMinimumSize(0, 0);
        // No focus of its own, which it could not show: the keys go to the controls in it.
        area->setFocusPolicy(Qt::NoFocus);
        initialize(area, id, parent, owner);
        if (rect.width() > 0 || rect.height() > 0)
            moveSizeTo(rect);
        area->setVisible(style & visible);
    });
}

void IViewPort::childAdded(IWindow* child) {
    if (QScrollArea* area = AreaOf(this))
        area->setWidget(child->qtWidget());
}

ISize IViewPort::viewWindowSize() const {
    return UiThread::call([&] {
        QScrollArea* area = AreaOf(this);
        QWidget* view = area ? area->widget() : nullptr;
        if (!view)
            return ISize();
        // The layout's size hint is preferred because it covers all laid-out rows, even before the
        // widget's own geometry has caught up.
        QSize need = view->layout() ? view->layout()->sizeHint() : view->sizeHint();
        return ISize(need.width(), need.height());
    });
}

IViewPort& IViewPort::scrollViewVerticallyTo(unsigned long offset) {
    UiThread::run([&] {
        if (QScrollArea* area = AreaOf(this)) {
            // Rows added just now must be laid out before the scroll range knows them.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QScrollBar* bar = area->verticalScrollBar();
            // The offset is capped at the bar's maximum before the cast to int: an offset of 5000
            // with a maximum of 1200 scrolls to 1200.
            bar->setValue(static_cast<int>(
                std::min<unsigned long>(offset, static_cast<unsigned long>(bar->maximum()))));
        }
    });
    return *this;
}

unsigned long IViewPort::verticalScrollOffset() const {
    return UiThread::call([&] {
        QScrollArea* area = AreaOf(this);
        // Without a scroll area the offset reads as 0.
        return area ? static_cast<unsigned long>(area->verticalScrollBar()->value()) : 0UL;
    });
}
