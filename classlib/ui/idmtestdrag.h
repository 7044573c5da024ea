#pragma once
// Drags made by a test as a user makes them, without the window system's drag loop: the same
// steps (source items, enter support, target items, drop or discard) run on the user-interface
// thread. pointerRecord is the record the drag starts on; overRecord the record the pointer is
// over at the target (null over empty space).

#include "ipoint.h"
#include "isize.h"

class ICnrObj;
class IContainerControl;
class IWindow;

class IDMTestDrag {
public:
    // How many items the drag carries (0: no drag starts).
    static unsigned long itemCount(IContainerControl& source, ICnrObj* pointerRecord);
    // Whether the target accepts the drag over that record.
    static bool isAccepted(IContainerControl& source, ICnrObj* pointerRecord, IWindow& target,
                           ICnrObj* overRecord = nullptr);
    // The drop; false when no drag started or the target refused it.
    static bool drop(IContainerControl& source, ICnrObj* pointerRecord, IWindow& target,
                     ICnrObj* overRecord = nullptr);
    // The drop on a discard target; false when nothing in the drag can be discarded.
    static bool discard(IContainerControl& source, ICnrObj* pointerRecord);
    // The size of the image the pointer carries during the drag.
    static ISize imageSize(IContainerControl& source, ICnrObj* pointerRecord);
    // The drag held over a point of the target container (bottom-left coordinates), delivered as
    // the window system delivers it (enter, then move); the drag stays under way until leave().
    // False when no drag started or the target refused it there.
    static bool hover(IContainerControl& source, ICnrObj* pointerRecord, IContainerControl& target,
                      const IPoint& where);
    // The drag held over the target leaves it and ends without a drop.
    static void leave(IContainerControl& target);
};
