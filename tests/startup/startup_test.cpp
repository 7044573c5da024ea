/*
 * Tests the start-up path against real files and environment variables: finding the settings file
 * through the current directory, PATH and OSTREL_INI, creating it after a confirming box,
 * rejecting corrupt or special files, and loading the language and resource libraries. Each case
 * runs in a fixture that changes the current directory and those variables and removes the global
 * settings and language objects afterwards. Every message box goes to a BoxRecorder, which answers
 * with a fixed button and keeps a record of the box. The cases then check the wording and style of
 * each box, the return value and what is left on disk.
 */
#include "globals.h"
#include "iapplication.h"
#include "idynamiclinklibrary.h"
#include "imessagebox.h"
#include "settingsprofile.h"
#include "startup.h"
#include "tempdir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
// Made on the first call and never deleted, so every case that calls it gets the same application
// object.
IApplication& App() {
    static IApplication* app = new IApplication();
    return *app;
}

// Answers every box with a fixed answer and keeps what it was shown.
struct BoxRecorder {
    // The answerer keeps `this`, so the recorder must stay in place and outlive every call that
    // can show a box.
    explicit BoxRecorder(IMessageBox::Response answer) {
        IMessageBox::setTestAnswerer([this, answer](const IMessageBox::Record& r) {
            boxes.push_back(r);
            return answer;
        });
    }
    // Clears the answerer so that boxes shown after this recorder is destroyed do not write into
    // freed memory.
    ~BoxRecorder() { IMessageBox::setTestAnswerer({}); }
    // Filled in the order the boxes were shown, which is why the cases check the "create" failure
    // at index 1, after the "not found" box.
    std::vector<IMessageBox::Record> boxes;
};

// Each case starts with no settings and no language library, in a fresh current directory,
// with PATH and OSTREL_INI pointing at directories of its own.
class StartUp : public ::testing::Test {
protected:
    // Deletes the globals that OpenSettings and LoadResourceLibraries fill, so the next case
    // starts with both null.
    void TearDown() override {
        delete theSettings;
        theSettings = nullptr;
        delete languageResources;
        languageResources = nullptr;
    }
    // The directories are declared before the guards that use them, so they exist when the guards
    // are built. They are destroyed last, after the current directory and the variables are
    // restored.
    TempDir cwdDir, pathDir, iniDir;
    ScopedCwd cwd{cwdDir.path()};
    ScopedEnv path{"PATH", pathDir.path()};
    ScopedEnv ini{"OSTREL_INI", iniDir.path()};
};

// Each key that a loaded file needs, in the form the program writes. The cases change this text by
// replacing substrings at known lengths.
const char* const validSettings =
    "[Ostrel]\ndefault left dir=\ndefault right dir=\nconfirm Exit=1\nconfirm file delete=1\n"
    "uudecode confirm file-order=1\nuudecode overwrite Files=0\nuudecode delete source=0\n"
    "output file-name=1\nuuencode overwrite files=0\nenable multi-part output=1\nmax part-size=32\n"
    "language=english\n";
} // namespace

// Files are added from the lowest priority upward. Each new file must then win over the one
// written before it.
TEST_F(StartUp, SearchOrderIsCurrentDirectoryThenPathThenOstrelIni) {
    WriteFile(iniDir.file("ostrel.ini"), "ini");
    IString name = "ostrel.ini";
    ASSERT_EQ(FindSettingsFile(name), 1);
    EXPECT_EQ(name, IString(iniDir.file("ostrel.ini")));

    WriteFile(pathDir.file("ostrel.ini"), "path");
    name = "ostrel.ini";
    ASSERT_EQ(FindSettingsFile(name), 1);
    EXPECT_EQ(name, IString(pathDir.file("ostrel.ini")));

    WriteFile(cwdDir.file("ostrel.ini"), "cwd");
    name = "ostrel.ini";
    ASSERT_EQ(FindSettingsFile(name), 1);
    // Compares by content rather than by path, so the check holds whatever form the name takes for
    // a file in the current directory.
    EXPECT_EQ(ReadFile(name.str()), "cwd");
}

