#pragma once
// The fixtures of the job and dialog tests: one application with the English library as user
// resource and language library, a settings object on a temporary file, and queues of answers
// for message boxes, modal dialogs and file dialogs that record what was asked.

#include "iframewindow.h"
#include "imessagebox.h"
#include "istring.h"

#include <deque>
#include <functional>
#include <mutex>
#include <vector>

class SettingsProfile;

// Sets up the application, languageResources and a fresh theSettings (first-run defaults).
void SetUpProgram();
// Processes events until done() or about ten seconds have passed; returns done().
bool RunEventsUntil(const std::function<bool()>& done);

// Records every message box and dialog and answers from queues; boxes without a queued answer
// get OK, dialogs without one get Cancel (2). A queued dialog answer may act on the dialog first
// (fill its fields) and returns its result. Thread-safe; installed for its own lifetime.
class Answerer {
public:
    using DialogAction = std::function<unsigned long(IFrameWindow& dialog)>;
    Answerer();
    ~Answerer();

    void QueueBox(IMessageBox::Response response);
    // Runs action on every box before it is answered, on the thread that shows the box (a job's
    // thread waits meanwhile, as for a user).
    void OnBox(std::function<void(const IMessageBox::Record&)> action);
    void QueueDialog(DialogAction action);
    void QueueDialog(unsigned long result);

    std::vector<IMessageBox::Record> Boxes() const;
    std::vector<unsigned long> DialogIds() const;
    std::vector<IString> BoxTexts() const;

private:
    mutable std::mutex mutex_;
    std::deque<IMessageBox::Response> boxAnswers_;
    std::function<void(const IMessageBox::Record&)> onBox_;
    std::deque<DialogAction> dialogAnswers_;
    std::vector<IMessageBox::Record> boxes_;
    std::vector<unsigned long> dialogs_;
};

// Sets the entry field of a template dialog and presses one of its buttons, as a user would.
void TypeAndPress(IFrameWindow& dialog, unsigned long fieldId, const IString& text, unsigned long buttonId);
