#pragma once
// The settings page of the encode options: how output files are named, overwriting existing
// outputs, multi-part output and the part size (a spin button the page makes beside its label,
// enabled only while multi-part output is ticked). Built from template 32941.

#include "accelforward.h"
#include "childhelp.h"
#include "icheckbox.h"
#include "iframewindow.h"
#include "inumericspinbutton.h"
#include "iradiobutton.h"
#include "iselecthandler.h"
#include "istatictext.h"
#include "iviewport.h"

class EncodeOptionsPage : public IViewPort, public ChildFrameHelpHandler, public ISelectHandler {
public:
    // IAccessError when the template or one of its controls is missing.
    EncodeOptionsPage(unsigned long id, IWindow* notebook);
    ~EncodeOptionsPage() override;

    void Load();
    void Save();
    // A click on the multi-part check box enables or disables the part size.
    bool Selected(IControlEvent& event);

protected:
    bool selected(IControlEvent& event) override { return Selected(event); }

private:
    void EnablePartSize(bool enabled);
    void PlacePartSize();

    IFrameWindow dialogFrame;
    IRadioButton askNamesRadio;  // "output file-name" 0
    IRadioButton autoNamesRadio; // 1
    ICheckBox overwriteCheck;
    ICheckBox multiPartCheck;
    INumericSpinButton partSizeSpin;
    IStaticText partSizeText;
    AccelForwardHandler accelForward;
};