// OSTREL_INI is a list separated by colons. An entry that does not exist is skipped and the search
// goes on to the next one.
TEST_F(StartUp, ListsAreSearchedInOrderAndUnsetListsAreEmpty) {
    TempDir first, second;
    WriteFile(second.file("ostrel.ini"), "second");
    ScopedEnv list("OSTREL_INI", first.path() + ":/no/such/dir:" + second.path());
    ScopedEnv noPath("PATH", std::nullopt);
    IString name = "ostrel.ini";
    ASSERT_EQ(FindSettingsFile(name), 1);
    EXPECT_EQ(name, IString(second.file("ostrel.ini")));
    // Inner guards restore the outer value when they end. With both lists unset, the search fails
    // and leaves the name as it was given.
    ScopedEnv noIni("OSTREL_INI", std::nullopt);
    name = "ostrel.ini";
    EXPECT_EQ(FindSettingsFile(name), 0);
    EXPECT_EQ(name, IString("ostrel.ini"));
}

// No file anywhere, and the box is answered with OK: one box is shown, then the defaults are
// written into the current directory.
TEST_F(StartUp, MissingFileAskedAndCreatedWithDefaults) {
    BoxRecorder recorder(IMessageBox::ok);
    ASSERT_EQ(OpenSettings(), 1);
    ASSERT_EQ(recorder.boxes.size(), 1u);
    const IMessageBox::Record& box = recorder.boxes[0];
    EXPECT_EQ(box.text,
              IString("ostrel.ini not found !\nSelect OK to create a new one or Cancel to exit Ostrel."));
    EXPECT_EQ(box.style, IMessageBox::okCancelButton | IMessageBox::errorIcon | IMessageBox::defButton1);
    EXPECT_EQ(box.title, IString(""));
    EXPECT_EQ(box.owner, nullptr);
    EXPECT_TRUE(FileExists(cwdDir.file("ostrel.ini")));
    EXPECT_NE(ReadFile(cwdDir.file("ostrel.ini")).find("max part-size=32"), std::string::npos);
}

// With Cancel, the call returns 0 before any settings object or file is made.
TEST_F(StartUp, CancelWritesNoFile) {
    BoxRecorder recorder(IMessageBox::cancel);
    EXPECT_EQ(OpenSettings(), 0);
    EXPECT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(theSettings, nullptr);
    EXPECT_FALSE(FileExists(cwdDir.file("ostrel.ini")));
}

// The edits a user makes by hand in an editor load like the file the program wrote.
TEST_F(StartUp, HandEditedFileLoadsWithoutIniDataMayBeCorrupt) {
    // Rewrites the valid text as an editor might save it: three leading bytes, blanks around every
    // '=', and CR LF line ends.
    std::string text = "\xEF\xBB\xBF";
    for (char c : std::string(validSettings)) {
        if (c == '=')
            text += " = ";
        else
            text += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    // 18 is the length of "max part-size = 32" after padding; tabs replace the blanks and 64
    // replaces 32.
    text.replace(text.find("max part-size = 32"), 18, "max part-size\t=\t64");
    WriteFile(cwdDir.file("ostrel.ini"), text);
    BoxRecorder recorder(IMessageBox::ok);
    ASSERT_EQ(OpenSettings(), 1);
    EXPECT_TRUE(recorder.boxes.empty());
    // The file was not rewritten, so 64 is read back instead of the default 32.
    EXPECT_EQ(theSettings->MaxPartSize(), 64u);
    EXPECT_EQ(theSettings->Language(), IString("english"));
    EXPECT_EQ(theSettings->DefaultLeftDir(), IString(""));
}

TEST_F(StartUp, CorruptFileShowsIniDataMayBeCorruptAndStaysAsItWas) {
    std::string text = validSettings;
    // 27 is the length of the removed line with its line feed, so one required key is missing.
    text.erase(text.find("enable multi-part output=1\n"), 27);
    WriteFile(pathDir.file("ostrel.ini"), text);
    BoxRecorder recorder(IMessageBox::ok);
    EXPECT_EQ(OpenSettings(), 0);
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].text,
              IString("Couldn't load INI data, INI-file may be corrupt.\nDelete the corrupted Ostrel.ini and "
                      "restart Ostrel to create a new one.\nSelect OK to exit Ostrel."));
    EXPECT_EQ(recorder.boxes[0].style, IMessageBox::okButton | IMessageBox::errorIcon);
    // A failed load leaves the file byte for byte as it was written.
    EXPECT_EQ(ReadFile(pathDir.file("ostrel.ini")), text);
    EXPECT_EQ(theSettings, nullptr);
}

