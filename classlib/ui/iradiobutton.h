#pragma once
// A radio button taken over from a dialog template; the buttons of one template group exclude
// each other.

#include "iwindow.h"

class IRadioButton : public IWindow {
public:
    // IAccessError when the template has no control with that id.
    IRadioButton(unsigned long id, IWindow* parent);

    bool isSelected() const;
    IRadioButton& select();
};
