#pragma once
// Paints the ribbon strip of a job's progress bar solid blue; the indicator draws the rest.

#include "isliderdrawhandler.h"

class RibbonDrawHandler : public ISliderDrawHandler {
protected:
    bool drawRibbonStrip(IDrawItemEvent& event) override;
};
