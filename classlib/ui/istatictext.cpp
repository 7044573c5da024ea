/*
 * Wraps a QLabel as a static-text window, either made here or adopted from a template. Text,
 * alignment and the mnemonic buddy are all set on the user-interface thread. A window without a
 * label widget reads as empty text and ignores the setters.
 */
#include "istatictext.h"

#include "qtconvert.h"
#include "uithread.h"

#include <QLabel>

namespace {
QLabel* LabelOf(const IWindow* window) {
    // static_cast relies on the window's widget being a label, made here or taken from the
    // template.
    return static_cast<QLabel*>(window->qtWidget());
}
} // namespace

IStaticText::IStaticText(unsigned long id, IWindow* parent, IWindow* owner, const IRectangle& rect,
                         unsigned long style) {
    UiThread::run([&] {
        // Making the label inside its parent widget spares it the data of a top-level widget;
        // initialize then leaves it where it is.
        auto* label = new QLabel(parent ? parent->qtWidget() : nullptr);
        initialize(label, id, parent, owner);
        if (rect.width() > 0 || rect.height() > 0)
            moveSizeTo(rect);
        label->setVisible(style & visible);
    });
}

IStaticText::IStaticText(unsigned long id, IWindow* parent) {
    adoptTemplateControl(id, parent, "IStaticText::IStaticText");
}

IString IStaticText::text() const {
    return UiThread::call([&] { return LabelOf(this) ? fromQt(LabelOf(this)->text()) : IString(); });
}

IWindow& IStaticText::setText(const IString& text) {
    UiThread::run([&] {
        if (QLabel* label = LabelOf(this))
            label->setText(toQt(text));
    });
    return *this;
}

IStaticText& IStaticText::setMnemonicControl(IWindow* control) {
    UiThread::run([&] {
        if (QLabel* label = LabelOf(this))
            label->setBuddy(control ? control->qtWidget() : nullptr);
    });
    return *this;
}

IStaticText& IStaticText::setAlignment(Alignment alignment) {
    static const Qt::Alignment vertical[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    static const Qt::Alignment horizontal[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    UiThread::run([&] {
        if (QLabel* label = LabelOf(this))
            label->setAlignment(vertical[alignment / 3] | horizontal[alignment % 3]);
    });
    return *this;
}
