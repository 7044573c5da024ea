/*
 * Sizes a combo box from its font and, when its list drops down, stretches the window down to fit
 * the list's rows above the desktop's bottom edge. Resizing or measuring the box closes the list.
 * The box is its own combo-box and resize handler: the constructor registers both handlers and the
 * destructor removes them in reverse order.
 */
#include "drivecombobox.h"

#include "ifont.h"

namespace {
long LineHeight(const IFont& font) {
    // One line is the tallest character plus the descender.
    return static_cast<long>(font.maxCharHeight() + font.maxDescender());
}
} // namespace

DriveComboBox::DriveComboBox(unsigned long windowId, IWindow* parent, IWindow* owner, const IRectangle& rect,
                             unsigned long style)
    : IComboBox(windowId, parent, owner, rect, style), visibleRows(10) {
    IComboBoxHandler::handleEventsFor(this);
    IResizeHandler::handleEventsFor(this);
}

DriveComboBox::~DriveComboBox() {
    IResizeHandler::stopHandlingEventsFor(this);
    IComboBoxHandler::stopHandlingEventsFor(this);
}

ISize DriveComboBox::MinimumSizeFor(const IFont& font) {
    return ISize(static_cast<long>(font.avgCharWidth()) * 16 + 20, LineHeight(font) + 2);
}

long DriveComboBox::DropDownHeightFor(const IFont& font, std::int32_t rows, long room) {
    // Example: 10 rows with 16-pixel lines give 176, cut to 150 when only 150 is left.
    long wanted = (static_cast<long>(rows) + 1) * LineHeight(font);
    return wanted > room ? room : wanted;
}

ISize DriveComboBox::calcMinimumSize() {
    if (isListShowing())
        hideList();
    return MinimumSizeFor(IFont(this));
}

bool DriveComboBox::FitDropDownHeight(IControlEvent&) {
    // Window positions count from the top: the room is what lies between the combo box's top
    // edge and the desktop's bottom edge.
    ISize current = size();
    long top = IWindow::mapPoint(IPoint(0, 0), this, desktopWindow()).y();
    long room = desktopWindow()->size().height() - top;
    IRectangle area = rect();
    long height = DropDownHeightFor(IFont(this), visibleRows, room);
    if (current.height() != height)
        moveSizeTo(IRectangle(area.minX(), area.minY(), area.maxX(), area.minY() + height));
    return false;
}

bool DriveComboBox::SizeChanged(IResizeEvent&) {
    if (isListShowing())
        hideList();
    return false;
}