// A new file that cannot be made is no corrupt file: the box says why it could not be made.
TEST_F(StartUp, NewFileThatCannotBeCreatedSaysWhy) {
    // The current directory is gone, so nothing can be created in it (whatever the user's rights).
    TempDir doomed;
    // Declared after doomed, so the old directory is restored before doomed's own cleanup runs on
    // a path that is already gone.
    ScopedCwd inside(doomed.path());
    // Removes the directory while it is still the current one, so creating a relative file in it
    // fails with ENOENT.
    ASSERT_EQ(::rmdir(doomed.path().c_str()), 0);
    BoxRecorder recorder(IMessageBox::ok);
    EXPECT_EQ(OpenSettings(), 0);
    ASSERT_EQ(recorder.boxes.size(), 2u);
    EXPECT_EQ(recorder.boxes[1].text,
              IString("Couldn't create ostrel.ini !\nCannot create profile ostrel.ini: No "
                      "such file or directory\nSelect OK to exit Ostrel."));
    EXPECT_EQ(recorder.boxes[1].style, IMessageBox::okButton | IMessageBox::errorIcon);
    EXPECT_EQ(recorder.boxes[1].title, IString(""));
    EXPECT_EQ(theSettings, nullptr);
}

// A first start on a full disk makes no file at all, and says why; once there is space, the
// next start asks again and makes the file.
TEST_F(StartUp, FirstStartOnAFullDiskLeavesNoFileBehind) {
    // Declared outside the limited scope, so its records survive the limit and still catch the
    // boxes of the second start.
    BoxRecorder recorder(IMessageBox::ok);
    {
        // 16 bytes is less than the defaults text, so the first write past it fails with EFBIG.
        ScopedFileSizeLimit full(16);
        EXPECT_EQ(OpenSettings(), 0);
    }
    ASSERT_EQ(recorder.boxes.size(), 2u);
    // The message names the resolved path, so the temporary directory is resolved the same way for
    // the comparison.
    const std::string made = std::filesystem::canonical(cwdDir.path()) / "ostrel.ini";
    EXPECT_EQ(recorder.boxes[1].text, IString("Couldn't create ostrel.ini !\nCannot write profile ") + made +
                                          ": File too large\nSelect OK to exit Ostrel.");
    EXPECT_EQ(theSettings, nullptr);
    // A write that failed must not leave a partial or temporary file in the directory.
    EXPECT_TRUE(std::filesystem::is_empty(cwdDir.path())) << "nothing left behind";

    // The limit is lifted, so a second start must see no file, ask again and write the full
    // defaults.
    recorder.boxes.clear();
    ASSERT_EQ(OpenSettings(), 1);
    ASSERT_EQ(recorder.boxes.size(), 1u);
    // The first 22 characters cover exactly "ostrel.ini not found !", with subString counting from
    // 1.
    EXPECT_EQ(recorder.boxes[0].text.subString(1, 22), IString("ostrel.ini not found !"));
    EXPECT_NE(ReadFile(made).find("max part-size=32\nlanguage=english\n"), std::string::npos);
}

