#pragma once
// Layer-private: when a modal window (a dialog, a box, the file dialog, the help window) closes,
// the keyboard goes back to the window it came from, with the focus where it was. Window managers
// do not all do it: openbox left no window active when a box and then the dialog under it closed
// at once, and the main window took no keys until it was clicked.
// User-interface thread only.

#include "layeronly.h"

#include <QPointer>
#include <QWidget>

class KeyboardReturn {
public:
    // Notes the window that has the keyboard now; owner (may be null) is the one to go back to when
    // that window is gone by then.
    explicit KeyboardReturn(QWidget* owner);

    // Called once closed has been hidden: unless another window of the program has taken the
    // keyboard meanwhile, the window noted (else the owner's) is made active again; it gives the
    // focus to the control that had it.
    void Give(const QWidget* closed) const;

private:
    QPointer<QWidget> cameFrom_;
    QPointer<QWidget> owner_;
};
