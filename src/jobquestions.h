#pragma once
// The encode job's prompts as dialogs: EncodeOutputDialog for a part's name and
// ExistingFileDialog for an existing part, shown modally from the job's thread with the main
// window as owner. A dialog that cannot be built counts as declined (name) or cancel (existing).

#include "encodequestions.h"
#include "istring.h"

class IWindow;
class JobTurn;

class JobQuestions : public EncodeQuestions {
public:
    // turn (may be null) is lent out while a dialog or box waits for the user.
    JobQuestions(IWindow* owner, const IString& targetDirectory, const IString& inputPath,
                 JobTurn* turn = nullptr);

    int AskOutputName(IString& name, int& autoNumberParts) override;
    int AskOverwrite(const IString& existingName, IString& newName) override;
    void ShowRefusal(const IString& text) override;

private:
    IWindow* owner;
    IString targetDirectory;
    IString inputPath;
    JobTurn* turn;
};
