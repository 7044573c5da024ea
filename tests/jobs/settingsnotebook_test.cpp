// The settings notebook and its pages: every page shows the settings as they are when it opens,
// OK stores what the pages show, Cancel and closing store nothing, the language notice, the
// part-size field and the directory browse buttons.
#include "globals.h"
#include "icheckbox.h"
#include "icommandhandler.h"
#include "ieventids.h"
#include "ifiledialog.h"
#include "inotebook.h"
#include "inumericspinbutton.h"
#include "iradiobutton.h"
#include "jobtestsupport.h"
#include "settingsnotebook.h"
#include "settingsprofile.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace IEventIds;

namespace {
// Window ids of the OK and Cancel buttons; Press uses them as command ids.
constexpr unsigned long okId = 1017, cancelId = 1019;
// These ids are both the notebook's window ids for its pages and indexes into pageTemplate.
constexpr unsigned long directoriesPage = 2, confirmationsPage = 3, decodePage = 4, encodePage = 5,
                        languagePage = 6;
// The frame each page loads from its template.
constexpr unsigned long pageTemplate[] = {0, 0, 120, 127, 100, 32941, 32985};

// Looks up the control in two steps: the page by its id, then the frame loaded from that page's
// template, then the control inside that frame.
IWindow* Control(IFrameWindow& dialog, unsigned long page, unsigned long id) {
    IWindow* frame = dialog.windowWithId(page)->windowWithId(pageTemplate[page]);
    return frame->windowWithId(id);
}
bool IsChecked(IFrameWindow& dialog, unsigned long page, unsigned long id) {
    return static_cast<ICheckBox*>(Control(dialog, page, id))->isSelected();
}
bool IsChosen(IFrameWindow& dialog, unsigned long page, unsigned long id) {
    return static_cast<IRadioButton*>(Control(dialog, page, id))->isSelected();
}
INumericSpinButton& PartSize(IFrameWindow& dialog) {
    return *static_cast<INumericSpinButton*>(Control(dialog, encodePage, 1));
}
// The handler of the button command sets the dialog's result, which is 1 for OK and 2 for Cancel
// in the tests below.
unsigned long Press(IFrameWindow& dialog, unsigned long button) {
    dialog.sendEvent(WM_COMMAND, button, CMDSRC_PUSHBUTTON);
    return dialog.result();
}

// A check-box setting: its page and control, and its getter and setter.
struct CheckSetting {
    const char* name;
    unsigned long page, control;
    int (SettingsProfile::*get)() const;
    void (SettingsProfile::*set)(int);
};
const CheckSetting checkSettings[] = {
    {"confirm file delete", confirmationsPage, 136, &SettingsProfile::ConfirmFileDelete,
     &SettingsProfile::SetConfirmFileDelete},
    {"uudecode confirm file-order", decodePage, 102, &SettingsProfile::ConfirmFileOrder,
     &SettingsProfile::SetConfirmFileOrder},
    {"uudecode overwrite Files", decodePage, 101, &SettingsProfile::OverwriteDecodedFiles,
     &SettingsProfile::SetOverwriteDecodedFiles},
    {"uudecode delete source", decodePage, 103, &SettingsProfile::DeleteDecodeSource,
     &SettingsProfile::SetDeleteDecodeSource},
    {"uuencode overwrite files", encodePage, 32922, &SettingsProfile::OverwriteEncodedFiles,
     &SettingsProfile::SetOverwriteEncodedFiles},
    {"enable multi-part output", encodePage, 32926, &SettingsProfile::MultiPartOutput,
     &SettingsProfile::SetMultiPartOutput},
};

class SettingsNotebookTest : public ::testing::Test {
protected:
    void SetUp() override { SetUpProgram(); }
    Answerer answerer;
};

TEST_F(SettingsNotebookTest, CheckBoxesShowTheirSettingAndOkStoresZeroOrOne) {
    for (const CheckSetting& setting : checkSettings)
        for (int stored : {0, 1, 7}) {
            // The setting is stored after the notebook is built, so the box must show the value at
            // the moment showModally opens the notebook, not at construction.
            SettingsNotebook notebook(nullptr);
            (theSettings->*setting.set)(stored);
            bool shown = false;
            answerer.QueueDialog([&](IFrameWindow& dialog) {
                shown = IsChecked(dialog, setting.page, setting.control);
                return Press(dialog, okId);
            });
            EXPECT_EQ(notebook.showModally(), 1UL) << setting.name;
            EXPECT_EQ(shown, stored != 0) << setting.name << " " << stored;
            EXPECT_EQ((theSettings->*setting.get)(), stored != 0 ? 1 : 0) << setting.name << " " << stored;
        }
}

TEST_F(SettingsNotebookTest, RadioButtonsShowTheirSettingAndOkStoresTheChosenOne) {
    struct Case {
        const char* name;
        unsigned long page;
        unsigned (SettingsProfile::*get)() const;
        void (SettingsProfile::*set)(unsigned char);
        unsigned char stored;
        unsigned long shownRadio;
        unsigned long chosenRadio;
        unsigned savedValue;
    };
    // Example: a stored ConfirmExit of 9 shows radio 130, as 1 does, and OK saves 1. In "exit
    // never chosen", 132 is selected over the shown 130, so 2 is saved.
    const Case cases[] = {
        {"exit 0 shows always", confirmationsPage, &SettingsProfile::ConfirmExit,
         &SettingsProfile::SetConfirmExit, 0, 131, 131, 0},
        {"exit 1 shows while decoding", confirmationsPage, &SettingsProfile::ConfirmExit,
         &SettingsProfile::SetConfirmExit, 1, 130, 130, 1},
        {"exit 2 shows never", confirmationsPage, &SettingsProfile::ConfirmExit,
         &SettingsProfile::SetConfirmExit, 2, 132, 132, 2},
        {"exit 9 shows while decoding", confirmationsPage, &SettingsProfile::ConfirmExit,
         &SettingsProfile::SetConfirmExit, 9, 130, 130, 1},
        {"exit never chosen", confirmationsPage, &SettingsProfile::ConfirmExit,
         &SettingsProfile::SetConfirmExit, 1, 130, 132, 2},
        {"names asked", encodePage, &SettingsProfile::AutoOutputFileName,
         &SettingsProfile::SetAutoOutputFileName, 0, 32920, 32920, 0},
        {"names automatic", encodePage, &SettingsProfile::AutoOutputFileName,
         &SettingsProfile::SetAutoOutputFileName, 1, 32921, 32921, 1},
        {"asking chosen", encodePage, &SettingsProfile::AutoOutputFileName,
         &SettingsProfile::SetAutoOutputFileName, 1, 32921, 32920, 0},
    };
    // One notebook serves every case, so each showing must reload its radio buttons from the
    // settings.
    SettingsNotebook notebook(nullptr);
    for (const Case& c : cases) {
        (theSettings->*c.set)(c.stored);
        bool shown = false;
        answerer.QueueDialog([&](IFrameWindow& dialog) {
            shown = IsChosen(dialog, c.page, c.shownRadio);
            static_cast<IRadioButton*>(Control(dialog, c.page, c.chosenRadio))->select();
            return Press(dialog, okId);
        });
        notebook.showModally();
        EXPECT_TRUE(shown) << c.name;
        EXPECT_EQ((theSettings->*c.get)(), c.savedValue) << c.name;
    }
}

TEST_F(SettingsNotebookTest, DirectoriesAndPartSizeAreShownAndStoredAsTheFieldsHoldThem) {
    struct Case {
        const char* name;
        unsigned storedSize;
        IString typedSize; // empty: left as shown
        bool typeSize;
        IString typedLeft;
        unsigned savedSize;
    };
    // A stored 5000 is above the field's upper limit of 1000 but is kept when the field is left as
    // shown; a typed 1234 is stored as typed; an emptied field stores 0.
    const Case cases[] = {
        {"untouched", 32, "", false, "", 32},
        {"above the range kept", 5000, "", false, "", 5000},
        {"typed above the range", 32, "1234", true, "/typed/", 1234},
        {"emptied field stores 0", 32, "", true, "", 0},
    };
    SettingsNotebook notebook(nullptr);
    for (const Case& c : cases) {
        theSettings->SetDefaultLeftDir("/left/");
        theSettings->SetDefaultRightDir("");
        theSettings->SetMaxPartSize(c.storedSize);
        IString shownLeft, shownSize;
        answerer.QueueDialog([&](IFrameWindow& dialog) {
            shownLeft = Control(dialog, directoriesPage, 121)->text();
            shownSize = PartSize(dialog).text();
            if (c.typeSize)
                PartSize(dialog).setText(c.typedSize);
            // An empty typedLeft leaves the field untouched, so the stored left directory must
            // stay "/left/".
            if (!c.typedLeft.isEmpty())
                Control(dialog, directoriesPage, 121)->setText(c.typedLeft);
            return Press(dialog, okId);
        });
        notebook.showModally();
        EXPECT_EQ(shownLeft, IString("/left/")) << c.name;
        EXPECT_EQ(shownSize, IString(std::to_string(c.storedSize).c_str())) << c.name;
        EXPECT_EQ(theSettings->MaxPartSize(), c.savedSize) << c.name;
        EXPECT_EQ(theSettings->DefaultLeftDir(), c.typedLeft.isEmpty() ? IString("/left/") : c.typedLeft)
            << c.name;
        // The empty right directory must come back empty after OK, not be replaced.
        EXPECT_EQ(theSettings->DefaultRightDir(), IString("")) << c.name;
    }
}

TEST_F(SettingsNotebookTest, CancelAndClosingStoreNothingAndTheNextShowingForgetsTheEdits) {
    // Covers both Cancel and closing the frame, and each must return 2 and store nothing.
    for (bool closeIt : {false, true}) {
        SettingsNotebook notebook(nullptr);
        theSettings->SetDefaultRightDir("/right/");
        theSettings->SetConfirmFileDelete(1);
        theSettings->SetMaxPartSize(32);
        answerer.QueueDialog([&](IFrameWindow& dialog) {
            Control(dialog, directoriesPage, 123)->setText("/edited/");
            static_cast<ICheckBox*>(Control(dialog, confirmationsPage, 136))->deselect();
            PartSize(dialog).setText("99");
            if (closeIt) {
                static_cast<IFrameWindow&>(dialog).close();
                return dialog.result();
            }
            return Press(dialog, cancelId);
        });
        EXPECT_EQ(notebook.showModally(), 2UL);
        EXPECT_EQ(theSettings->DefaultRightDir(), IString("/right/"));
        EXPECT_EQ(theSettings->ConfirmFileDelete(), 1);
        EXPECT_EQ(theSettings->MaxPartSize(), 32u);
        IString shownRight;
        answerer.QueueDialog([&](IFrameWindow& dialog) {
            shownRight = Control(dialog, directoriesPage, 123)->text();
            return Press(dialog, okId);
        });
        notebook.showModally();
        EXPECT_EQ(shownRight, IString("/right/"));
        EXPECT_EQ(theSettings->MaxPartSize(), 32u);
    }
}

TEST_F(SettingsNotebookTest, PartSizeIsEnabledOnlyWithMultiPartOutput) {
    SettingsNotebook notebook(nullptr);
    theSettings->SetMultiPartOutput(0);
    std::vector<bool> enabled;
    answerer.QueueDialog([&](IFrameWindow& dialog) {
        IWindow* text = Control(dialog, encodePage, 32927);
        enabled.push_back(PartSize(dialog).isEnabled());
        enabled.push_back(text->isEnabled());
        // The part-size range is 0 to 1000, whatever is stored.
        EXPECT_EQ(PartSize(dialog).lowerLimit(), 0);
        EXPECT_EQ(PartSize(dialog).upperLimit(), 1000);
        // A click on the check box, as the user gives it.
        auto* check = static_cast<ICheckBox*>(Control(dialog, encodePage, 32926));
        check->select();
        // select alone does not count as the user's click. This control event carries the control
        // id and a notification code in its first parameter and the check box in its second, as a
        // click by the user would.
        check->sendEvent(WM_CONTROL,
                         IEventData(static_cast<unsigned short>(32926), static_cast<unsigned short>(1)),
                         IEventData(static_cast<void*>(check)));
        enabled.push_back(PartSize(dialog).isEnabled());
        enabled.push_back(text->isEnabled());
        return Press(dialog, okId);
    });
    notebook.showModally();
    // Both the part-size field and the text control with id 32927 start disabled with multi-part
    // output off, and both become enabled after the click.
    EXPECT_EQ(enabled, (std::vector<bool>{false, false, true, true}));
    EXPECT_EQ(theSettings->MultiPartOutput(), 1);
}

TEST_F(SettingsNotebookTest, LanguageListOffersTheAvailableLanguagesAndOkTellsOfAChange) {
    const std::set<IString> available = theSettings->AvailableLanguages();
    ASSERT_EQ(available, (std::set<IString>{"english", "german"}));
    SettingsNotebook notebook(nullptr);
    struct Step {
        const char* name;
        IString chosen; // empty: left as loaded
        size_t notices;
    };
    // The third step checks that, once german has been stored, showing the notebook again and
    // pressing OK without a change gives no notice.
    const Step steps[] = {{"unchanged", "", 0}, {"changed", "german", 1}, {"loaded again, unchanged", "", 0}};
    for (const Step& step : steps) {
        // Boxes accumulates over the steps, so only the boxes added in this step are counted.
        size_t boxesBefore = answerer.Boxes().size();
        std::vector<IString> listed;
        answerer.QueueDialog([&](IFrameWindow& dialog) {
            auto* combo = static_cast<IBaseComboBox*>(Control(dialog, languagePage, 32989));
            for (unsigned long i = 0; i < combo->count(); ++i)
                listed.push_back(combo->itemText(i));
            if (!step.chosen.isEmpty())
                combo->setText(step.chosen);
            return Press(dialog, okId);
        });
        notebook.showModally();
        // The list shows german before english on every showing, while the set of available
        // languages is ordered the other way.
        EXPECT_EQ(listed, (std::vector<IString>{"german", "english"})) << step.name;
        auto boxes = answerer.Boxes();
        ASSERT_EQ(boxes.size() - boxesBefore, step.notices) << step.name;
        if (step.notices) {
            EXPECT_EQ(boxes.back().text,
                      IString("The new language will be used the next time you start Ostrel."));
            EXPECT_EQ(boxes.back().style & IMessageBox::iconMask, unsigned(IMessageBox::informationIcon));
            EXPECT_EQ(boxes.back().style & IMessageBox::buttonMask, unsigned(IMessageBox::okButton));
            // The notice is owned by the language page, not by the notebook frame.
            EXPECT_EQ(boxes.back().owner, notebook.windowWithId(languagePage));
        }
    }
    EXPECT_EQ(theSettings->Language(), IString("german"));
}

TEST_F(SettingsNotebookTest, EveryShowingStartsOnTheDirectoriesPage) {
    SettingsNotebook notebook(nullptr);
    auto* book = static_cast<INotebook*>(notebook.windowWithId(1));
    std::vector<unsigned long> firstPages;
    for (int showing = 0; showing < 2; ++showing) {
        answerer.QueueDialog([&](IFrameWindow&) {
            firstPages.push_back(book->topPage()->id());
            // The language page is turned to during the first showing, so the second showing
            // proves that the notebook goes back to the directories page.
            book->turnToPage(notebook.windowWithId(languagePage));
            EXPECT_EQ(book->statusText(), IString("Language of the user interface"));
            // Returning 2 ends the showing without pressing OK.
            return 2UL;
        });
        notebook.showModally();
    }
    EXPECT_EQ(firstPages, (std::vector<unsigned long>{directoriesPage, directoriesPage}));
}

TEST_F(SettingsNotebookTest, ButtonsShareTheOkTextsSizeAndTheFrameFollowsThePageTemplate) {
    SettingsNotebook notebook(nullptr);
    const ISize okSize = notebook.windowWithId(okId)->minimumSize();
    EXPECT_GT(okSize.width(), 5);
    EXPECT_EQ(notebook.windowWithId(cancelId)->minimumSize(), okSize);
    // The third button, window 32874, must have the same minimum size as OK.
    EXPECT_EQ(notebook.windowWithId(32874)->minimumSize(), okSize);
    auto* book = static_cast<INotebook*>(notebook.windowWithId(1));
    // Template 120 is 440 by 170.
    EXPECT_EQ(notebook.size(), ISize(440 + 60 + book->majorTabSize().width(), 170 + 155));
    EXPECT_EQ(book->minimumPageSize(), ISize(460, 170));
}

TEST_F(SettingsNotebookTest, BrowseButtonsStartInTheirFieldAndPutTheChosenDirectoryThere) {
    struct Case {
        const char* name;
        unsigned long button, field;
        bool pressOk;
        IString expected;
    };
    const Case cases[] = {
        {"left chosen", 122, 121, true, "/chosen/dir"},
        {"right chosen", 124, 123, true, "/chosen/dir"},
        {"left cancelled", 122, 121, false, "/before/"},
    };
    SettingsNotebook notebook(nullptr);
    IWindow* page = notebook.windowWithId(directoriesPage);
    for (const Case& c : cases) {
        IFileDialog::Record seen;
        // The file dialog is answered here instead of being shown: it always names "/chosen/dir",
        // and c.pressOk decides between OK and Cancel.
        IFileDialog::setTestAnswerer([&](const IFileDialog::Record& record, IString& name) {
            seen = record;
            name = "/chosen/dir";
            return c.pressOk;
        });
        IWindow* frame = page->windowWithId(120);
        frame->windowWithId(c.field)->setText("/before/");
        frame->sendEvent(WM_COMMAND, c.button, CMDSRC_PUSHBUTTON);
        // On Cancel the field keeps "/before/"; on OK it takes the chosen directory.
        EXPECT_EQ(frame->windowWithId(c.field)->text(), c.expected) << c.name;
        EXPECT_TRUE(seen.directory) << c.name;
        EXPECT_EQ(seen.owner, page) << c.name;
        EXPECT_EQ(seen.startName, IString("/before/")) << c.name << ": starts in the field's directory";
    }
    // The answerer captures locals of this test, so it is cleared before they go out of scope.
    IFileDialog::setTestAnswerer({});
}
// Through the window system, in the real modal loop: on the notebook's first showing the keys of
// the pages behind the one on top change nothing, while the top page's own keys work.
TEST_F(SettingsNotebookTest, OnlyThePageOnTopTakesKeys) {
    // An empty answerer lets showModally run the real modal loop that the timer below works in.
    IFrameWindow::setTestAnswerer({});
    SettingsNotebook notebook(nullptr);
    theSettings->SetAutoOutputFileName(0);
    theSettings->SetMultiPartOutput(0);
    theSettings->SetConfirmExit(1);
    theSettings->SetDeleteDecodeSource(0);
    theSettings->SetConfirmFileDelete(1);
    QWidget* rightField = Control(notebook, directoriesPage, 123)->qtWidget();
    bool rightFieldFocused = false;
    // A zero-delay timer fires once the modal loop is running, so the keys reach a notebook that
    // is on screen.
    QTimer::singleShot(0, [&] {
        QWidget* window = notebook.qtWidget();
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == window; }));
        // When no widget has the focus, the keys go to the notebook window itself.
        auto focus = [&] { return QApplication::focusWidget() ? QApplication::focusWidget() : window; };
        // Keys of the pages behind: Encode (Alt+U automatic names, Alt+S multi-part),
        // Confirmations (Alt+A always ask, Alt+N never ask, Alt+F ask before deleting),
        // Decode (Alt+D delete the encoded files). A button's key takes the focus at once and
        // clicks it a moment later.
        for (Qt::Key key : {Qt::Key_U, Qt::Key_S, Qt::Key_A, Qt::Key_N, Qt::Key_F, Qt::Key_D}) {
            QWidget* before = QApplication::focusWidget();
            QTest::keyClick(focus(), key, Qt::AltModifier);
            EXPECT_EQ(QApplication::focusWidget(), before)
                << "Alt+" << char(key) << " went to "
                << QApplication::focusWidget()->property("text").toString().toStdString();
        }
        // The wait lets any delayed click caused by one of these keys happen before OK, so the
        // checks after showModally would see it.
        QTest::qWait(300);
        // The Directories page's own key: Alt+R goes to the right pane's field.
        QTest::keyClick(focus(), Qt::Key_R, Qt::AltModifier);
        rightFieldFocused = QApplication::focusWidget() == rightField;
        QTest::mouseClick(notebook.windowWithId(okId)->qtWidget(), Qt::LeftButton);
    });
    EXPECT_EQ(notebook.showModally(), 1UL);
    EXPECT_TRUE(rightFieldFocused);
    EXPECT_EQ(theSettings->AutoOutputFileName(), 0u);
    EXPECT_EQ(theSettings->MultiPartOutput(), 0);
    EXPECT_EQ(theSettings->ConfirmExit(), 1u);
    EXPECT_EQ(theSettings->DeleteDecodeSource(), 0);
    EXPECT_EQ(theSettings->ConfirmFileDelete(), 1);
}

