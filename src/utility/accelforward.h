#pragma once
// Hands the keystroke translation request (WM_TRANSLATEACCEL) of the window it is attached to on
// to that window's parent and answers with the parent's reply, so keys typed in an inner frame
// are translated by the windows around it. Other events pass untouched.

#include "ihandler.h"

class AccelForwardHandler : public IHandler {
public:
    AccelForwardHandler();
    ~AccelForwardHandler() override;
    bool dispatchHandlerEvent(IEvent& event) override;
};
