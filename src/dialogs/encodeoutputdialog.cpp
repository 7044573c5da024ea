/*
 * Runs the output-name question. The constructor puts the input file's name into the prompt and
 * centres the dialog on its owner. edit re-checks the typed name on every change to enable OK, and
 * command turns OK, skip and browse into AcceptName, result 3 or a file dialog. AcceptName
 * completes the name with the output directory and closes with result 1 only when RefusalOf finds
 * nothing; an empty or refused name keeps the dialog open with the field focused.
 */
#include "encodeoutputdialog.h"

#include "ihelpwindow.h"
#include "messagetext.h"
#include "outputname.h"
#include "pathhelpers.h"

namespace {
constexpr unsigned long dialogId = 32934;
constexpr unsigned long nameFieldId = 32937;
constexpr unsigned long browseButton = 332;
constexpr unsigned long skipId = 334;
} // namespace

EncodeOutputDialog::EncodeOutputDialog(IWindow* owner, const IString& outputDirectory,
                                       const IString& inputPath)
    : IFrameWindow(dialogId, desktopWindow(), owner, IRectangle(), defaultStyle() | dialogResource),
      promptText(32943, this), nameField(nameFieldId, this), askEachPartButton(32940, this),
      numberingButton(32938, this), okButton(1, this), outputDirectory(outputDirectory) {
    // The owner's help window, when it has one, also serves this dialog.
    if (IHelpWindow* help = IHelpWindow::helpWindow(owner))
        help->setAssociatedWindow(this);
    ChildFrameHelpHandler::handleEventsFor(static_cast<IFrameWindow*>(this));
    ICommandHandler::handleEventsFor(this);
    IEditHandler::handleEventsFor(&nameField);
    promptText.setText(FillPlaceholders(promptText.text(), {FileNameOf(inputPath)}));
    CentreOnOwner(*this, owner);
}

// Both handlers are detached in the destructor body, which runs before the members they watch are
// destroyed.
EncodeOutputDialog::~EncodeOutputDialog() {
    IEditHandler::stopHandlingEventsFor(&nameField);
    ICommandHandler::stopHandlingEventsFor(this);
}

bool EncodeOutputDialog::edit(IControlEvent& event) {
    if (event.controlId() != nameFieldId)
        return false;
    okButton.enable(CanBeFileName(WithoutTrailingSlashes(nameField.text())));
    return true;
}

bool EncodeOutputDialog::command(ICommandEvent& event) {
    switch (event.commandId() & 0xFFFF) {
    case 1:
        AcceptName();
        return true;
    case skipId:
        dismiss(3);
        return true;
    case browseButton:
        BrowseForName(this, nameField, outputDirectory);
        return true;
    default:
        return false;
    }
}

void EncodeOutputDialog::AcceptName() {
    outputName = nameField.text();
    if (outputName.isEmpty()) {
        // No file can be written under an empty name: the dialog waits for one.
        nameField.setFocus();
        return;
    }
    outputName = CompleteName(outputName, outputDirectory);
    if (unsigned long refusal = RefusalOf(outputName)) {
        ShowRefusal(this, refusal);
        nameField.setFocus();
        return;
    }
    // Choosing the ask-each-part button stores 0; any other choice stores 1, the same value the
    // member starts with.
    autoNumbering = askEachPartButton.isSelected() ? 0 : 1;
    dismiss(1);
}
