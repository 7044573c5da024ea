/*
 * Wraps a Qt push button as an IWindow, either adopted from a dialog template or made here. Every
 * accessor and setter runs on the user-interface thread through UiThread and does nothing when the
 * window has no push button behind it. A click of a button made here posts WM_COMMAND to this
 * window, and default processing hands it on to the owner. enableDefault adds or removes the Enter
 * shortcuts that go with the default state.
 */
#include "ipushbutton.h"

#include "ieventids.h"
#include "qtconvert.h"
#include "uithread.h"

#include <QPushButton>
#include <QShortcut>

namespace {
// qobject_cast gives null when the window has no widget or its widget is not a QPushButton, so
// every caller tests the result before using it.
QPushButton* ButtonOf(const IWindow* window) {
    return qobject_cast<QPushButton*>(window->qtWidget());
}
} // namespace

IPushButton::IPushButton(unsigned long id, IWindow* parent) {
    adoptTemplateControl(id, parent, "IPushButton::IPushButton");
}

IPushButton::IPushButton(unsigned long id, IWindow* parent, IWindow* owner, const IRectangle& rect,
                         unsigned long style) {
    // autoDefault is off so that focus alone never makes the button the default one. ClickFocus
    // keeps it out of the Tab order until enableTabStop.
    UiThread::run([&] {
        auto* button = new QPushButton;
        button->setAutoDefault(false);
        button->setFocusPolicy(Qt::ClickFocus);
        QObject::connect(button, &QPushButton::clicked, button, [this] {
            // Posted rather than dispatched inline, so handlers run after Qt has finished
            // delivering the click.
            postEvent(IEventIds::WM_COMMAND, this->id(), IEventIds::CMDSRC_PUSHBUTTON);
        });
        initialize(button, id, parent, owner);
        if (rect.width() > 0 || rect.height() > 0)
            moveSizeTo(rect);
        // Only the visible bit of style is read; without it the button starts hidden.
        button->setVisible(style & visible);
    });
}

IString IPushButton::text() const {
    return UiThread::call([&] { return ButtonOf(this) ? fromQt(ButtonOf(this)->text()) : IString(); });
}

IWindow& IPushButton::setText(const IString& text) {
    UiThread::run([&] {
        if (QPushButton* button = ButtonOf(this))
            button->setText(toQt(text).replace(QLatin1Char('~'), QLatin1Char('&')));
    });
    return *this;
}

IPushButton& IPushButton::enableDefault(bool isDefault) {
    UiThread::run([&] {
        QPushButton* button = ButtonOf(this);
        // Returning when the state already matches keeps a second enableDefault(true) from adding
        // a second pair of shortcuts.
        if (!button || button->isDefault() == isDefault)
            return;
        button->setDefault(isDefault);
        if (isDefault) {
            // One shortcut each for Return and keypad Enter, parented to the button; with Qt's
            // default window context they fire anywhere in the button's window and click it.
            for (auto key : {Qt::Key_Return, Qt::Key_Enter})
                QObject::connect(new QShortcut(QKeySequence(key), button), &QShortcut::activated, button,
                                 &QPushButton::click);
        } else {
            // Removes every shortcut that is a direct child of the button, which are the ones
            // enableDefault(true) added.
            for (QShortcut* shortcut : button->findChildren<QShortcut*>(Qt::FindDirectChildrenOnly))
                delete shortcut;
        }
    });
    return *this;
}

bool IPushButton::isDefault() const {
    return UiThread::call([&] { return ButtonOf(this) && ButtonOf(this)->isDefault(); });
}

IPushButton& IPushButton::enableTabStop(bool tabStop) {
    UiThread::run([&] {
        if (QPushButton* button = ButtonOf(this))
            button->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
    });
    return *this;
}

bool IPushButton::isTabStop() const {
    // StrongFocus includes Qt::TabFocus and ClickFocus does not, so this reports whether
    // enableTabStop(true) is in effect.
    return UiThread::call([&] { return ButtonOf(this) && (ButtonOf(this)->focusPolicy() & Qt::TabFocus); });
}
