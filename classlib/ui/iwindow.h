#pragma once
// Base of every window of the layer. This first cut carries only what message boxes need of
// their owner; the window classes build on it.

#include "istring.h"

class QWidget;

class IWindow {
public:
    virtual ~IWindow();
    // The text of the window's title bar when it is a frame window with one, else empty.
    virtual IString titleBarText() const { return IString(); }
    // Layer-internal: the Qt widget behind this window (may be null).
    QWidget* qtWidget() const { return widget_; }

protected:
    QWidget* widget_ = nullptr;
};
