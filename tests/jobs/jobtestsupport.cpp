/*
 * Provides the shared setup for the job tests. SetUpProgram makes one application per process and
 * a fresh settings object on a temporary file, and RunEventsUntil pumps events while polling a
 * condition. For its lifetime, Answerer hooks message boxes and modal dialogs. Each hook records
 * the request under one mutex and answers from a queue: OK for boxes and 2 for dialogs when the
 * queue is empty. TypeAndPress lets a queued dialog action behave like a user.
 */
#include "jobtestsupport.h"

#include "commands.h"
#include "globals.h"
#include "iapplication.h"
#include "idynamiclinklibrary.h"
#include "ieventids.h"
#include "settingsprofile.h"
#include "tempdir.h"

#include <QCoreApplication>
#include <QThread>
#include <memory>

void SetUpProgram() {
    // The application is made only on the first call and never deleted; later calls reuse it.
    static IApplication* app = [] {
        auto* created = new IApplication();
        created->setUserResourceLibrary("english");
        return created;
    }();
    (void)app;
    // A main window deletes the language library with the settings.
    if (!languageResources)
        languageResources = new IDynamicLinkLibrary("english");
    static TempDir settingsDir;
    // Deleting the old settings and removing their file gives each call first-run defaults; the
    // static directory keeps the same path across calls.
    delete theSettings;
    std::remove(settingsDir.file("ostrel.ini").c_str());
    theSettings = new SettingsProfile(settingsDir.file("ostrel.ini").c_str(), 1);
    stopRequested = 0;
}

bool RunEventsUntil(const std::function<bool()>& done) {
    // The loop runs at most 10000 rounds with a 500 µs sleep each, and done() is checked once more
    // afterwards so the result reflects the final state.
    for (int i = 0; i < 10000 && !done(); ++i) {
        QCoreApplication::processEvents();
        QThread::usleep(500);
    }
    return done();
}

Answerer::Answerer() {
    IMessageBox::setTestAnswerer([this](const IMessageBox::Record& record) {
        // The action is copied under the lock but run outside it, so it can wait long or call this
        // object's methods without deadlocking on the non-recursive mutex.
        std::function<void(const IMessageBox::Record&)> onBox;
        {
            std::lock_guard lock(mutex_);
            onBox = onBox_;
        }
        if (onBox)
            onBox(record);
        std::lock_guard lock(mutex_);
        boxes_.push_back(record);
        if (boxAnswers_.empty())
            return IMessageBox::ok;
        IMessageBox::Response answer = boxAnswers_.front();
        boxAnswers_.pop_front();
        return answer;
    });
    IFrameWindow::setTestAnswerer([this](const IFrameWindow::DialogRecord& record) -> unsigned long {
        DialogAction action;
        {
            std::lock_guard lock(mutex_);
            dialogs_.push_back(record.id);
            if (dialogAnswers_.empty())
                return 2;
            action = std::move(dialogAnswers_.front());
            dialogAnswers_.pop_front();
        }
        // The action runs after the lock is released, since it may press buttons or wait on other
        // threads.
        return action(*record.frame);
    });
}

Answerer::~Answerer() {
    IMessageBox::setTestAnswerer({});
    IFrameWindow::setTestAnswerer({});
}

void Answerer::QueueBox(IMessageBox::Response response) {
    std::lock_guard lock(mutex_);
    boxAnswers_.push_back(response);
}

void Answerer::OnBox(std::function<void(const IMessageBox::Record&)> action) {
    std::lock_guard lock(mutex_);
    onBox_ = std::move(action);
}

void Answerer::QueueDialog(DialogAction action) {
    std::lock_guard lock(mutex_);
    dialogAnswers_.push_back(std::move(action));
}

void Answerer::QueueDialog(unsigned long result) {
    QueueDialog([result](IFrameWindow&) { return result; });
}

std::vector<IMessageBox::Record> Answerer::Boxes() const {
    std::lock_guard lock(mutex_);
    return boxes_;
}

std::vector<IString> Answerer::BoxTexts() const {
    std::vector<IString> texts;
    for (const auto& box : Boxes())
        texts.push_back(box.text);
    return texts;
}

std::vector<unsigned long> Answerer::DialogIds() const {
    std::lock_guard lock(mutex_);
    return dialogs_;
}

void TypeAndPress(IFrameWindow& dialog, unsigned long fieldId, const IString& text, unsigned long buttonId) {
    if (IWindow* field = dialog.windowWithId(fieldId))
        field->setText(text);
    // The command is sent even when no field has fieldId, so the button is still pressed.
    dialog.sendEvent(IEventIds::WM_COMMAND, buttonId, IEventIds::CMDSRC_PUSHBUTTON);
}
