/*
 * Edits the two default pane directories in two entry fields, copying them from theSettings in
 * Load and back in Save. Each browse button can replace its field's text with a directory picked
 * in a file dialog. Command routes the button to its field, and ChooseDirectory starts the dialog
 * from that field's current text. The field changes only when a directory was actually chosen.
 */
#include "directoriespage.h"

#include "globals.h"
#include "iexception.h"
#include "ifiledialog.h"
#include "imessagebox.h"
#include "pageframe.h"
#include "settingsprofile.h"

namespace {
constexpr unsigned long templateId = 120;
constexpr unsigned long leftDirId = 121, leftBrowseId = 122, rightDirId = 123, rightBrowseId = 124;
} // namespace

DirectoriesPage::DirectoriesPage(unsigned long id, IWindow* notebook)
    : IViewPort(id, notebook, notebook), dialogFrame(templateId, this, this, IRectangle(), pageFrameStyle),
      leftDirField(leftDirId, &dialogFrame), rightDirField(rightDirId, &dialogFrame) {
    ConnectPageHelp(dialogFrame, *this, notebook);
    // Registering the page as command handler for the frame is what delivers the browse buttons'
    // clicks to Command.
    ICommandHandler::handleEventsFor(&dialogFrame);
    accelForward.handleEventsFor(&dialogFrame);
}

DirectoriesPage::~DirectoriesPage() = default;

void DirectoriesPage::Load() {
    leftDirField.setText(theSettings->DefaultLeftDir());
    rightDirField.setText(theSettings->DefaultRightDir());
}

void DirectoriesPage::Save() {
    theSettings->SetDefaultLeftDir(leftDirField.text());
    theSettings->SetDefaultRightDir(rightDirField.text());
}

bool DirectoriesPage::Command(ICommandEvent& event) {
    IEntryField* field = nullptr;
    switch (event.commandId() & 0xFFFF) {
    case leftBrowseId:
        field = &leftDirField;
        break;
    case rightBrowseId:
        field = &rightDirField;
        break;
    default:
        // Commands other than the two browse buttons return false, so they stay unhandled here.
        return false;
    }
    IString chosen = field->text();
    if (ChooseDirectory(chosen) == 1)
        field->setText(chosen);
    return true;
}

int DirectoriesPage::ChooseDirectory(IString& result) {
    try {
        IFileDialog::Settings settings;
        settings.setDirectoryDlg().setFileName(result);
        IFileDialog dialog(desktopWindow(), this, settings);
        if (!dialog.pressedOK())
            return 0;
        result = dialog.fileName();
        return 1;
    } catch (const IException& error) {
        IMessageBox(this).show(error);
        return 0;
    }
}
