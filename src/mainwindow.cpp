#include "mainwindow.h"

#include "globals.h"
#include "iapplication.h"
#include "idynamiclinklibrary.h"
#include "iexception.h"
#include "ifont.h"
#include "imessagebox.h"
#include "messagetext.h"
#include "settingsnotebook.h"
#include "settingsprofile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
constexpr unsigned long frameStyle =
    IFrameWindow::defaultStyle() | IFrameWindow::animated | IFrameWindow::menuBar | IFrameWindow::accelerator;
constexpr unsigned long comboStyle = IComboBox::visible | IComboBox::dropDownType | IComboBox::tabStop;

// The settings could not be written at the end: the user's changes of this run are lost, and
// the user is told so. Runs inside the window's destructor, so it throws nothing.
void ShowSettingsNotSaved(const IString& fileName, const IException& failure) noexcept {
    try {
        const IString reason =
            failure.errorId() ? IString(std::strerror(static_cast<int>(failure.errorId()))) : failure.text();
        IMessageBox(nullptr).show(MessageText(5300, {fileName, reason}), IMessageBox::okButton |
                                                                             IMessageBox::errorIcon |
                                                                             IMessageBox::applicationModal);
    } catch (...) {
    }
}
} // namespace

MainWindow::MainWindow()
    : IFrameWindow(1, IWindow::desktopWindow(), nullptr, IRectangle(), frameStyle), infoArea(this),
      clientCanvas(1002, this, this), paneCanvas(1001, &clientCanvas, &clientCanvas),
      progressViewPort(1014, &clientCanvas, &clientCanvas),
      ProgressSetCanvas(1015, &progressViewPort, &progressViewPort),
      leftCanvas(1011, &paneCanvas, &paneCanvas), rightCanvas(1012, &paneCanvas, &paneCanvas),
      leftCombo(1009, &leftCanvas, &leftCanvas, IRectangle(), comboStyle),
      rightCombo(1010, &rightCanvas, &rightCanvas, IRectangle(), comboStyle),
      leftPane(1005, &leftCanvas, this, &leftCombo, MessageText(32965)),
      rightPane(1006, &rightCanvas, this, &rightCombo, MessageText(32967)),
      leftComboHandler(&leftCombo, &leftPane), rightComboHandler(&rightCombo, &rightPane),
      infoPainter(&infoArea), helpWindow(200, this) {
    ArrangeWindows();
    AttachHelpFile();
    // The help window's title needs string 1 even though the frame's title goes without it.
    helpWindow.setTitle(IApplication::current().userResourceLibrary()->loadString(1));
    setIcon(1);
    IHelpHandler::handleEventsFor(this);
    ICommandHandler::handleEventsFor(this);
    infoPainter.handleEventsFor(&infoArea);
    BuildWindows();
    setClient(&clientCanvas);
    setFocus();
    Show(true);
    // The frame hands the keyboard on to the left pane, as the eye reads, so that the keys work
    // at once without a click.
    leftPane.setFocus();
}

// The colours, split bars, percentages and status line of the window.
void MainWindow::ArrangeWindows() {
    const IColor paleGray(IColor::paleGray);
    progressViewPort.setBackgroundColor(paleGray);
    ProgressSetCanvas.setBackgroundColor(paleGray);
    // Tall enough for the painted text too: accented capitals would lose their accents.
    setExtensionSize(&infoArea, std::max(static_cast<long>(IFont(&infoArea).maxCharHeight()) + 2,
                                         FramedTextPainter::TextHeight()));
    infoArea.setInactiveText(3000UL);
}

void MainWindow::AttachHelpFile() {
    IString helpFile = theSettings->Language() + ".hlp";
    try {
        helpWindow.addLibraries(helpFile);
    } catch (const IInvalidRequest&) {
        IMessageBox(nullptr).show(MessageText(33003, {helpFile}), IMessageBox::okButton |
                                                                      IMessageBox::errorIcon |
                                                                      IMessageBox::applicationModal);
        throw;
    }
}

void MainWindow::BuildWindows() {
    paneCanvas.setSplitBarColor(ISplitCanvas::splitBarMiddle, IColor(IColor::paleGray));
    paneCanvas.setSplitBarColor(ISplitCanvas::splitBarEdge, IColor(IColor::darkGray));
    paneCanvas.setSplitBarThickness(ISplitCanvas::splitBarMiddle, 4);
    paneCanvas.setSplitBarThickness(ISplitCanvas::splitBarEdge, 2);

    clientCanvas.setOrientation(ISplitCanvas::horizontalSplit);
    clientCanvas.setSplitBarColor(ISplitCanvas::splitBarMiddle, IColor(IColor::darkGray));
    clientCanvas.setSplitBarColor(ISplitCanvas::splitBarEdge, IColor(IColor::paleGray));
    clientCanvas.setSplitBarThickness(ISplitCanvas::splitBarMiddle, 2);
    clientCanvas.setSplitBarThickness(ISplitCanvas::splitBarEdge, 4);
    clientCanvas.setMinimumSize(ISize(0, 0));

    ProgressSetCanvas.setDeckOrientation(ISetCanvas::verticalDecks);
    ProgressSetCanvas.setPackType(ISetCanvas::tight);
    clientCanvas.setSplitWindowPercentage(&progressViewPort, 0);
    clientCanvas.setSplitWindowPercentage(&paneCanvas, 100);
    maxProgressPercent = 40;
    progressRows = 0;

    // The combo boxes in row 1, the panes in rows 2 and 3.
    leftCanvas.addToCell(&leftCombo, 1, 1, 1, 1);
    leftCanvas.addToCell(&leftPane, 1, 2, 1, 2);
    SetPaneLayout(leftCanvas);
    rightCanvas.addToCell(&rightCombo, 1, 1, 1, 1);
    rightCanvas.addToCell(&rightPane, 1, 2, 1, 2);
    SetPaneLayout(rightCanvas);
    IString start = FillDriveLists();
    IString left = theSettings->DefaultLeftDir();
    OpenPane(leftPane, leftCombo, left.isEmpty() ? start : left);
    IString right = theSettings->DefaultRightDir();
    OpenPane(rightPane, rightCombo, right.isEmpty() ? start : right);
    settingsDialog = nullptr;
    comboListOpen = 0;
}

MainWindow::~MainWindow() {
    lifetime.reset(); // what was queued for later is dropped
    if (!StopJobs()) {
        // A job did not stop in time (its disk is slow, say): it still reads the settings, the
        // language library and this window, so nothing of them may go. The settings are saved,
        // and the program ends here; what the job left incomplete is found by the next run.
        try {
            theSettings->Save();
        } catch (const IException& failure) {
            ShowSettingsNotSaved(theSettings->name(), failure);
        }
        std::fflush(nullptr);
        std::_Exit(0);
    }
    // The notebook's pages refer to the settings: it goes first.
    delete settingsDialog;
    settingsDialog = nullptr;
    theSettings->ReportSaveFailureWith(ShowSettingsNotSaved);
    delete theSettings;
    theSettings = nullptr;
    delete languageResources;
    languageResources = nullptr;
}

MainWindow& MainWindow::Show(bool show) {
    IFrameWindow::show(show);
    infoArea.refresh();
    return *this;
}

void MainWindow::SetTargetDirectory(const IString& directory) {
    targetDirectory = directory;
}

IString MainWindow::TargetDirectory() const {
    return targetDirectory;
}

void MainWindow::SetPaneLayout(IMultiCellCanvas& canvas) {
    canvas.setColumnWidth(1, 0, true);
    canvas.setRowHeight(1, 25, false);
    canvas.setRowHeight(2, 45, true);
}
