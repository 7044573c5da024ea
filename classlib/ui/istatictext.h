#pragma once
// A text label.

#include "iwindow.h"

class IStaticText : public IWindow {
public:
    enum Alignment {
        topLeft,
        topCenter,
        topRight,
        centerLeft,
        centerCenter,
        centerRight,
        bottomLeft,
        bottomCenter,
        bottomRight
    };
    enum Style : unsigned long { visible = 0x1 };
    static constexpr unsigned long defaultStyle() { return visible; }

    IStaticText(unsigned long id, IWindow* parent, IWindow* owner, const IRectangle& rect = IRectangle(),
                unsigned long style = defaultStyle());

    // The control with that id of a frame built from a dialog template; IAccessError when the
    // template has none.
    IStaticText(unsigned long id, IWindow* parent);

    IString text() const override;
    IWindow& setText(const IString& text) override;
    IStaticText& setAlignment(Alignment alignment);
    // The control that the label's mnemonic ("~" in its text) moves the focus to. A template's
    // label leads to the control that follows it in the template; a control the program adds
    // beside a label is tied to it here.
    IStaticText& setMnemonicControl(IWindow* control);
};
