#pragma once
// The status line of a frame, below its client (a frame extension), showing its inactive text.

#include "iwindow.h"

class IFrameWindow;

class IInfoArea : public IWindow {
public:
    explicit IInfoArea(IFrameWindow* frame);

    IInfoArea& setInactiveText(const IString& text);
    // The string of that id of the user resource library; IAccessError when it has none.
    IInfoArea& setInactiveText(unsigned long stringId);
    IString inactiveText() const;
    IString text() const override;
    IWindow& setText(const IString& text) override;
};
