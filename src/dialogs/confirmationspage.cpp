/*
 * Shows the exit and file-delete confirmation settings as three radio buttons and a check box:
 * Load copies them from theSettings, and Save writes the current selection back.
 */
#include "confirmationspage.h"

#include "globals.h"
#include "pageframe.h"
#include "settingsprofile.h"

ConfirmationsPage::ConfirmationsPage(unsigned long id, IWindow* notebook)
    : IViewPort(id, notebook, notebook), dialogFrame(127, this, this, IRectangle(), pageFrameStyle),
      exitAlwaysRadio(131, &dialogFrame), exitWithJobsRadio(130, &dialogFrame),
      exitNeverRadio(132, &dialogFrame), confirmDeleteCheck(136, &dialogFrame) {
    ConnectPageHelp(dialogFrame, *this, notebook);
    accelForward.handleEventsFor(&dialogFrame);
}

ConfirmationsPage::~ConfirmationsPage() = default;

void ConfirmationsPage::Load() {
    // Any value other than 0 or 2 selects the "while jobs run" button, so an out-of-range stored
    // value is saved back as 1.
    switch (theSettings->ConfirmExit()) {
    case 0:
        exitAlwaysRadio.select();
        break;
    case 2:
        exitNeverRadio.select();
        break;
    default:
        exitWithJobsRadio.select();
        break;
    }
    confirmDeleteCheck.select(theSettings->ConfirmFileDelete() != 0);
}

void ConfirmationsPage::Save() {
    theSettings->SetConfirmExit(exitAlwaysRadio.isSelected() ? 0 : exitNeverRadio.isSelected() ? 2 : 1);
    theSettings->SetConfirmFileDelete(confirmDeleteCheck.isSelected() ? 1 : 0);
}
