/*
 * Asks how to handle an output file that already exists, and AskExistingFile wraps the whole
 * exchange for callers. The constructor puts the existing and processed file names into the two
 * prompts. It also keeps the existing file's directory, which completes relative names and is
 * where the browse dialog starts. command maps OK to AcceptName, 2 and 334 to results 2 and 3, and
 * the browse button to a file dialog.
 */
#include "existingfiledialog.h"

#include "iexception.h"
#include "ihelpwindow.h"
#include "messagetext.h"
#include "outputname.h"
#include "pathhelpers.h"

namespace {
constexpr unsigned long dialogId = 330;
constexpr unsigned long browseButton = 332;
constexpr unsigned long skipId = 334;
} // namespace

ExistingFileDialog::ExistingFileDialog(IWindow* owner, const IString& existingPath,
                                       const IString& processedPath)
    : IFrameWindow(dialogId, desktopWindow(), owner, IRectangle(), defaultStyle() | dialogResource),
      messageText(331, this), secondText(316, this), newNameField(335, this), okButton(1, this),
      skipButton(skipId, this), cancelButton(2, this) {
    if (IHelpWindow* help = IHelpWindow::helpWindow(owner))
        help->setAssociatedWindow(this);
    ChildFrameHelpHandler::handleEventsFor(static_cast<IFrameWindow*>(this));
    ICommandHandler::handleEventsFor(this);
    // subString is 1-based, so the slice ends with the last '/': for "/out/a.txt", lastIndexOf
    // gives 5 and the directory becomes "/out/".
    existingDirectory = existingPath.subString(1, existingPath.lastIndexOf('/'));
    messageText.setText(FillPlaceholders(messageText.text(), {FileNameOf(existingPath)}));
    secondText.setText(FillPlaceholders(secondText.text(), {FileNameOf(processedPath)}));
    newNameField.setFocus();
    CentreOnOwner(*this, owner);
}

ExistingFileDialog::~ExistingFileDialog() {
    ICommandHandler::stopHandlingEventsFor(this);
}

bool ExistingFileDialog::command(ICommandEvent& event) {
    switch (event.commandId() & 0xFFFF) {
    case 1:
        AcceptName();
        return true;
    case 2:
        dismiss(2);
        return true;
    case skipId:
        dismiss(3);
        return true;
    case browseButton:
        BrowseForName(this, newNameField, existingDirectory);
        return true;
    default:
        return false;
    }
}

void ExistingFileDialog::AcceptName() {
    newName = newNameField.text();
    if (newName.isEmpty()) {
        // An empty field closes the dialog at once with result 1 and an empty name, which
        // AskExistingFile turns into overwrite.
        dismiss(1);
        return;
    }
    newName = WithoutTrailingSlashes(CompleteName(newName, existingDirectory));
    // Nothing but slashes names the root directory, not an empty name that would overwrite.
    if (unsigned long refusal = newName.isEmpty() ? 32962 : RefusalOf(newName)) {
        ShowRefusal(this, refusal);
        // A refused name leaves the dialog open so the user can change it.
        return;
    }
    dismiss(1);
}

int AskExistingFile(IWindow* owner, const IString& existingPath, const IString& processedPath,
                    IString& newName) {
    try {
        ExistingFileDialog dialog(owner, existingPath, processedPath);
        switch (dialog.showModally()) {
        case 1:
            newName = dialog.NewName();
            return newName.isEmpty() ? 0 : 1;
        case 3:
            return 2;
        // Result 2 and any other result become 3, the cancel answer.
        default:
            return 3;
        }
    } catch (const IException&) {
        return 3;
    }
}
