#pragma once
// A push button, taken over from a dialog template or made by the program. Clicking a template's
// button posts WM_COMMAND with its id to the dialog (the template's doing); clicking a button the
// program made posts WM_COMMAND with its id to the button, whose default processing hands it on
// to its owner. The program enables and disables both.

#include "iwindow.h"

class IPushButton : public IWindow {
public:
    enum Style : unsigned long { visible = 0x1 };
    static constexpr unsigned long defaultStyle() { return visible; }

    // IAccessError when the template has no control with that id.
    IPushButton(unsigned long id, IWindow* parent);
    // A new button; it is reached with Tab only once enableTabStop is called.
    IPushButton(unsigned long id, IWindow* parent, IWindow* owner, const IRectangle& rect = IRectangle(),
                unsigned long style = defaultStyle());

    IString text() const override;
    IWindow& setText(const IString& text) override;
    // The default button is also pressed by Enter anywhere in its window.
    IPushButton& enableDefault(bool isDefault = true);
    bool isDefault() const;
    IPushButton& enableTabStop(bool tabStop = true);
    bool isTabStop() const;
};
