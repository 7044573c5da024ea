#include "framedtextpainter.h"

#include "ifont.h"
#include "igraphiccontext.h"
#include "igrectangle.h"
#include "igstring.h"
#include "iwindow.h"

namespace {
const char* const textFace = "Helv";
constexpr unsigned long textPoints = 10;
constexpr long textLeft = 3, textBaseline = 5;
} // namespace

FramedTextPainter::FramedTextPainter(IWindow* window) : textWindow(window) {}

long FramedTextPainter::TextHeight() {
    // The baseline lies textBaseline pels above the bottom edge's pel; the text above it stays
    // below the frame's top pel.
    return 1 + textBaseline + static_cast<long>(IFont(textFace, textPoints).maxAscender()) + 1;
}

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
        IGString(textWindow->text(), IPoint(textLeft, textBaseline))
            .setFont(textFace, textPoints)
            .setGraphicBundle(bundle)
            .drawOn(context);
    }
    return true;
}
