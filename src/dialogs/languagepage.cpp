#include "languagepage.h"

#include "globals.h"
#include "imessagebox.h"
#include "messagetext.h"
#include "pageframe.h"
#include "settingsprofile.h"

namespace {
constexpr unsigned long messageNextStart = 32995;
} // namespace

LanguagePage::LanguagePage(unsigned long id, IWindow* notebook)
    : IViewPort(id, notebook, notebook), dialogFrame(32985, this, this, IRectangle(), pageFrameStyle),
      languageCombo(32989, &dialogFrame) {
    ConnectPageHelp(dialogFrame, *this, notebook);
    accelForward.handleEventsFor(&dialogFrame);
}

LanguagePage::~LanguagePage() = default;

void LanguagePage::Load() {
    languageCombo.removeAll();
    // Each one on top of the ones before: the list runs in descending order.
    for (const IString& language : theSettings->AvailableLanguages())
        languageCombo.addAsFirst(language);
    loadedLanguage = theSettings->Language();
    languageCombo.setText(loadedLanguage);
}

void LanguagePage::Save() {
    IString chosen = languageCombo.text();
    // Nothing chosen (the language in use is not in the list): the language stays.
    if (chosen.isEmpty())
        chosen = loadedLanguage;
    theSettings->SetLanguage(chosen);
    if (chosen != loadedLanguage)
        IMessageBox(this).show(MessageText(messageNextStart),
                               IMessageBox::okButton | IMessageBox::informationIcon);
}
