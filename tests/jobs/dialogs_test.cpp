// The existing output file dialog and the encode output name dialog: texts, name completion and
// checks, the buttons' results, browsing and centring.
#include "encodeoutputdialog.h"
#include "existingfiledialog.h"
#include "ifiledialog.h"
#include "jobtestsupport.h"
#include "tempdir.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

namespace {
// The ids of the buttons that TypeAndPress presses. The answer tests below show what each one
// gives: OK gives result 1, Cancel gives 2 and Skip gives 3. Browse gives no result and leaves the
// dialog open.
constexpr unsigned long okId = 1, cancelId = 2, skipId = 334, browseId = 332;

class DialogTest : public ::testing::Test {
protected:
    // Every test gets an existing file out.bin and a directory sub under dirPath. The cases can
    // then aim at a taken name, a directory or a directory that is missing.
    void SetUp() override {
        SetUpProgram();
        // dirPath ends in a slash, so a bare name appended to it makes a full path such as dirPath
        // + "other.bin".
        dirPath = IString(dir.path().c_str()) + "/";
        WriteFile(dir.file("out.bin"), "x");
        ::mkdir(dir.file("sub").c_str(), 0700);
    }
    TempDir dir;
    IString dirPath;
    Answerer answerer;
};

TEST_F(DialogTest, ExistingFileDialogNamesBothFilesWithoutTheirDirectories) {
    ExistingFileDialog dialog(nullptr, dirPath + "out.bin", "/elsewhere/input.txt");
    // Both texts show only the last part of each path, so "/elsewhere/input.txt" appears as
    // input.txt.
    EXPECT_EQ(dialog.windowWithId(331)->text(), IString("The file out.bin exists already."));
    EXPECT_EQ(dialog.windowWithId(316)->text(), IString("File being processed: input.txt"));
}

TEST_F(DialogTest, ExistingFileDialogAnswers) {
    struct Case {
        const char* name;
        IString typed;
        unsigned long button;
        unsigned long result; // 0: the dialog stays open
        IString newName;
        unsigned long message; // a refusal shown, or 0
    };
    // Trailing slashes are dropped before a name is judged, so "other.bin//" becomes other.bin,
    // "sub/" is the directory sub, and "//" leaves nothing. A bare name is joined to the existing
    // file's directory, and an empty field means overwrite.
    const Case cases[] = {
        {"empty field overwrites", "", okId, 1, "", 0},
        {"bare name gets the directory", "other.bin", okId, 1, dirPath + "other.bin", 0},
        {"trailing slashes go", dirPath + "other.bin//", okId, 1, dirPath + "other.bin", 0},
        {"existing file accepted", "out.bin", okId, 1, dirPath + "out.bin", 0},
        {"directory refused", dirPath + "sub/", okId, 0, "", 32962},
        {"missing directory refused", dirPath + "nowhere/x.bin", okId, 0, "", 32964},
        {"only slashes refused", "//", okId, 0, "", 32962},
        {"skip", "", skipId, 3, "", 0},
        {"cancel", "", cancelId, 2, "", 0},
    };
    for (const Case& c : cases) {
        // Each case reads its boxes from its own Answerer, so a refusal shown in one case is never
        // counted in the next.
        Answerer local;
        ExistingFileDialog dialog(nullptr, dirPath + "out.bin", dirPath + "out.bin");
        TypeAndPress(dialog, 335, c.typed, c.button);
        EXPECT_EQ(dialog.result(), c.result) << c.name;
        if (c.result == 1) {
            EXPECT_EQ(dialog.NewName(), c.newName) << c.name;
        }
        auto boxes = local.Boxes();
        // A refusal shows exactly one box. Every accepted case shows none, and that includes the
        // empty field that overwrites.
        ASSERT_EQ(boxes.size(), c.message ? 1u : 0u) << c.name;
        if (c.message == 32962) {
            EXPECT_EQ(boxes[0].title, IString("Output File Exists")) << c.name;
        }
        // The two refusals differ in title: a directory gets "Output File Exists" and a missing
        // directory gets a blank title. Both carry the error icon.
        if (c.message == 32964) {
            EXPECT_EQ(boxes[0].title, IString(" ")) << c.name;
        }
        if (c.message) {
            EXPECT_EQ(boxes[0].style & IMessageBox::iconMask, unsigned(IMessageBox::errorIcon)) << c.name;
        }
    }
}

TEST_F(DialogTest, BrowsingFillsTheFieldAndKeepsTheDialogOpen) {
    IFileDialog::Record seen;
    // This answerer records the request and hands back a name with true, as if the user had picked
    // a file. The field then holds that name in place of what was typed.
    IFileDialog::setTestAnswerer([&](const IFileDialog::Record& record, IString& name) {
        seen = record;
        name = "/chosen/file.uue";
        return true;
    });
    ExistingFileDialog dialog(nullptr, dirPath + "out.bin", dirPath + "out.bin");
    TypeAndPress(dialog, 335, "typed", browseId);
    EXPECT_EQ(dialog.windowWithId(335)->text(), IString("/chosen/file.uue"));
    EXPECT_TRUE(seen.saveAs);
    EXPECT_EQ(seen.title, IString("Select Output File"));
    EXPECT_EQ(seen.owner, &dialog);
    EXPECT_EQ(seen.startName, dirPath) << "browsing starts where the existing file is";
    // A browse that returns false leaves the typed text in the field and keeps the dialog open, so
    // the result stays 0.
    IFileDialog::setTestAnswerer([](const IFileDialog::Record&, IString&) { return false; });
    TypeAndPress(dialog, 335, "kept", browseId);
    EXPECT_EQ(dialog.windowWithId(335)->text(), IString("kept"));
    EXPECT_EQ(dialog.result(), 0u);
    // The file dialog answerer is cleared so that no later test sees this one.
    IFileDialog::setTestAnswerer({});
}

TEST_F(DialogTest, DialogsAreCentredOnTheirOwner) {
    IFrameWindow owner(1);
    owner.moveSizeTo(IRectangle(IPoint(100, 50), ISize(801, 600)));
    ExistingFileDialog existing(&owner, dirPath + "out.bin", dirPath + "out.bin");
    EncodeOutputDialog output(&owner, dirPath, "/in/file.txt");
    for (IWindow* dialog : {static_cast<IWindow*>(&existing), static_cast<IWindow*>(&output)}) {
        ISize size = dialog->size();
        // The owner spans (100, 50) with size 801 by 600, so its centre is (500, 350), since 801
        // halves to 400 in integers. A dialog 301 wide and 201 high would then sit at x = 500 -
        // 150 = 350 and y = 350 - 100 = 250, because each half size is truncated.
        EXPECT_EQ(dialog->position(), IPoint(100 + 400 - static_cast<long>(size.width() * 0.5),
                                             50 + 300 - static_cast<long>(size.height() * 0.5)));
    }
}

TEST_F(DialogTest, EncodeOutputDialogEnablesOkWhileTyping) {
    EncodeOutputDialog dialog(nullptr, dirPath, "/in/file.txt");
    // The label names the input by its last part only.
    EXPECT_EQ(dialog.windowWithId(32943)->text(), IString("Output file for file.txt:"));
    IWindow* field = dialog.windowWithId(32937);
    IWindow* ok = dialog.windowWithId(1);
    const struct {
        IString text;
        bool enabled;
    } steps[] = {{dirPath + "sub", false},
                 {dirPath + "sub//", false},
                 {dirPath + "su", true},
                 {"", false},
                 {dirPath + "nowhere/x", true}};
    for (const auto& step : steps) {
        field->setText(step.text);
        EXPECT_EQ(ok->isEnabled(), step.enabled) << step.text.c_str();
    }
}

// The template's browse button, which the dialogs do not wrap.
QWidget* BrowseButton(QWidget* dialog) {
    // The button is found by its visible text: the first push button whose text contains "Browse"
    // is returned. Without one the result is nullptr.
    for (auto* button : dialog->findChildren<QPushButton*>())
        if (button->text().contains(QStringLiteral("Browse")))
            return button;
    return nullptr;
}

// Typed and clicked through the window system in the real modal loop: OK is grey from the start
// while the name is empty, so neither Enter nor a click on it does anything; Browse starts in the
// output's directory; a typed name makes OK work.
TEST_F(DialogTest, EncodeOutputDialogTakesNoEmptyNameAndBrowsesWhereTheOutputGoes) {
    IFrameWindow::setTestAnswerer({});
    IFileDialog::Record browsed;
    // The answerer only records where browsing starts; returning false leaves the field as it was.
    IFileDialog::setTestAnswerer([&](const IFileDialog::Record& record, IString&) {
        browsed = record;
        return false;
    });
    EncodeOutputDialog dialog(nullptr, dirPath, "/in/file.txt");
    QWidget* window = dialog.qtWidget();
    QWidget* ok = dialog.windowWithId(okId)->qtWidget();
    QWidget* field = dialog.windowWithId(32937)->qtWidget();
    auto click = [&](QWidget* button) {
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          button->mapTo(window, button->rect().center()));
        // The short wait lets the events from each click be handled before the script reads the
        // state.
        QTest::qWait(50);
    };
    // Each flag starts at the opposite of the value expected, so a script that never ran fails
    // every check.
    bool enabledAtStart = true, openAfterEmptyOk = false, enabledWhenNamed = false, enabledWhenEmptied = true;
    // The script runs once showModally has started its event loop. It first waits for the dialog
    // to become the active window, so that the key presses reach it.
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == window; }));
        enabledAtStart = ok->isEnabled();
        click(field);
        // Return and a click on the grey OK are both tried with the field empty; the dialog must
        // still be modal and visible afterwards.
        QTest::keyClick(window->windowHandle(), Qt::Key_Return);
        click(ok);
        openAfterEmptyOk = dialog.isModal() && window->isVisible();
        click(BrowseButton(window));
        click(field);
        QTest::keyClick(window->windowHandle(), Qt::Key_X);
        enabledWhenNamed = ok->isEnabled();
        // Backspace removes the only letter, so OK must turn grey again.
        QTest::keyClick(window->windowHandle(), Qt::Key_Backspace);
        enabledWhenEmptied = ok->isEnabled();
        // Typing x.uue and pressing Return closes the dialog with result 1, and the bare name is
        // completed with dirPath.
        for (char c : std::string("x.uue"))
            QTest::keyClick(window->windowHandle(), c);
        QTest::keyClick(window->windowHandle(), Qt::Key_Return);
    });
    EXPECT_EQ(dialog.showModally(), 1UL);
    EXPECT_FALSE(enabledAtStart) << "OK looks usable with an empty name";
    EXPECT_TRUE(openAfterEmptyOk);
    EXPECT_TRUE(enabledWhenNamed);
    EXPECT_FALSE(enabledWhenEmptied);
    EXPECT_EQ(browsed.startName, dirPath) << "browsing starts elsewhere than where the output goes";
    EXPECT_EQ(dialog.OutputName(), dirPath + "x.uue");
    IFileDialog::setTestAnswerer({});
}

