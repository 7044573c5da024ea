#include "framedtextpainter.h"

#include "igraphiccontext.h"
#include "igrectangle.h"
#include "igstring.h"
#include "iwindow.h"

FramedTextPainter::FramedTextPainter(IWindow* window) : textWindow(window) {}

FramedTextPainter::~FramedTextPainter() = default;

bool FramedTextPainter::paintWindow(IPaintEvent& event) {
    IGraphicContext context(event.presSpaceHandle());
    IGraphicBundle bundle;
    bundle.setPenColor(IColor(0, 0, 0));
    // A white outline on pale grey from the first paint on, so the black text is always readable;
    // the process-wide defaults stay as they are for every other drawing.
    context.setPenColor(IColor(255, 255, 255)).setFillColor(IColor(204, 204, 204));
    context.setDrawOperation(IGraphicBundle::fillAndFrame);
    if (textWindow) {
        // The whole area: corners (0, 0) and (width - 1, height - 1) inclusive.
        IGRectangle(textWindow->rect().movedTo(IPoint(0, 0))).drawOn(context);
        IGString(textWindow->text(), IPoint(3, 5))
            .setFont("Helv", 10)
            .setGraphicBundle(bundle)
            .drawOn(context);
    }
    return true;
}
