#pragma once
// The settings page of the directories the two panes open on at start ("default left dir" and
// "default right dir"), each with a browse button. Built from dialog template 120.

#include "accelforward.h"
#include "childhelp.h"
#include "icommandhandler.h"
#include "ientryfield.h"
#include "iframewindow.h"
#include "iviewport.h"

class DirectoriesPage : public IViewPort, public ChildFrameHelpHandler, public ICommandHandler {
public:
    // IAccessError when the template or one of its controls is missing.
    DirectoriesPage(unsigned long id, IWindow* notebook);
    ~DirectoriesPage() override;

    void Load();
    void Save();
    // The browse buttons 122 and 124.
    bool Command(ICommandEvent& event);
    // Starts in the directory result names (the current one when it is empty); 1 with the chosen
    // directory in result when the user chose one, else 0 (result untouched).
    int ChooseDirectory(IString& result);

protected:
    bool command(ICommandEvent& event) override { return Command(event); }

private:
    IFrameWindow dialogFrame;
    IEntryField leftDirField;
    IEntryField rightDirField;
    AccelForwardHandler accelForward;
};