// A pipe or a device under the name is no settings file: "Couldn't load INI data" at once, no
// hang, no flood.
TEST_F(StartUp, ASpecialFileAsSettingsFileShowsIniDataMayBeCorruptAtOnce) {
    // A FIFO with no writer would block a read, and /dev/zero never ends. Both must be refused at
    // once with a single box.
    for (const char* kind : {"pipe", "link to /dev/zero"}) {
        TempDir dir;
        // Each kind gets its own directory, so the second name does not collide with the first.
        ScopedCwd inside(dir.path());
        if (std::string(kind) == "pipe")
            ASSERT_EQ(::mkfifo("ostrel.ini", 0600), 0);
        else
            ASSERT_EQ(::symlink("/dev/zero", "ostrel.ini"), 0);
        BoxRecorder recorder(IMessageBox::ok);
        EXPECT_EQ(OpenSettings(), 0) << kind;
        ASSERT_EQ(recorder.boxes.size(), 1u) << kind;
        EXPECT_EQ(recorder.boxes[0].text.subString(1, 22), IString("Couldn't load INI data")) << kind;
        EXPECT_EQ(theSettings, nullptr);
    }
}

// A symbolic link "ostrel.ini" to a file not made yet: the file is made where it points and the
// link stays; where it cannot be made, the box says why.
TEST_F(StartUp, DanglingLinkAsSettingsFileHasItsFileMade) {
    TempDir elsewhere;
    // The link points into a directory that exists, at a file that does not exist yet.
    ASSERT_EQ(::symlink(elsewhere.file("settings.ini").c_str(), cwdDir.file("ostrel.ini").c_str()), 0);
    BoxRecorder recorder(IMessageBox::ok);
    ASSERT_EQ(OpenSettings(), 1);
    ASSERT_EQ(recorder.boxes.size(), 1u) << "not found: asked first";
    EXPECT_NE(ReadFile(elsewhere.file("settings.ini")).find("max part-size=32\n"), std::string::npos);
    // The file is written through the link; the link itself is not replaced by a regular file.
    EXPECT_TRUE(std::filesystem::is_symlink(cwdDir.file("ostrel.ini")));
    delete theSettings;
    theSettings = nullptr;
    // Reopening shows no new box, because the file is now found through the link.
    ASSERT_EQ(OpenSettings(), 1);
    EXPECT_EQ(recorder.boxes.size(), 1u) << "found through the link the next time";

    delete theSettings;
    theSettings = nullptr;
    recorder.boxes.clear();
    ASSERT_EQ(::unlink(cwdDir.file("ostrel.ini").c_str()), 0);
    // This time the link's parent directory does not exist, so creation fails and the box names
    // the link's target, not ostrel.ini.
    ASSERT_EQ(::symlink(elsewhere.file("gone/settings.ini").c_str(), cwdDir.file("ostrel.ini").c_str()), 0);
    EXPECT_EQ(OpenSettings(), 0);
    ASSERT_EQ(recorder.boxes.size(), 2u);
    EXPECT_EQ(recorder.boxes[1].text, IString("Couldn't create ostrel.ini !\nCannot create profile ") +
                                          elsewhere.file("gone/settings.ini") +
                                          ": No such file or directory\nSelect OK to exit Ostrel.");
}

// Blanks an editor leaves after a value or a section header stop nothing.
TEST_F(StartUp, BlanksAfterAValueOrTheSectionHeaderAreIgnored) {
    // The application must exist before LoadResourceLibraries is given it.
    App();
    std::string text = validSettings;
    text.replace(text.find("language=english"), 16, "language=english \t");
    // 8 is the length of "[Ostrel]"; a trailing blank on the header must not hide the section.
    text.replace(text.find("[Ostrel]"), 8, "[Ostrel] ");
    text.replace(text.find("max part-size=32"), 16, "max part-size=64  ");
    WriteFile(cwdDir.file("ostrel.ini"), text);
    BoxRecorder recorder(IMessageBox::ok);
    ASSERT_EQ(OpenSettings(), 1);
    EXPECT_EQ(theSettings->Language(), IString("english"));
    EXPECT_EQ(theSettings->MaxPartSize(), 64u);
    // The language name read with trailing blanks must still resolve to the english library.
    EXPECT_EQ(LoadResourceLibraries(App(), "ostrelrc"), 1);
    EXPECT_TRUE(recorder.boxes.empty());
}

