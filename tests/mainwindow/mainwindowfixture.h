#pragma once
// A main window's surroundings: the application with a resource library as its user resource
// library, languageResources, and theSettings from a new settings file in a temporary directory.
// Boxes are answered OK and recorded.

#include "imessagebox.h"
#include "tempdir.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class IApplication;

// Processes events until done() is true or about ten seconds have passed; returns done().
bool ProcessEventsUntil(const std::function<bool()>& done);

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Loads the libraries (library: the resource library's base name) and the settings.
    void Prepare(const char* library = "english", const char* language = "english");
    std::string SettingsFile() const { return dir.file("ostrel.ini"); }

    static IApplication& App();

    TempDir dir;
    std::unique_ptr<ScopedCwd> cwd;
    std::vector<IMessageBox::Record> boxes;
};
