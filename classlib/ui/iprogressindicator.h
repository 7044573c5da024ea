#pragma once
// A progress bar: a shaft with a scale of ticks (0 to numberOfTicks - 1) and an arm at one of
// them; with the ribbon strip style the shaft is filled from its home end to the arm. With
// drawing by items enabled, each part (background, shaft, ribbon strip, arm) is first offered
// to the attached draw handlers (ISliderDrawHandler); a part they draw is not drawn again.

#include "iwindow.h"

class IProgressIndicator : public IWindow {
public:
    enum Style : unsigned long { visible = 0x1, readOnly = 0x2, ribbonStrip = 0x4 };
    static constexpr unsigned long defaultStyle() { return visible; }

    IProgressIndicator(unsigned long id, IWindow* parent, IWindow* owner,
                       const IRectangle& rect = IRectangle(), unsigned long numberOfTicks = 2,
                       unsigned long tickSpacing = 0, unsigned long style = defaultStyle());

    IProgressIndicator& moveArmToTick(unsigned long tick);
    unsigned long armTickOffset() const;
    unsigned long numberOfTicks() const;
    IProgressIndicator& enableDrawItem(bool enable = true);
    bool isDrawItemEnabled() const;
};
