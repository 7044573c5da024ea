#pragma once
// The settings page of the user interface's language: a drop-down list of the available
// languages, which cannot be typed into, so only an installed language can be stored. A new
// language takes effect at the next start, which Save tells the user.
// Built from template 32985.

#include "accelforward.h"
#include "childhelp.h"
#include "icombobox.h"
#include "iframewindow.h"
#include "istring.h"
#include "iviewport.h"

class LanguagePage : public IViewPort, public ChildFrameHelpHandler {
public:
    // IAccessError when the template or its combo box is missing.
    LanguagePage(unsigned long id, IWindow* notebook);
    ~LanguagePage() override;

    void Load();
    // Stores the entry text; message 32995 when it differs from the language last loaded.
    void Save();

private:
    IFrameWindow dialogFrame;
    IComboBox languageCombo;
    IString loadedLanguage;
    AccelForwardHandler accelForward;
};