// Typed through the window system on the Encode page: the label's key leads to the part-size
// field, which takes ASCII digits only and shows the largest value whole.
TEST_F(SettingsNotebookTest, PartSizeFieldTakesAsciiDigitsAndShowsTheLargestValue) {
    IFrameWindow::setTestAnswerer({});
    SettingsNotebook notebook(nullptr);
    theSettings->SetMultiPartOutput(1);
    // 4294967295 is the largest 32-bit unsigned value; the field must show all ten digits without
    // cutting them off.
    theSettings->SetMaxPartSize(4294967295u);
    auto* book = static_cast<INotebook*>(notebook.windowWithId(1));
    // The spin button's text is edited in a QLineEdit inside its widget.
    QLineEdit* field = PartSize(notebook).qtWidget()->findChild<QLineEdit*>();
    ASSERT_NE(field, nullptr);
    QString shown, afterForeignDigits;
    bool reachedByKey = false;
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == notebook.qtWidget(); }));
        book->turnToPage(notebook.windowWithId(encodePage));
        shown = field->text();
        EXPECT_GE(field->width(), field->fontMetrics().horizontalAdvance(shown)) << "cut off";
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_L, Qt::AltModifier);
        reachedByKey =
            QApplication::focusWidget() == field || QApplication::focusWidget() == field->parentWidget();
        field->selectAll();
        for (char16_t digit : {u'\u0665', u'\u0660'}) // Arabic-Indic 5 and 0
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(QChar(digit)), Qt::NoModifier);
        afterForeignDigits = field->text();
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("50"));
        QTest::mouseClick(notebook.windowWithId(okId)->qtWidget(), Qt::LeftButton);
    });
    EXPECT_EQ(notebook.showModally(), 1UL);
    EXPECT_EQ(shown, QStringLiteral("4294967295"));
    EXPECT_TRUE(reachedByKey);
    // The two non-ASCII digits are typed over a full selection and are rejected, so the text is
    // unchanged.
    EXPECT_EQ(afterForeignDigits, QStringLiteral("4294967295"));
    EXPECT_EQ(theSettings->MaxPartSize(), 50u);
}

