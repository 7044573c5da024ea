/*
 * Adopts a radio button from a dialog template and reads or sets its checked state on the
 * user-interface thread.
 */
#include "iradiobutton.h"

#include "uithread.h"

#include <QRadioButton>

namespace {
QRadioButton* RadioOf(const IWindow* window) {
    return qobject_cast<QRadioButton*>(window->qtWidget());
}
} // namespace

IRadioButton::IRadioButton(unsigned long id, IWindow* parent) {
    adoptTemplateControl(id, parent, "IRadioButton::IRadioButton");
}

bool IRadioButton::isSelected() const {
    return UiThread::call([&] { return RadioOf(this) && RadioOf(this)->isChecked(); });
}

IRadioButton& IRadioButton::select() {
    UiThread::run([&] {
        if (QRadioButton* radio = RadioOf(this))
            radio->setChecked(true);
    });
    return *this;
}
