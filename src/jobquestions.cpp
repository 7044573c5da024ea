/*
 * Shows the encode job's prompts on the owner window. Each one waits inside a JobTurn::UserWait,
 * so the job's turn is lent out for as long as the user is deciding.
 */
#include "jobquestions.h"

#include "encodeoutputdialog.h"
#include "existingfiledialog.h"
#include "iexception.h"
#include "imessagebox.h"
#include "jobthreads.h"

JobQuestions::JobQuestions(IWindow* owner, const IString& targetDirectory, const IString& inputPath,
                           JobTurn* turn)
    : owner(owner), targetDirectory(targetDirectory), inputPath(inputPath), turn(turn) {}

int JobQuestions::AskOutputName(IString& name, int& autoNumberParts) {
    JobTurn::UserWait waiting(turn);
    try {
        EncodeOutputDialog dialog(owner, targetDirectory, inputPath);
        // Any close but 1 counts as declined (2), and so does a dialog that throws while it is
        // built or shown. Name and autoNumberParts are written only on 1.
        if (dialog.showModally() != 1)
            return 2;
        name = dialog.OutputName();
        autoNumberParts = dialog.AutoNumberParts();
        return 1;
    } catch (const IException&) {
        return 2;
    }
}

int JobQuestions::AskOverwrite(const IString& existingName, IString& newName) {
    JobTurn::UserWait waiting(turn);
    return AskExistingFile(owner, existingName, inputPath, newName);
}

void JobQuestions::ShowRefusal(const IString& text) {
    JobTurn::UserWait waiting(turn);
    IMessageBox(owner).show(text, IMessageBox::okButton | IMessageBox::errorIcon);
}
