#pragma once
// The settings page of the decode options: ask before decoding parts in name order, overwrite
// existing outputs, delete the decoded sources. Built from template 100.

#include "accelforward.h"
#include "childhelp.h"
#include "icheckbox.h"
#include "iframewindow.h"
#include "iviewport.h"

class DecodeOptionsPage : public IViewPort, public ChildFrameHelpHandler {
public:
    // IAccessError when the template or one of its controls is missing.
    DecodeOptionsPage(unsigned long id, IWindow* notebook);
    ~DecodeOptionsPage() override;

    void Load();
    void Save();

private:
    IFrameWindow dialogFrame;
    ICheckBox confirmFileOrderCheck;
    ICheckBox overwriteCheck;
    ICheckBox deleteSourceCheck;
    AccelForwardHandler accelForward;
};
