#pragma once
// Drags made by a test as a user makes them, without the window system's drag loop: the same
// steps (source items, enter support, target items, drop or discard) run on the user-interface
// thread. pointerRecord is the record the drag starts on; overRecord the record the pointer is
// over at the target (null over empty space).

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
};
