#pragma once
// The combo box the program makes: simple, drop-down (entry field and a list that drops down)
// or drop-down list (no entry field).

#include "ibasecombobox.h"

class IComboBox : public IBaseComboBox {
public:
    enum Style : unsigned long {
        visible = 0x1,
        tabStop = 0x2,
        simpleType = 0x0,
        dropDownType = 0x10,
        readOnlyDropDownType = 0x20,
    };
    static constexpr unsigned long defaultStyle() { return visible | tabStop | simpleType; }

    IComboBox(unsigned long id, IWindow* parent, IWindow* owner, const IRectangle& rect = IRectangle(),
              unsigned long style = defaultStyle());
    // The combo box control with that id of a frame built from a dialog template, editable
    // unless the template made it a drop-down list; IAccessError when the template has none.
    IComboBox(unsigned long id, IWindow* parent);
    ~IComboBox() override;
};