TEST_F(StartUp, MissingLanguageLibraryShowsCouldntFindFileWithItsNameAndTheDirectoriesSearched) {
    App();
    // A relative entry is placed between two absolute ones; the expected message lists only the
    // absolute ones.
    ScopedEnv libpath("LIBPATH", "/opt/one:relative:/opt/two");
    std::string text = validSettings;
    text.replace(text.find("language=english"), 16, "language=klingon");
    WriteFile(cwdDir.file("ostrel.ini"), text);
    BoxRecorder recorder(IMessageBox::ok);
    ASSERT_EQ(OpenSettings(), 1);
    EXPECT_EQ(LoadResourceLibraries(App(), "ostrelrc"), 0);
    ASSERT_EQ(recorder.boxes.size(), 1u);
    // The program's own directory and its sibling lib/ostrel are listed after the LIBPATH entries.
    const std::filesystem::path programDirectory =
        std::filesystem::read_symlink("/proc/self/exe").parent_path();
    const std::string text3 = recorder.boxes[0].text.str();
    const std::string expected =
        "Couldn't find file klingon.dll !\nPlease make sure that the file is in one of the directories "
        "that are searched (those of the LIBPATH environment variable, then the program's directory and "
        "the library directories of an install):\n/opt/one\n/opt/two\n" +
        programDirectory.string() + "\n" + (programDirectory.parent_path() / "lib/ostrel").string() + "\n";
    EXPECT_EQ(text3.substr(0, expected.size()), expected);
    // Whatever follows the fixed part must be exactly the last entry of the search path.
    EXPECT_EQ(text3.substr(expected.size()), IDynamicLinkLibrary::searchPath().back().str())
        << "the installed library directory comes last";
    EXPECT_EQ(text3.find("current directory"), std::string::npos) << "never searched";
    EXPECT_EQ(recorder.boxes[0].style, IMessageBox::okButton | IMessageBox::errorIcon);
    EXPECT_EQ(languageResources, nullptr);
    // The settings file is compared with what was written: a failed library load does not save
    // settings.
    EXPECT_EQ(ReadFile(cwdDir.file("ostrel.ini")), text) << "an early end saves nothing";
}

TEST_F(StartUp, MissingResourceModuleShowsCouldntLoadResourceFile) {
    App();
    WriteFile(cwdDir.file("ostrel.ini"), validSettings);
    BoxRecorder recorder(IMessageBox::ok);
    ASSERT_EQ(OpenSettings(), 1);
    // The language library loads, but no module by this name exists, so the resource-file box is
    // shown instead.
    EXPECT_EQ(LoadResourceLibraries(App(), "nosuchrc"), 0);
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(
        recorder.boxes[0].text,
        IString("Couldn't load resource file nosuchrc.dll !\nPlease make sure that the path where this file "
                "is located is included in the LIBPATH environment variable."));
}

TEST_F(StartUp, LibrariesLoadAndCouldntLoadApplicationResourcesNamesTheLanguage) {
    App();
    std::string text = validSettings;
    text.replace(text.find("language=english"), 16, "language=german");
    WriteFile(cwdDir.file("ostrel.ini"), text);
    BoxRecorder recorder(IMessageBox::ok);
    ASSERT_EQ(OpenSettings(), 1);
    // Both libraries load silently, and the German library becomes the application's user resource
    // library.
    ASSERT_EQ(LoadResourceLibraries(App(), "ostrelrc"), 1);
    EXPECT_TRUE(recorder.boxes.empty());
    ASSERT_NE(languageResources, nullptr);
    EXPECT_EQ(languageResources->baseName(), IString("german"));
    EXPECT_EQ(App().userResourceLibrary()->baseName(), IString("german"));
    // Text lookups through the application now come from the German library.
    EXPECT_EQ(App().layerText(40007, "No"), IString("Nein"));
    // Called directly, with no failure set up, to check only the wording, which names the loaded
    // language's file.
    ShowApplicationResourcesMissing();
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(
        recorder.boxes[0].text,
        IString("Couldn't load application resources from file german.dll !\nPlease make sure that this "
                "file is a valid Ostrel resource file."));
}
