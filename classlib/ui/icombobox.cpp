/*
 * Creates a combo box from a style or takes over a dialog template's control.
 */
#include "icombobox.h"

IComboBox::IComboBox(unsigned long id, IWindow* parent, IWindow* owner, const IRectangle& rect,
                     unsigned long style) {
    // Editable unless the read-only drop-down bit is set; visible only with the visible bit.
    createCombo(id, parent, owner, rect, !(style & readOnlyDropDownType), style & visible);
}

IComboBox::IComboBox(unsigned long id, IWindow* parent) {
    replaceTemplateControl(id, parent, "IComboBox::IComboBox");
}

IComboBox::~IComboBox() = default;
