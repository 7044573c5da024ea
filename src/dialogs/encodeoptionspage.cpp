#include "encodeoptionspage.h"

#include "globals.h"
#include "pageframe.h"
#include "settingsprofile.h"

#include <algorithm>

namespace {
constexpr unsigned long multiPartId = 32926;
constexpr long largestPartSize = 1000;
} // namespace

EncodeOptionsPage::EncodeOptionsPage(unsigned long id, IWindow* notebook)
    : IViewPort(id, notebook, notebook), dialogFrame(32941, this, this, IRectangle(), pageFrameStyle),
      askNamesRadio(32920, &dialogFrame), autoNamesRadio(32921, &dialogFrame),
      overwriteCheck(32922, &dialogFrame), multiPartCheck(multiPartId, &dialogFrame),
      partSizeSpin(1, &dialogFrame, &dialogFrame, IRectangle(),
                   INumericSpinButton::defaultStyle() | INumericSpinButton::justRight),
      partSizeText(32927, &dialogFrame) {
    ConnectPageHelp(dialogFrame, *this, notebook);
    PlacePartSize();
    ISelectHandler::handleEventsFor(&multiPartCheck);
    accelForward.handleEventsFor(&dialogFrame);
}

EncodeOptionsPage::~EncodeOptionsPage() = default;

// Right of its label, 5 units from it, bottom edges level; a seventh of the page wide, or as wide
// as its largest value needs. It takes the label's height: a field of 9 units would be too low
// for its own text here. The label's key leads to it.
void EncodeOptionsPage::PlacePartSize() {
    IRectangle label = partSizeText.rect();
    long width = std::max(dialogFrame.size().width() / 7, partSizeSpin.minimumSize().width());
    partSizeSpin.moveSizeTo(IRectangle(IPoint(label.maxX() + 5, label.minY()), ISize(width, label.height())));
    partSizeText.setMnemonicControl(&partSizeSpin);
}

void EncodeOptionsPage::EnablePartSize(bool enabled) {
    partSizeSpin.enable(enabled);
    partSizeText.enable(enabled);
}

void EncodeOptionsPage::Load() {
    if (theSettings->AutoOutputFileName() == 0)
        askNamesRadio.select();
    else
        autoNamesRadio.select();
    overwriteCheck.select(theSettings->OverwriteEncodedFiles() != 0);
    multiPartCheck.select(theSettings->MultiPartOutput() != 0);
    partSizeSpin.setRange(0, largestPartSize);
    partSizeSpin.setValue(theSettings->MaxPartSize());
    EnablePartSize(theSettings->MultiPartOutput() != 0);
}

void EncodeOptionsPage::Save() {
    theSettings->SetAutoOutputFileName(askNamesRadio.isSelected() ? 0 : 1);
    theSettings->SetOverwriteEncodedFiles(overwriteCheck.isSelected() ? 1 : 0);
    theSettings->SetMultiPartOutput(multiPartCheck.isSelected() ? 1 : 0);
    theSettings->SetMaxPartSize(static_cast<unsigned>(partSizeSpin.value()));
}

bool EncodeOptionsPage::Selected(IControlEvent& event) {
    if (event.controlId() != multiPartId)
        return false;
    EnablePartSize(multiPartCheck.isSelected());
    return true;
}
