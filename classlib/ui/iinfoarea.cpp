/*
 * Builds a frame's status label and keeps its resting text in a dynamic property of the QLabel,
 * apart from the text shown. Hovering menu items can then replace the shown text, and closing a
 * menu restores the resting text. All label access happens on the user-interface thread.
 */
#include "iinfoarea.h"

#include "iframewindow.h"
#include "qtconvert.h"
#include "resourceaccess.h"
#include "uithread.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QVariant>

namespace {
constexpr unsigned long infoAreaId = 0x8008;
// Until setInactiveText stores the property, reading it gives an empty text, so menu events then
// restore an empty line.
constexpr const char* inactiveProperty = "ostrelInactiveText";
// Assumes the widget is the QLabel made in the constructor.
QLabel* LabelOf(const IWindow* window) {
    return static_cast<QLabel*>(window->qtWidget());
}
} // namespace

IInfoArea::IInfoArea(IFrameWindow* frame) {
    UiThread::run([&] {
        auto* label = new QLabel;
        label->setIndent(3);
        initialize(label, infoAreaId, nullptr, frame);
        frame->addExtension(this);
        // While a menu item of the frame is highlighted, the area shows the item's text (the
        // string with the item's id, when the user resource library has one); when the menu
        // closes, the inactive text again.
        if (auto* bar = frame->qtWidget() ? frame->qtWidget()->findChild<QMenuBar*>() : nullptr)
            for (QMenu* menu : bar->findChildren<QMenu*>()) {
                // Menu actions carry their item id in data(); an action without one gives 0. Only
                // the menus already under the bar when the area is built get these connections.
                QObject::connect(menu, &QMenu::hovered, label, [label](QAction* action) {
                    const char* text = UserResources().findString(action->data().toULongLong());
                    label->setText(text ? QString::fromUtf8(text)
                                        : label->property(inactiveProperty).toString());
                });
                QObject::connect(menu, &QMenu::aboutToHide, label,
                                 [label] { label->setText(label->property(inactiveProperty).toString()); });
            }
    });
}

IInfoArea& IInfoArea::setInactiveText(const IString& text) {
    UiThread::run([&] {
        if (QLabel* label = LabelOf(this)) {
            label->setProperty(inactiveProperty, toQt(text));
            label->setText(toQt(text));
        }
    });
    return *this;
}

// Looks the string up and throws on the calling thread, then hands the text to the other overload.
IInfoArea& IInfoArea::setInactiveText(unsigned long stringId) {
    const char* text = UserResources().findString(stringId);
    if (!text)
        ThrowMissingResource("string", stringId, "IInfoArea::setInactiveText");
    return setInactiveText(IString(text));
}

IString IInfoArea::inactiveText() const {
    return UiThread::call([&] {
        return LabelOf(this) ? fromQt(LabelOf(this)->property(inactiveProperty).toString()) : IString();
    });
}

IString IInfoArea::text() const {
    return UiThread::call([&] { return LabelOf(this) ? fromQt(LabelOf(this)->text()) : IString(); });
}

// Changes only the shown text. The stored inactive text comes back at the next menu close.
IWindow& IInfoArea::setText(const IString& text) {
    UiThread::run([&] {
        if (QLabel* label = LabelOf(this))
            label->setText(toQt(text));
    });
    return *this;
}
