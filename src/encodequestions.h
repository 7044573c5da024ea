#pragma once
// The prompts an encode job may need while it names its parts: EncodeOutputDialog and
// ExistingFileDialog, both shown modally from the job's thread with the main window as owner.

class IString;

class EncodeQuestions {
public:
    virtual ~EncodeQuestions() = default;
    // EncodeOutputDialog. 1 (OK): name holds the chosen full name and autoNumberParts is 1 when the
    // following parts are to be named from it. Any other result: the user declined.
    virtual int AskOutputName(IString& name, int& autoNumberParts) = 0;
    // ExistingFileDialog for an existing part name: 0 = overwrite, 1 = use newName, 2 = skip this
    // file, 3 = cancel everything.
    virtual int AskOverwrite(const IString& existingName, IString& newName) = 0;
    // Tells the user why a name was refused (a modal box with text) before asking again.
    virtual void ShowRefusal(const IString& text) = 0;
};
