#pragma once
// The mouse pointer the whole application shows: the system's wait pointer while a long
// operation runs on the user-interface thread, the arrow otherwise.

class ISystemPointer {
public:
    // The wait pointer over every window of the program, until showArrow.
    static void showWait();
    // Back to the normal arrow pointer.
    static void showArrow();
    static bool isWaitShown();
};
