#pragma once
// A numeric spin button the program makes: a field that holds a number and arrows that step it
// through a range. The value is the number written in the field: setValue writes it there in
// decimal, value reads the field's leading digits (0 when there are none). Typing is limited to
// ASCII digits, but neither typing nor setValue is limited to the range; only the arrows keep to
// it. The button is never narrower than its largest value, 4294967295, needs.

#include "iwindow.h"

class INumericSpinButton : public IWindow {
public:
    enum Style : unsigned long {
        visible = 0x1,
        master = 0x2,
        numericOnly = 0x4,
        justLeft = 0x8,
        justRight = 0x10,
        // Left and right justification together centre the number.
        justCenter = justLeft | justRight,
    };
    static constexpr unsigned long defaultStyle() { return visible | master | numericOnly | justLeft; }

    INumericSpinButton(unsigned long id, IWindow* parent, IWindow* owner,
                       const IRectangle& rect = IRectangle(), unsigned long style = defaultStyle());

    INumericSpinButton& setRange(long lower, long upper);
    long lowerLimit() const;
    long upperLimit() const;
    // Numbers above 4294967295 read as 4294967295.
    unsigned long value() const;
    // Writes the number when the field does not hold it already.
    INumericSpinButton& setValue(unsigned long value);

    // The field's text, as the user typed it.
    IString text() const override;
    IWindow& setText(const IString& text) override;
};
