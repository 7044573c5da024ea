#pragma once
// The settings page of the questions before exiting ("confirm Exit": always, only while decode
// jobs run, never) and before deleting files ("confirm file delete"). Built from template 127.

#include "accelforward.h"
#include "childhelp.h"
#include "icheckbox.h"
#include "iframewindow.h"
#include "iradiobutton.h"
#include "iviewport.h"

class ConfirmationsPage : public IViewPort, public ChildFrameHelpHandler {
public:
    // IAccessError when the template or one of its controls is missing.
    ConfirmationsPage(unsigned long id, IWindow* notebook);
    ~ConfirmationsPage() override;

    void Load();
    void Save();

private:
    IFrameWindow dialogFrame;
    IRadioButton exitAlwaysRadio;   // "confirm Exit" 0
    IRadioButton exitWithJobsRadio; // 1
    IRadioButton exitNeverRadio;    // 2
    ICheckBox confirmDeleteCheck;
    AccelForwardHandler accelForward;
};
