#pragma once
// A push button taken over from a dialog template. Clicking it posts WM_COMMAND with its id to
// the dialog (the template's doing); the program enables and disables it.

#include "iwindow.h"

class IPushButton : public IWindow {
public:
    // IAccessError when the template has no control with that id.
    IPushButton(unsigned long id, IWindow* parent);
};
