#pragma once
// Layer-private: the steps of a drag, shared by the window system's drag loop (the container
// and discard target widgets) and by IDMTestDrag, so that a test runs exactly what a user's
// drag runs.

#include "idmsourceoperation.h"
#include "idmtargetoperation.h"

#include <memory>

class IWindow;

namespace DragSession {
// The records a drag from the container carries when it starts over pointerRecord (the
// selection when that record is selected, else that record alone), and the provider's items
// for them. Null when the container has no provider or nothing to drag.
std::shared_ptr<IDMSourceOperation> begin(IContainerControl& source, ICnrObj* pointerRecord);
// Whether the drag may be dropped on the target over the record; operation receives the
// operation the pointer shows.
bool enter(IWindow& target, ICnrObj* overRecord, const IDMSourceOperation& drag, unsigned long& operation);
// Delivers the drop to the target (a container), item by item from the last.
void drop(IWindow& target, ICnrObj* overRecord, const IDMSourceOperation& drag);
// The drag was dropped on a discard target: each item that offers the discard rendering is
// asked to discard itself at its source. True when any item could be discarded.
bool discard(IDMSourceOperation& drag);
bool canDiscard(const IDMSourceOperation& drag);

// The drag the window system's loop is running (null between drags).
std::shared_ptr<IDMSourceOperation> current();
void setCurrent(std::shared_ptr<IDMSourceOperation> drag);
} // namespace DragSession
