#pragma once
// Paints the info area: a framed rectangle over the whole window and the window's text in black.

#include "ipainthandler.h"

class FramedTextPainter : public IPaintHandler {
public:
    explicit FramedTextPainter(IWindow* window);
    ~FramedTextPainter() override;

    // The height a window needs for its text to fit whole, accented capitals included.
    static long TextHeight();

protected:
    bool paintWindow(IPaintEvent& event) override;

private:
    IWindow* textWindow; // not owned
};
