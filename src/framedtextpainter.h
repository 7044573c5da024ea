#pragma once
// Paints the info area: a framed rectangle over the whole window and the window's text in black.

#include "ipainthandler.h"

class FramedTextPainter : public IPaintHandler {
public:
    explicit FramedTextPainter(IWindow* window);
    ~FramedTextPainter() override;

protected:
    bool paintWindow(IPaintEvent& event) override;

private:
    IWindow* textWindow; // not owned
};
