/*
 * Fills the strip's whole item rectangle solid blue, with pen and fill alike, in the item's
 * presentation space.
 */
#include "ribbondrawhandler.h"

#include "icolor.h"
#include "igraphiccontext.h"

bool RibbonDrawHandler::drawRibbonStrip(IDrawItemEvent& event) {
    IGraphicContext context(event.itemPresSpaceHandle());
    context.setPenColor(IColor(IColor::blue)).setFillColor(IColor(IColor::blue));
    context.setDrawOperation(IGraphicBundle::fill);
    context.drawRectangle(event.itemRect());
    return true;
}
