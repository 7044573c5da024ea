#pragma once
// Draws the parts of an owner-drawn progress indicator (IProgressIndicator::enableDrawItem): a
// callback that returns true has drawn its part, and the indicator does not draw it.

#include "idrawitemevent.h"
#include "ihandler.h"

class ISliderDrawHandler : public IHandler {
public:
    // The parts, in the order the indicator draws them.
    enum Part : unsigned long { background = 1, shaft = 2, ribbonStrip = 3, arm = 4 };

    bool dispatchHandlerEvent(IEvent& event) override;

protected:
    virtual bool drawBackground(IDrawItemEvent& event);
    virtual bool drawShaft(IDrawItemEvent& event);
    virtual bool drawRibbonStrip(IDrawItemEvent& event);
    virtual bool drawArm(IDrawItemEvent& event);
};
