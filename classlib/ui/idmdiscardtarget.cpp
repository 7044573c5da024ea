/*
 * Shows a trash-can label that accepts a drag only while the current drag session can be
 * discarded, and on a drop tells the session to discard it. Entering and moving run the same
 * check, so the acceptance follows the drag as it moves over the label. The widget is built on the
 * user-interface thread, and the constructor waits for that through the captured references.
 */
#include "idmdiscardtarget.h"

#include "dragsession.h"
#include "uithread.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QLabel>
#include <QStyle>

namespace {
class DiscardWidget : public QLabel {
public:
    DiscardWidget() {
        setAcceptDrops(true);
        setPixmap(style()->standardIcon(QStyle::SP_TrashIcon).pixmap(32, 32));
        setAlignment(Qt::AlignCenter);
    }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override { Judge(event); }
    void dragMoveEvent(QDragMoveEvent* event) override { Judge(event); }
    void dropEvent(QDropEvent* event) override {
        std::shared_ptr<IDMSourceOperation> drag = DragSession::current();
        if (!drag || !DragSession::canDiscard(*drag)) {
            event->ignore();
            return;
        }
        // The drop is accepted as a move before the session discards its items.
        event->setDropAction(Qt::MoveAction);
        event->accept();
        DragSession::discard(*drag);
    }

private:
    void Judge(QDragMoveEvent* event) {
        std::shared_ptr<IDMSourceOperation> drag = DragSession::current();
        if (drag && DragSession::canDiscard(*drag)) {
            event->setDropAction(Qt::MoveAction);
            event->accept();
        } else {
            event->ignore();
        }
    }
};
} // namespace

IDMDiscardTarget::IDMDiscardTarget(unsigned long id, IWindow* parent, IWindow* owner,
                                   const IRectangle& rect) {
    UiThread::run([&] {
        auto* widget = new DiscardWidget;
        initialize(widget, id, parent, owner);
        // A zero-sized rectangle, which is the default, leaves the widget at its own size.
        if (rect.width() > 0 || rect.height() > 0)
            moveSizeTo(rect);
        widget->setVisible(true);
    });
}

IDMDiscardTarget::~IDMDiscardTarget() = default;
