/*
 * Builds the settings dialog from its template and finishes it in code. The constructor sizes the
 * buttons and notebook from the font and the page template, adds the five pages in tab order and
 * lays everything out on a multi-cell canvas. Each showing reloads every page before the modal
 * loop. OK saves every page and then dismisses; Cancel and the close command only dismiss.
 */
#include "settingsnotebook.h"

#include "ieventids.h"
#include "ifont.h"
#include "ihelpwindow.h"
#include "messagetext.h"

#include <algorithm>

namespace {
constexpr unsigned long frameId = 1016, canvasId = 32776, notebookId = 1;
constexpr unsigned long okId = 1017, cancelId = 1019, helpId = 32874;
constexpr unsigned long pageTemplateId = 120;
constexpr unsigned long settingsHelpPanel = 213;
constexpr unsigned long okText = 3006, cancelText = 3005, confirmationsTabText = 3004;
constexpr unsigned long pageAttributes = INotebook::PageSettings::statusTextOn |
                                         INotebook::PageSettings::autoPageSize |
                                         INotebook::PageSettings::majorTab;

// The width of the text's widest blank-separated word in font; 0 for an empty text.
long WidestWord(const IFont& font, const IString& text) {
    unsigned long widest = 0;
    const char* p = text.c_str();
    // Alternates between skipping a run of blanks and measuring the run of other characters after
    // it; a trailing run of blanks ends the loop with nothing measured.
    while (*p) {
        while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r')
            ++p;
        const char* start = p;
        while (*p && *p != ' ' && *p != '\t' && *p != '\n' && *p != '\r')
            ++p;
        if (p > start)
            widest = std::max(widest, font.textWidth(IString(start, static_cast<std::size_t>(p - start))));
    }
    return static_cast<long>(widest);
}
} // namespace

SettingsNotebook::SettingsNotebook(IWindow* owner)
    : IFrameWindow(frameId, desktopWindow(), owner, IRectangle(), defaultStyle() | dialogResource),
      clientCanvas(canvasId, this, this), okButton(okId, &clientCanvas, &clientCanvas),
      cancelButton(cancelId, &clientCanvas, &clientCanvas), helpButton(helpId, &clientCanvas, &clientCanvas),
      notebook(notebookId, &clientCanvas, &clientCanvas), directoriesPage(2, &notebook),
      confirmationsPage(3, &notebook), decodeOptionsPage(4, &notebook), encodeOptionsPage(5, &notebook),
      languagePage(6, &notebook),
      sizingFrame(pageTemplateId, &notebook, &notebook, IRectangle(), dialogResource) {
    // The help window that serves the owner also serves this dialog; without one, no window is
    // associated.
    if (IHelpWindow* help = IHelpWindow::helpWindow(owner))
        help->setAssociatedWindow(this);
    ChildFrameHelpHandler::handleEventsFor(static_cast<IFrameWindow*>(this));
    ICommandHandler::handleEventsFor(this);
    // Sizes and pages come first, so the canvas lays out controls whose minimum sizes are already
    // set; the canvas becomes the client only once it is complete.
    SizeControls();
    LayoutCanvas();
    setClient(&clientCanvas);
}

SettingsNotebook::~SettingsNotebook() = default;

void SettingsNotebook::SizeControls() {
    IFont font(&notebook);
    const long lineHeight = static_cast<long>(font.maxCharHeight());
    // All three buttons are as large as the OK text needs.
    const ISize buttonSize(WidestWord(font, MessageText(okText)) + 5, lineHeight + 10);
    okButton.enableDefault().enableTabStop().setText(MessageText(okText));
    okButton.setMinimumSize(buttonSize);
    cancelButton.enableTabStop().setText(MessageText(cancelText));
    cancelButton.setMinimumSize(buttonSize);
    helpButton.setText(MessageText(helpId));
    helpButton.setMinimumSize(buttonSize);

    // The hidden frame built from the page template supplies the page size; the notebook gets 20
    // more in width.
    const ISize pageSize = sizingFrame.size();
    notebook.setMinimumSize(ISize(pageSize.width() + 20, pageSize.height()));
    const struct {
        IWindow* page;
        unsigned long tabText, statusText;
    } pages[] = {{&directoriesPage, 3002, 3001},
                 {&confirmationsPage, confirmationsTabText, 3003},
                 {&decodeOptionsPage, 3013, 3012},
                 {&encodeOptionsPage, 32930, 32931},
                 {&languagePage, 32990, 32991}};
    for (const auto& page : pages)
        notebook.addLastPage(
            INotebook::PageSettings(MessageText(page.tabText), MessageText(page.statusText), pageAttributes),
            page.page);
    // Every major tab gets the width of the confirmations tab text's widest word plus 8.
    const ISize majorTab(WidestWord(font, MessageText(confirmationsTabText)) + 8, lineHeight + 6);
    notebook.setMajorTabSize(majorTab);
    // Example: a 300 by 200 page and an 80-wide tab give a frame of 440 by 355.
    sizeTo(ISize(pageSize.width() + 60 + majorTab.width(), pageSize.height() + 155));
}

void SettingsNotebook::LayoutCanvas() {
    // The notebook fills row 1 across all eight columns; the buttons sit in row 3, in columns 2, 4
    // and 6, with the other columns as gaps.
    clientCanvas.addToCell(&notebook, 1, 1, 8, 1)
        .addToCell(&okButton, 2, 3)
        .addToCell(&cancelButton, 4, 3)
        .addToCell(&helpButton, 6, 3);
    const long rowHeights[] = {50, 15, 10, 20};
    for (unsigned long row = 1; row <= 4; ++row)
        clientCanvas.setRowHeight(row, rowHeights[row - 1], row != 4);
    const long columnWidths[] = {6, 8, 6, 8, 6, 8, 20, 20};
    for (unsigned long column = 1; column <= 8; ++column)
        clientCanvas.setColumnWidth(column, columnWidths[column - 1], true);
}

unsigned long SettingsNotebook::showModally() {
    // On the tabs, where the focus shows, rather than on the dialog as a whole.
    notebook.setFocus();
    // Every showing starts on the first page and reloads all pages, so edits left by a cancelled
    // showing give way to the stored settings.
    notebook.turnToPage(&directoriesPage);
    directoriesPage.Load();
    confirmationsPage.Load();
    decodeOptionsPage.Load();
    encodeOptionsPage.Load();
    languagePage.Load();
    return IFrameWindow::showModally();
}

bool SettingsNotebook::Command(ICommandEvent& event) {
    switch (event.commandId() & 0xFFFF) {
    case okId:
        // Pages are saved in tab order with the language page last, so its restart message comes
        // after every other page is stored.
        directoriesPage.Save();
        confirmationsPage.Save();
        decodeOptionsPage.Save();
        encodeOptionsPage.Save();
        languagePage.Save();
        dismiss(1);
        return true;
    case cancelId:
        dismiss(2);
        return true;
    case helpId:
        // Help counts as handled even without a help window, so the command is not passed on.
        if (IHelpWindow* help = IHelpWindow::helpWindow(this))
            help->show(settingsHelpPanel);
        return true;
    default:
        return false;
    }
}

bool SettingsNotebook::SystemCommand(ICommandEvent& event) {
    // Only the close command is taken, and it ends the dialog as Cancel does; all others pass on.
    if (event.commandId() != IEventIds::SC_CLOSE)
        return false;
    dismiss(2);
    return true;
}
