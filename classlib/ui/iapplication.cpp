#include "iapplication.h"

#include "idynamiclinklibrary.h"
#include "paintpacer.h"
#include "uithread.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cassert>

namespace {
IApplication* theApplication = nullptr;
constexpr unsigned long languageCodeText = 5272;
int fakeArgc = 1;
char programName[] = "ostrel";
char* fakeArgv[] = {programName, nullptr};
} // namespace

IApplication::IApplication() {
    assert(!theApplication);
    // The program reads no command line; Qt gets only the program name.
    app_ = std::make_unique<QApplication>(fakeArgc, fakeArgv);
    UiThread::setUiThread();
    QApplication::setQuitOnLastWindowClosed(false);
    // A window without a title of its own (a box without an owner, or owned by a window
    // without a title bar) keeps an empty title: without a display name the window system
    // would show the program's name there. An empty one adds nothing to the titles that are set.
    QGuiApplication::setApplicationDisplayName(QStringLiteral(""));
    PaintPacer::install();
    theApplication = this;
}

IApplication::~IApplication() {
    UiThread::shutDown();
    theApplication = nullptr;
}

IApplication& IApplication::current() {
    assert(theApplication);
    return *theApplication;
}

bool IApplication::exists() {
    return theApplication != nullptr;
}

IApplication& IApplication::setUserResourceLibrary(const IString& baseName) {
    userLibrary_ = std::make_unique<IDynamicLinkLibrary>(baseName);
    if (toolkitTexts_) {
        QCoreApplication::removeTranslator(toolkitTexts_.get());
        toolkitTexts_.reset();
    }
    const char* code = userLibrary_->findString(languageCodeText);
    if (!code)
        return *this;
    QLocale locale(QString::fromUtf8(code));
    QLocale::setDefault(locale);
    auto translator = std::make_unique<QTranslator>();
    if (translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator.get());
        toolkitTexts_ = std::move(translator);
    }
    return *this;
}

IApplication& IApplication::setResourceLibrary(const IString& baseName) {
    layerLibrary_ = std::make_unique<IDynamicLinkLibrary>(baseName);
    return *this;
}

IString IApplication::layerText(unsigned long id, const char* fallback) const {
    for (IDynamicLinkLibrary* library : {userLibrary_.get(), layerLibrary_.get()})
        if (library)
            if (const char* text = library->findString(id))
                return IString(text);
    return IString(fallback);
}

void IApplication::run() {
    QApplication::exec();
    UiThread::shutDown();
}

void IApplication::quit() {
    QApplication::quit();
}
