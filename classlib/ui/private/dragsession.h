#pragma once
// Layer-private: the steps of a drag, shared by the window system's drag loop (the container
// and discard target widgets) and by IDMTestDrag, so that a test runs exactly what a user's
// drag runs.

#include "layeronly.h"

#include "idmsourceoperation.h"
#include "idmtargetoperation.h"

#include <memory>

class IWindow;
class QPixmap;
class QString;

namespace DragSession {
// The records a drag from the container carries when it starts over pointerRecord (the
// selection when that record is selected, else that record alone), and the provider's items
// for them. Null when the container has no provider or nothing to drag.
std::shared_ptr<IDMSourceOperation> begin(IContainerControl& source, ICnrObj* pointerRecord);
// Whether the drag may be dropped on the target over the record; operation receives the
// operation the pointer shows, recordEmphasis (when given) whether that record is highlighted.
bool enter(IWindow& target, ICnrObj* overRecord, const IDMSourceOperation& drag, unsigned long& operation,
           bool* recordEmphasis = nullptr);
// Delivers the drop to the target (a container), item by item from the last.
void drop(IWindow& target, ICnrObj* overRecord, const IDMSourceOperation& drag);
// The drag was dropped on a discard target: each item that offers the discard rendering is
// asked to discard itself at its source. True when any item could be discarded.
bool discard(IDMSourceOperation& drag);
bool canDiscard(const IDMSourceOperation& drag);

// The image the pointer carries: the icons of the drag's items (not of records it left out)
// stacked, each moved from the one before by the operation's stacking percentages.
QPixmap image(const IDMSourceOperation& drag);

// The format of the layer's in-process drags in the window system's drag data (the drag itself
// stays in current()).
QString mimeFormat();

// The drag the window system's loop is running (null between drags).
std::shared_ptr<IDMSourceOperation> current();
void setCurrent(std::shared_ptr<IDMSourceOperation> drag);
} // namespace DragSession
