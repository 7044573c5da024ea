/*
 * Mirrors three on/off decode settings from theSettings in three check boxes built from template
 * 100. Load ticks each box when its stored value is non-zero, and Save stores 1 for a ticked box
 * and 0 otherwise, so any non-zero value that was read comes back as 1.
 */
#include "decodeoptionspage.h"

#include "globals.h"
#include "pageframe.h"
#include "settingsprofile.h"

DecodeOptionsPage::DecodeOptionsPage(unsigned long id, IWindow* notebook)
    : IViewPort(id, notebook, notebook), dialogFrame(100, this, this, IRectangle(), pageFrameStyle),
      confirmFileOrderCheck(102, &dialogFrame), overwriteCheck(101, &dialogFrame),
      deleteSourceCheck(103, &dialogFrame) {
    ConnectPageHelp(dialogFrame, *this, notebook);
    accelForward.handleEventsFor(&dialogFrame);
}

DecodeOptionsPage::~DecodeOptionsPage() = default;

void DecodeOptionsPage::Load() {
    confirmFileOrderCheck.select(theSettings->ConfirmFileOrder() != 0);
    overwriteCheck.select(theSettings->OverwriteDecodedFiles() != 0);
    deleteSourceCheck.select(theSettings->DeleteDecodeSource() != 0);
}

void DecodeOptionsPage::Save() {
    theSettings->SetConfirmFileOrder(confirmFileOrderCheck.isSelected() ? 1 : 0);
    theSettings->SetOverwriteDecodedFiles(overwriteCheck.isSelected() ? 1 : 0);
    theSettings->SetDeleteDecodeSource(deleteSourceCheck.isSelected() ? 1 : 0);
}
