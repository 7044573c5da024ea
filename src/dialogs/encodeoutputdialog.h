#pragma once
// Asks for the name of an encode output file and whether the following parts are named from it
// (32938) or asked for one by one (32940). While the user types, OK is enabled only for a name
// that is not empty and not an existing directory; on OK the name is completed with the output
// directory and checked. Built from dialog template 32934; one object answers one question:
// construct, showModally(), then read OutputName() and AutoNumberParts() after result 1. Any
// thread.

#include "childhelp.h"
#include "icommandhandler.h"
#include "iedithandler.h"
#include "ientryfield.h"
#include "iframewindow.h"
#include "ipushbutton.h"
#include "iradiobutton.h"
#include "istatictext.h"
#include "istring.h"

class EncodeOutputDialog : public IFrameWindow,
                           public IEditHandler,
                           public ICommandHandler,
                           public ChildFrameHelpHandler {
public:
    // outputDirectory ends with '/'. IAccessError when the template or a control is missing.
    EncodeOutputDialog(IWindow* owner, const IString& outputDirectory, const IString& inputPath);
    ~EncodeOutputDialog() override;

    // The completed name after result 1.
    IString OutputName() const { return outputName; }
    // 1: the following parts are named from this one; 0: ask for each. Set by a successful OK.
    int AutoNumberParts() const { return autoNumbering; }

protected:
    bool edit(IControlEvent& event) override;
    bool command(ICommandEvent& event) override;

private:
    void AcceptName();

    IStaticText promptText;
    IEntryField nameField;
    IRadioButton askEachPartButton;
    IRadioButton numberingButton;
    IPushButton okButton;
    IString outputName;
    IString outputDirectory;
    int autoNumbering = 1;
};
