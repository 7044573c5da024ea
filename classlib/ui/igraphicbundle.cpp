/*
 * Holds a pen colour, fill colour and draw operation. A new bundle copies IGraphicContext's
 * process-wide defaults when it is constructed, so later default changes don't alter it.
 */
#include "igraphicbundle.h"

#include "igraphiccontext.h"

IGraphicBundle::IGraphicBundle()
    : pen_(IGraphicContext::defaultPenColor()), fill_(IGraphicContext::defaultFillColor()),
      operation_(IGraphicContext::defaultDrawOperation()) {}

IGraphicBundle& IGraphicBundle::setPenColor(const IColor& color) {
    pen_ = color;
    return *this;
}

IGraphicBundle& IGraphicBundle::setFillColor(const IColor& color) {
    fill_ = color;
    return *this;
}

IGraphicBundle& IGraphicBundle::setDrawOperation(DrawOperation operation) {
    operation_ = operation;
    return *this;
}