TEST_F(DialogTest, EncodeOutputDialogAnswers) {
    struct Case {
        const char* name;
        IString typed;
        bool askEachPart;
        unsigned long button;
        unsigned long result;
        IString outputName;
        int autoNumber;
        unsigned long message;
    };
    // AutoNumberParts is 1 unless the radio button 32940 is selected, in which case it is 0. An
    // empty name is refused without any box, and Skip gives 3 even when a name has been typed.
    const Case cases[] = {
        {"bare name completed", "x.uue", false, okId, 1, dirPath + "x.uue", 1, 0},
        {"ask for each part", "x.uue", true, okId, 1, dirPath + "x.uue", 0, 0},
        {"absolute name kept", dirPath + "sub/y.uue", false, okId, 1, dirPath + "sub/y.uue", 1, 0},
        {"directory refused", dirPath + "sub/", false, okId, 0, "", 1, 32962},
        {"missing directory refused", dirPath + "no/y", false, okId, 0, "", 1, 32964},
        {"empty name refused", "", false, okId, 0, "", 1, 0},
        {"skip", "x", false, skipId, 3, "", 1, 0},
    };
    for (const Case& c : cases) {
        Answerer local;
        EncodeOutputDialog dialog(nullptr, dirPath, "/in/file.txt");
        if (c.askEachPart)
            static_cast<IRadioButton*>(dialog.windowWithId(32940))->select();
        TypeAndPress(dialog, 32937, c.typed, c.button);
        EXPECT_EQ(dialog.result(), c.result) << c.name;
        if (c.result == 1) {
            EXPECT_EQ(dialog.OutputName(), c.outputName) << c.name;
            EXPECT_EQ(dialog.AutoNumberParts(), c.autoNumber) << c.name;
        }
        auto boxes = local.Boxes();
        ASSERT_EQ(boxes.size(), c.message ? 1u : 0u) << c.name;
        if (c.message) {
            EXPECT_EQ(boxes[0].text.indexOf(c.message == 32962 ? "directory" : "does not exist") != 0, true);
        }
    }
}
} // namespace
