// The main window's drive lists and its side of the two drive/path combo boxes.
#include "idrivetable.h"
#include "mainwindow.h"

IString MainWindow::FillDriveLists() {
    IString start;
    unsigned long appended = 0;
    for (const IDriveTable::Drive& drive : IDriveTable::drives()) {
        leftCombo.addAsLast(drive.entry);
        rightCombo.addAsLast(drive.entry);
        ++appended;
        if (drive.isCurrent) {
            start = drive.entry;
            leftCombo.select(appended - 1);
            rightCombo.select(appended - 1);
        }
    }
    leftComboHandler.handleEventsFor(&leftCombo);
    rightComboHandler.handleEventsFor(&rightCombo);
    ISelectHandler::handleEventsFor(&leftCombo);
    ISelectHandler::handleEventsFor(&rightCombo);
    IMouseClickHandler::handleEventsFor(&leftCombo);
    IMouseClickHandler::handleEventsFor(&rightCombo);
    for (DriveComboBox* combo : {&leftCombo, &rightCombo}) {
        combo->visibleRows = 5;
        combo->setMinimumRows(0);
    }
    return start;
}

void MainWindow::OpenPane(FilePane& pane, DriveComboBox& combo, const IString& directory) {
    combo.setText(directory);
    pane.ChangeDirectory(directory);
    pane.Show(true);
}

void MainWindow::ForceLayout(const ISize& frameSize) {
    disableUpdate();
    sizeTo(ISize(frameSize.width(), frameSize.height() + 1));
    sizeTo(frameSize);
    enableUpdate();
}

bool MainWindow::ComboEnter(IControlEvent& event) {
    ISize frameSize = size();
    if (event.controlId() == leftCombo.id())
        leftPane.ChangeDirectory(leftCombo.text());
    else if (event.controlId() == rightCombo.id())
        rightPane.ChangeDirectory(rightCombo.text());
    else
        return false;
    ForceLayout(frameSize);
    return true;
}

bool MainWindow::ComboClicked(IMouseClickEvent& event) {
    ISize frameSize = size();
    bool released =
        event.mouseAction() == IMouseClickEvent::up || event.mouseAction() == IMouseClickEvent::doubleClick;
    if (event.mouseButton() != IMouseClickEvent::button1 || !released)
        return false;
    bool left = event.window() == &leftCombo;
    DriveComboBox& combo = left ? leftCombo : rightCombo;
    FilePane& pane = left ? leftPane : rightPane;
    // The click has been handled by the combo box already: the list is shown after a click that
    // found it closed. So a list closed without a click (Esc, Enter, a click elsewhere) or
    // opened without one (Alt+Down) never leaves the count wrong.
    comboListOpen = combo.isListShowing() ? 0 : 1;
    if (comboListOpen == 1) {
        unsigned long chosen = combo.selection();
        if (chosen != IBaseComboBox::notFound) {
            IString entry = combo.itemText(chosen);
            if (entry != combo.text()) {
                pane.ChangeDirectory(entry);
                combo.setText(entry);
            }
        }
        comboListOpen = 0;
        ForceLayout(frameSize);
    } else {
        combo.disableUpdate();
        unsigned long shown = combo.locateText(combo.text(), true, IBaseComboBox::exactMatch);
        combo.deselectAll();
        if (shown != IBaseComboBox::notFound)
            combo.select(shown);
        combo.enableUpdate();
        comboListOpen = 1;
    }
    return false;
}