// Typed through the window system on the Language page: only a listed language can be chosen,
// and the open list marks the one chosen.
TEST_F(SettingsNotebookTest, LanguageIsChosenFromTheListNeverTyped) {
    IFrameWindow::setTestAnswerer({});
    SettingsNotebook notebook(nullptr);
    auto* book = static_cast<INotebook*>(notebook.windowWithId(1));
    QComboBox* combo = Control(notebook, languagePage, 32989)->qtWidget()->findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    const struct {
        const char* typed;
        bool down; // then the Down key
        const char* stored;
    } cases[] = {{"klingon", false, "german"}, {"German ", false, "german"}, {"", true, "english"}};
    for (const auto& c : cases) {
        theSettings->SetLanguage("german");
        // Answers the notice about a changed language, which the Down case brings.
        answerer.QueueBox(IMessageBox::ok);
        int markedRow = -1;
        QTimer::singleShot(0, [&] {
            book->turnToPage(notebook.windowWithId(languagePage));
            combo->setFocus();
            combo->showPopup();
            markedRow = combo->view()->currentIndex().row();
            combo->hidePopup();
            QTest::keyClicks(combo, QString::fromUtf8(c.typed));
            if (c.down)
                QTest::keyClick(combo, Qt::Key_Down);
            QTest::mouseClick(notebook.windowWithId(okId)->qtWidget(), Qt::LeftButton);
        });
        EXPECT_EQ(notebook.showModally(), 1UL) << c.typed;
        EXPECT_EQ(markedRow, combo->findText("german")) << c.typed << ": the list marks the language in use";
        EXPECT_EQ(theSettings->Language(), IString(c.stored)) << c.typed;
    }
}

