/*
 * Wraps a check box taken over from a dialog template. The constructor adopts the template
 * control, then on the user-interface thread connects the widget's clicked signal, so that each
 * user click sends a select notice. isSelected and select read and set the checked state on that
 * thread, and do nothing when the window holds no QCheckBox.
 */
#include "icheckbox.h"

#include "icontrolevent.h"
#include "ieventids.h"
#include "uithread.h"

#include <QCheckBox>

namespace {
// Null when the window's widget is not a QCheckBox; every caller here checks for that before use.
QCheckBox* CheckOf(const IWindow* window) {
    return qobject_cast<QCheckBox*>(window->qtWidget());
}
} // namespace

ICheckBox::ICheckBox(unsigned long id, IWindow* parent) {
    adoptTemplateControl(id, parent, "ICheckBox::ICheckBox");
    UiThread::run([this] {
        if (QCheckBox* check = CheckOf(this))
            // Only the user's click is a selection notice; select() from the program is not.
            QObject::connect(check, &QCheckBox::clicked, check, [this] {
                sendEvent(IEventIds::WM_CONTROL,
                          IEventData(static_cast<unsigned short>(this->id()),
                                     static_cast<unsigned short>(IControlEvent::select)),
                          IEventData(static_cast<void*>(this)));
            });
    });
}

bool ICheckBox::isSelected() const {
    return UiThread::call([&] { return CheckOf(this) && CheckOf(this)->isChecked(); });
}

ICheckBox& ICheckBox::select(bool selected) {
    UiThread::run([&] {
        if (QCheckBox* check = CheckOf(this))
            check->setChecked(selected);
    });
    return *this;
}
