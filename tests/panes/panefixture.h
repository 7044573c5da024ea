#pragma once
// What the pane tests share: the application with the English library, the settings in a
// temporary file, a window that records the commands a pane posts to the main window, and the
// message boxes shown (answered as the test says).

#include "fileobject.h"
#include "filepane.h"
#include "globals.h"
#include "icommandhandler.h"
#include "idynamiclinklibrary.h"
#include "imessagebox.h"
#include "istatictext.h"
#include "settingsprofile.h"
#include "tempdir.h"
#include "uitestapp.h"

#include <QCoreApplication>
#include <QDialog>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// Records each command with its text value: "2001 /x/a".
class CommandRecorder : public ICommandHandler {
public:
    explicit CommandRecorder(bool consume = true) : consume_(consume) {}
    std::vector<std::string> commands;

protected:
    bool command(ICommandEvent& event) override {
        std::string entry = std::to_string(event.commandId());
        if (event.value().isText())
            entry += std::string(" ") + event.value().asText();
        commands.push_back(entry);
        return consume_;
    }

private:
    bool consume_;
};

class PaneTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        TestApp();
        languageResources = new IDynamicLinkLibrary("english");
    }
    static void TearDownTestSuite() {
        delete languageResources;
        languageResources = nullptr;
    }
    void SetUp() override {
        settings = std::make_unique<SettingsProfile>(settingsDir.file("ostrel.ini").c_str(), 1);
        theSettings = settings.get();
        recorder.handleEventsFor(&mainWindow);
        IMessageBox::setTestAnswerer([this](const IMessageBox::Record& box) {
            boxes.push_back(box);
            if (answerInModalLoop)
                RunModalLoop();
            return answer;
        });
    }
    void TearDown() override {
        IMessageBox::setTestAnswerer(nullptr);
        theSettings = nullptr;
    }

    // What a real box does before the user can answer: a modal loop that delivers whatever was
    // posted meanwhile.
    static void RunModalLoop() {
        QDialog box;
        box.setWindowModality(Qt::ApplicationModal);
        QTimer::singleShot(0, &box, [&box] {
            QCoreApplication::sendPostedEvents();
            box.accept();
        });
        box.exec();
    }

    // Runs the posted commands until the recorder has count of them.
    bool WaitForCommands(std::size_t count) {
        return ProcessEventsUntil([&] { return recorder.commands.size() >= count; });
    }
    // Lets whatever was posted run (a tenth of a second).
    static void Settle() {
        int rounds = 0;
        ProcessEventsUntil([&] { return ++rounds > 100; });
    }

    static std::vector<std::string> Names(const FilePane& pane) {
        std::vector<std::string> names;
        for (ICnrObj* object : pane.objects()) {
            auto* record = static_cast<FileObject*>(object);
            names.push_back((record->isDirectory ? "d:" : "f:") + record->iconText().str());
        }
        return names;
    }
    static FileObject* Record(const FilePane& pane, const std::string& name) {
        for (ICnrObj* object : pane.objects())
            if (object->iconText().str() == name)
                return static_cast<FileObject*>(object);
        return nullptr;
    }

    TempDir settingsDir;
    std::unique_ptr<SettingsProfile> settings;
    IStaticText mainWindow{1, nullptr, nullptr};
    CommandRecorder recorder;
    std::vector<IMessageBox::Record> boxes;
    IMessageBox::Response answer = IMessageBox::ok;
    // Boxes are answered from inside a modal loop, as a user answers them.
    bool answerInModalLoop = false;
};