// Notes every command its window hears and passes it on.
class CommandTrace : public ICommandHandler {
public:
    std::vector<unsigned long> commands;

protected:
    bool command(ICommandEvent& event) override {
        // Only the low 16 bits of the command id are noted.
        commands.push_back(event.commandId() & 0xFFFF);
        // Returning false leaves the event unhandled, so it passes on and the notebook still acts
        // on it.
        return false;
    }
};

// Keys as the window system delivers them to the notebook, the window with the keyboard: while the
// language list is open, Esc and Enter act on the list alone. Esc closes it, Enter chooses the
// entry; neither closes the notebook or presses its OK button.
TEST_F(SettingsNotebookTest, AnOpenListTakesEscAndEnterForItself) {
    IFrameWindow::setTestAnswerer({});
    SettingsNotebook notebook(nullptr);
    theSettings->SetLanguage("english");
    CommandTrace trace;
    trace.handleEventsFor(&notebook);
    auto* book = static_cast<INotebook*>(notebook.windowWithId(1));
    QComboBox* combo = Control(notebook, languagePage, 32989)->qtWidget()->findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    struct Step {
        std::vector<Qt::Key> keys; // the first opens the list
        const char* shown;         // in the combo box afterwards
    };
    // The list order is german, english. From english, Up gives german; from german, Down gives
    // english. Escape changes nothing.
    const Step steps[] = {{{Qt::Key_F4, Qt::Key_Escape}, "english"},
                          {{Qt::Key_F4, Qt::Key_Up, Qt::Key_Return}, "german"},
                          {{Qt::Key_F4, Qt::Key_Down, Qt::Key_Enter}, "english"}};
    std::vector<std::vector<unsigned long>> heard;
    std::vector<std::string> shown;
    QTimer::singleShot(0, [&] {
        QWindow* window = notebook.qtWidget()->windowHandle();
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == notebook.qtWidget(); }));
        book->turnToPage(notebook.windowWithId(languagePage));
        QTest::keyClick(window, Qt::Key_L, Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), combo) << "Alt+L leads to the list";
        for (const Step& step : steps) {
            for (Qt::Key key : step.keys) {
                QTest::keyClick(window, key);
                // The short waits let each key be handled before the next one, and F4 must
                // actually open the list.
                QTest::qWait(20);
                if (key == Qt::Key_F4) {
                    EXPECT_TRUE(QTest::qWaitFor([&] { return combo->view()->isVisible(); }));
                }
            }
            EXPECT_TRUE(QTest::qWaitFor([&] { return !combo->view()->isVisible(); }))
                << "the list stays open";
            // Gives a late command time to arrive before this step's trace is taken and cleared.
            QTest::qWait(50);
            heard.push_back(trace.commands);
            shown.push_back(combo->currentText().toStdString());
            trace.commands.clear();
        }
        // Dismissing with 2 avoids OK, so the language must stay english.
        notebook.dismiss(2);
    });
    EXPECT_EQ(notebook.showModally(), 2UL);
    // The trace stops handling before it goes out of scope at the end of the test.
    trace.stopHandlingEventsFor(&notebook);
    EXPECT_EQ(heard, (std::vector<std::vector<unsigned long>>{{}, {}, {}})) << "a key reached the notebook";
    EXPECT_EQ(shown, (std::vector<std::string>{"english", "german", "english"}));
    EXPECT_TRUE(answerer.Boxes().empty()) << "OK was pressed: the language notice came";
    EXPECT_EQ(theSettings->Language(), IString("english"));
}

