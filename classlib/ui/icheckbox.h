#pragma once
// A check box taken over from a dialog template. A click sends WM_CONTROL with
// IControlEvent::select to the check box itself, so that a select handler attached to it hears
// the click; unhandled, the notice goes on to its owner.

#include "iwindow.h"

class ICheckBox : public IWindow {
public:
    // IAccessError when the template has no control with that id.
    ICheckBox(unsigned long id, IWindow* parent);

    bool isSelected() const;
    // Setting the state it has already changes nothing and sends no notice.
    ICheckBox& select(bool selected = true);
    ICheckBox& deselect() { return select(false); }
};
