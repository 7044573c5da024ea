#pragma once
// A filled box or line in one colour (the edges of a raised frame).

#include "iwindow.h"

class IOutlineBox : public IWindow {
public:
    enum Style : unsigned long { visible = 0x1 };
    static constexpr unsigned long defaultStyle() { return visible; }

    IOutlineBox(unsigned long id, IWindow* parent, IWindow* owner, const IRectangle& rect = IRectangle(),
                unsigned long style = defaultStyle());
    // The colour the box is drawn in.
    IOutlineBox& setColor(const IColor& color);
};