// Through the window system: the notebook opens with the focus where it shows, and every Tab stop
// of the Directories page is a control that shows its focus.
TEST_F(SettingsNotebookTest, EveryTabStopShowsItsFocus) {
    IFrameWindow::setTestAnswerer({});
    SettingsNotebook notebook(nullptr);
    QStringList stops;
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == notebook.qtWidget(); }));
        QWidget* first = QApplication::focusWidget();
        QWidget* focus = first;
        // Follows at most 12 Tab stops, and stops early when the focus returns to the first widget
        // or no widget has it.
        for (int i = 0; i < 12 && focus; ++i) {
            stops << QString::fromLatin1(focus->metaObject()->className());
            QTest::keyClick(focus, Qt::Key_Tab);
            focus = QApplication::focusWidget();
            if (focus == first)
                break;
        }
        notebook.dismiss(2);
    });
    notebook.showModally();
    ASSERT_FALSE(stops.isEmpty());
    EXPECT_EQ(stops.first(), QStringLiteral("QTabBar")) << "opens with the focus on the tabs";
    // Only the class names in this list count as controls that show their focus.
    const QStringList showFocus = {"QTabBar", "QLineEdit", "QPushButton"};
    for (const QString& stop : stops)
        EXPECT_TRUE(showFocus.contains(stop)) << stop.toStdString() << " takes the focus without showing it";
}
} // namespace
