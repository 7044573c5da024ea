#pragma once
// The application object: the window system's session for this process, the user resource
// library (frames, dialog templates, menus, texts by id), the layer's own resource module and
// the message loop. Construct one IApplication on the user-interface thread before any window;
// reach it anywhere as IApplication::current().

#include "istring.h"

#include <memory>

class IDynamicLinkLibrary;
class QApplication;
class QTranslator;

class IApplication {
public:
    IApplication();
    ~IApplication();
    IApplication(const IApplication&) = delete;
    IApplication& operator=(const IApplication&) = delete;

    static IApplication& current();
    static bool exists();

    // Loads the library by base name and makes it the user resource library, releasing the
    // previous one. Throws IAccessError when it cannot be loaded. The library's language code
    // (string 5272, such as "de") becomes the default locale, and the toolkit's own texts (the
    // standard file dialogs, the context menus of text fields) follow it where the toolkit's
    // translations are installed; a library without a code leaves the toolkit's texts English and
    // the locale as it is.
    IApplication& setUserResourceLibrary(const IString& baseName);
    // Null until one is set.
    IDynamicLinkLibrary* userResourceLibrary() const { return userLibrary_.get(); }
    // Loads the layer's own resource module at once. Throws IAccessError when it cannot.
    IApplication& setResourceLibrary(const IString& baseName);
    IDynamicLinkLibrary* resourceLibrary() const { return layerLibrary_.get(); }

    // A text of the layer: from the user resource library, else from the layer's module, else
    // the given fallback.
    IString layerText(unsigned long id, const char* fallback) const;

    // Runs the message loop until the last primary window has closed or quit() is called.
    void run();
    void quit();

private:
    std::unique_ptr<QApplication> app_;
    std::unique_ptr<IDynamicLinkLibrary> userLibrary_;
    std::unique_ptr<IDynamicLinkLibrary> layerLibrary_;
    std::unique_ptr<QTranslator> toolkitTexts_;
};
