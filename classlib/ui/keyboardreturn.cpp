/*
 * Notes the window active when a modal one opens, then reactivates it, or else the owner's
 * top-level window, once the modal window closes.
 */
#include "keyboardreturn.h"

#include <QApplication>

KeyboardReturn::KeyboardReturn(QWidget* owner)
    : cameFrom_(QApplication::activeWindow()), owner_(owner ? owner->window() : nullptr) {}

void KeyboardReturn::Give(const QWidget* closed) const {
    QWidget* active = QApplication::activeWindow();
    // A shown window other than the closed one already has the keyboard, so it stays there.
    if (active && active != closed && active->isVisible())
        return;
    // The noted window is tried first; a destroyed, hidden or just-closed one is skipped.
    for (QWidget* window : {cameFrom_.data(), owner_.data()})
        if (window && window != closed && window->isVisible()) {
            window->activateWindow();
            return;
        }
}
