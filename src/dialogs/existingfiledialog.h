#pragma once
// Asks what to do with an output file that exists already: overwrite it (OK with an empty name),
// write under another name (OK with a name, checked before the dialog closes), skip the file
// (334) or cancel everything (2). Built from dialog template 330; one object answers one
// question: construct, showModally(), then read NewName() after result 1. Any thread.

#include "childhelp.h"
#include "icommandhandler.h"
#include "ientryfield.h"
#include "iframewindow.h"
#include "ipushbutton.h"
#include "istatictext.h"
#include "istring.h"

class ExistingFileDialog : public IFrameWindow, public ICommandHandler, public ChildFrameHelpHandler {
public:
    // existingPath names the existing file, processedPath the file being processed.
    // IAccessError when the template or one of its controls is missing.
    ExistingFileDialog(IWindow* owner, const IString& existingPath, const IString& processedPath);
    ~ExistingFileDialog() override;

    // The completed and checked name after result 1; empty when the field was left empty.
    IString NewName() const { return newName; }

protected:
    bool command(ICommandEvent& event) override;

private:
    void AcceptName();

    IStaticText messageText;
    IStaticText secondText;
    IEntryField newNameField;
    IPushButton okButton;
    IPushButton skipButton;
    IPushButton cancelButton;
    IString newName;
    IString existingDirectory;
};

// The whole question in one call: 0 = overwrite, 1 = write under newName, 2 = skip the file,
// 3 = cancel (also when the dialog cannot be built).
int AskExistingFile(IWindow* owner, const IString& existingPath, const IString& processedPath,
                    IString& newName);
