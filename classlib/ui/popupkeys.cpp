#include "popupkeys.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>

namespace {
class PopupKeyGuard : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* receiver, QEvent* event) override {
        // Shortcuts go to widgets only. Events of plain objects are not read: among them are the
        // wake-ups that other threads post for the user-interface thread.
        if (!receiver->isWidgetType() || event->type() != QEvent::ShortcutOverride ||
            !QApplication::activePopupWidget())
            return false;
        // Accepted, the key is no shortcut; the pop-up still hears it (an open list closes itself
        // on Esc, and on Enter chooses its entry) and then gets it as a key press.
        event->accept();
        return false;
    }
};
} // namespace

void GuardPopupKeys() {
    static QPointer<PopupKeyGuard> guard;
    if (guard || !qApp)
        return;
    guard = new PopupKeyGuard(qApp);
    qApp->installEventFilter(guard);
}
