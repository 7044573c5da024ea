#pragma once
// A one-line entry field taken over from a dialog template. Every change of its text (typing,
// pasting, setText) sends WM_CONTROL with IControlEvent::entryChanged to the field itself, so
// that an IEditHandler attached to it sees the change; unhandled, the notice goes on to the owner.

#include "iwindow.h"

class IEntryField : public IWindow {
public:
    // The control with that id of a frame built from a dialog template; IAccessError when the
    // template has none.
    IEntryField(unsigned long id, IWindow* parent);

    IString text() const override;
    IWindow& setText(const IString& text) override;
};
