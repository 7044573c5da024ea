#pragma once
// The settings notebook: a dialog with one notebook page per group of settings and OK, Cancel
// and Help below it. Built once (from dialog template 1016) and shown again and again: every
// showing starts on the first page with the settings as they are; OK stores every page into the
// settings (memory only), Cancel and closing store nothing. User-interface thread only.

#include "childhelp.h"
#include "confirmationspage.h"
#include "decodeoptionspage.h"
#include "directoriespage.h"
#include "encodeoptionspage.h"
#include "icommandhandler.h"
#include "iframewindow.h"
#include "imulticellcanvas.h"
#include "inotebook.h"
#include "ipushbutton.h"
#include "languagepage.h"

class SettingsNotebook : public IFrameWindow, public ICommandHandler, public ChildFrameHelpHandler {
public:
    // owner: the main window. IAccessError when a template, control or text is missing.
    explicit SettingsNotebook(IWindow* owner);
    ~SettingsNotebook() override;

    // Loads every page, then runs the dialog: 1 after OK, 2 after Cancel or closing.
    unsigned long showModally() override;
    bool Command(ICommandEvent& event);
    bool SystemCommand(ICommandEvent& event);

protected:
    bool command(ICommandEvent& event) override { return Command(event); }
    bool systemCommand(ICommandEvent& event) override { return SystemCommand(event); }

private:
    void LayoutCanvas();
    void SizeControls();

    IMultiCellCanvas clientCanvas;
    IPushButton okButton;
    IPushButton cancelButton;
    IPushButton helpButton;
    INotebook notebook;
    DirectoriesPage directoriesPage;
    ConfirmationsPage confirmationsPage;
    DecodeOptionsPage decodeOptionsPage;
    EncodeOptionsPage encodeOptionsPage;
    LanguagePage languagePage;
    // Built from the Directories page's template only to measure a page; never shown.
    IFrameWindow sizingFrame;
};
