/*
 * Each test's surroundings are set up in two steps. SetUp creates the application once per
 * process, makes the test's temporary directory the current directory, and replaces message boxes
 * with an answerer that records each box and returns OK. Prepare must come afterwards: it loads
 * the resource library and a settings profile, which TearDown deletes and nulls.
 */
#include "mainwindowfixture.h"

#include "globals.h"
#include "iapplication.h"
#include "idynamiclinklibrary.h"
#include "settingsprofile.h"

#include <QCoreApplication>
#include <QThread>

bool ProcessEventsUntil(const std::function<bool()>& done) {
    // Each round waits about 1 ms, so 10000 rounds give the ten-second limit; done() is checked
    // once more after the loop.
    for (int i = 0; i < 10000 && !done(); ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    return done();
}

IApplication& MainWindowTest::App() {
    // The application is created on the first call and never deleted, so every later test in the
    // process reuses it.
    static IApplication* app = new IApplication();
    return *app;
}

void MainWindowTest::SetUp() {
    App();
    cwd = std::make_unique<ScopedCwd>(dir.path());
    IMessageBox::setTestAnswerer([this](const IMessageBox::Record& record) {
        boxes.push_back(record);
        return IMessageBox::ok;
    });
}

void MainWindowTest::Prepare(const char* library, const char* language) {
    App().setUserResourceLibrary(library);
    languageResources = new IDynamicLinkLibrary(library);
    theSettings = new SettingsProfile(SettingsFile().c_str(), 1);
    theSettings->SetLanguage(language);
}

void MainWindowTest::TearDown() {
    IMessageBox::setTestAnswerer({});
    delete theSettings;
    theSettings = nullptr;
    delete languageResources;
    languageResources = nullptr;
    cwd.reset();
}
