/*
 * Wraps a template entry field's QLineEdit: text reads and writes run on the user-interface
 * thread, and each textChanged signal becomes a WM_CONTROL entry-changed event sent to the field
 * itself.
 */
#include "ientryfield.h"

#include "icontrolevent.h"
#include "ieventids.h"
#include "qtconvert.h"
#include "uithread.h"

#include <QLineEdit>

namespace {
QLineEdit* EditOf(const IWindow* window) {
    return qobject_cast<QLineEdit*>(window->qtWidget());
}
} // namespace

IEntryField::IEntryField(unsigned long id, IWindow* parent) {
    adoptTemplateControl(id, parent, "IEntryField::IEntryField");
    UiThread::run([this] {
        if (QLineEdit* edit = EditOf(this))
            QObject::connect(edit, &QLineEdit::textChanged, edit, [this] {
                // The first parameter packs the field id in the low half and the notice code in
                // the high half; the second points at the field.
                sendEvent(IEventIds::WM_CONTROL,
                          IEventData(static_cast<unsigned short>(this->id()),
                                     static_cast<unsigned short>(IControlEvent::entryChanged)),
                          IEventData(static_cast<void*>(this)));
            });
    });
}

IString IEntryField::text() const {
    return UiThread::call([&] { return EditOf(this) ? fromQt(EditOf(this)->text()) : IString(); });
}

IWindow& IEntryField::setText(const IString& text) {
    UiThread::run([&] {
        if (QLineEdit* edit = EditOf(this))
            edit->setText(toQt(text));
    });
    return *this;
}
