#pragma once
// A window that shows part of its one child (the view window) and scrolls it.

#include "iwindow.h"

class IViewPort : public IWindow {
public:
    enum Style : unsigned long { visible = 0x1 };
    static constexpr unsigned long defaultStyle() { return visible; }

    IViewPort(unsigned long id, IWindow* parent, IWindow* owner, const IRectangle& rect = IRectangle(),
              unsigned long style = defaultStyle());

    // The size the view window's contents need.
    ISize viewWindowSize() const;
    // Scrolls so that this offset of the view window is at the top; limited to the largest one.
    IViewPort& scrollViewVerticallyTo(unsigned long offset);
    unsigned long verticalScrollOffset() const;

protected:
    void childAdded(IWindow* child) override;
};
