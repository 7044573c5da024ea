/*
 * Runs the start-up steps that come before any window: building the settings object kept in
 * theSettings, loading the language library into languageResources and the application's resource
 * libraries, then building and running the main window. OpenSettings must come first, since every
 * later step reads the language name from theSettings. Each step answers 1 or 0, and on 0 it has
 * already shown its own error box, so the caller only has to stop.
 */
#include "startup.h"

#include "globals.h"
#include "iapplication.h"
#include "idynamiclinklibrary.h"
#include "iexception.h"
#include "imessagebox.h"
#include "mainwindow.h"
#include "settingsprofile.h"

#include <cstdlib>
#include <exception>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Bare name: FindSettingsFile turns it into a full path, while a new file is created under this
// relative name in the current directory.
const char* const settingsFileName = "ostrel.ini";

// Every start-up box has no owner and no title.
IMessageBox::Response StartupBox(const IString& text, unsigned long buttons) {
    // The error icon and application modality are added to whatever buttons the caller asks for;
    // the response says which button was pressed.
    return IMessageBox(nullptr).setTitle(IString()).show(text, buttons | IMessageBox::errorIcon |
                                                                   IMessageBox::applicationModal);
}

// The directories a resource library is looked for in, each on a line of its own.
IString SearchedDirectories() {
    IString lines;
    for (const IString& dir : IDynamicLinkLibrary::searchPath())
        lines += IString("\n") + dir;
    return lines;
}

IString CurrentDirectory() {
    char buf[PATH_MAX];
    // Falls back to "." when getcwd fails, for example on a path longer than PATH_MAX, so callers
    // always get a directory to build on.
    return ::getcwd(buf, sizeof buf) ? IString(buf) : IString(".");
}

// Searches the directories of a ':'-separated list for name; an empty entry is the current
// directory, as in PATH itself.
bool SearchList(const char* list, const IString& name, IString& found) {
    if (!list)
        return false;
    IString dirs(list);
    // The loop counts positions from 1 and takes a 0 from indexOf as no further ':'. For example,
    // "/usr/bin::bin" gives "/usr/bin/", then the current directory, then the current directory
    // plus "/bin/".
    std::size_t start = 1;
    for (;;) {
        std::size_t sep = dirs.indexOf(':', start);
        IString dir = dirs.subString(start, sep ? sep - start : IString::npos);
        if (dir.isEmpty())
            dir = CurrentDirectory();
        else if (dir[1] != '/')
            dir = CurrentDirectory() + "/" + dir;
        // Under that counting, dir[dir.length()] is the last character; the slash is added only
        // when it is missing, so a candidate never gets a doubled one.
        if (dir[dir.length()] != '/')
            dir += '/';
        IString candidate = dir + name;
        struct stat st;
        // Only existence is checked, so any entry of that name counts as found, a directory
        // included.
        if (::stat(candidate.c_str(), &st) == 0) {
            found = candidate;
            return true;
        }
        if (!sep)
            return false;
        start = sep + 1;
    }
}
} // namespace

int FindSettingsFile(IString& name) {
    IString found;
    // The current directory is tried before PATH, and OSTREL_INI only after PATH finds nothing. An
    // unset variable gives no match through SearchList's null check.
    IString inCurrent = CurrentDirectory() + "/" + name;
    struct stat st;
    if (::stat(inCurrent.c_str(), &st) == 0)
        found = inCurrent;
    else if (!SearchList(std::getenv("PATH"), name, found) &&
             !SearchList(std::getenv("OSTREL_INI"), name, found))
        return 0;
    name = found;
    return 1;
}

int OpenSettings() {
    IString name = settingsFileName;
    if (!FindSettingsFile(name)) {
        IString text = IString(settingsFileName) + " not found !\n" +
                       "Select OK to create a new one or Cancel to exit Ostrel.";
        if (StartupBox(text, IMessageBox::okCancelButton | IMessageBox::defButton1) == IMessageBox::cancel)
            return 0;
        try {
            theSettings = new SettingsProfile(settingsFileName, 1);
        } catch (const std::exception& failure) {
            // Nothing was made (a new file is written whole or not at all): the next start asks
            // again, so the box says why rather than calling a file corrupt that is not there.
            const auto* layerFailure = dynamic_cast<const IException*>(&failure);
            // The text of an IException is preferred; for any other standard exception what() is
            // shown instead.
            StartupBox(IString("Couldn't create ") + settingsFileName + " !\n" +
                           (layerFailure ? layerFailure->text() : IString(failure.what())) + "\n" +
                           "Select OK to exit Ostrel.",
                       IMessageBox::okButton);
            return 0;
        }
        return 1;
    }
    try {
        // Any exception from loading, including IAccessError for a missing key, leads to the same
        // corrupt-file box.
        theSettings = new SettingsProfile(name, 0);
    } catch (...) {
        StartupBox("Couldn't load INI data, INI-file may be corrupt.\n"
                   "Delete the corrupted Ostrel.ini and restart Ostrel to create a new one.\n"
                   "Select OK to exit Ostrel.",
                   IMessageBox::okButton);
        return 0;
    }
    return 1;
}

int LoadResourceLibraries(IApplication& application, const IString& resourceModule) {
    try {
        // The library is opened by the language name from the settings; its failure box lists
        // every directory that was searched.
        languageResources = new IDynamicLinkLibrary(theSettings->Language());
    } catch (...) {
        StartupBox(IString("Couldn't find file ") + theSettings->Language() + ".dll !\n" +
                       "Please make sure that the file is in one of the directories that are searched "
                       "(those of the LIBPATH environment variable, then the program's directory and the "
                       "library directories of an install):" +
                       SearchedDirectories(),
                   IMessageBox::okButton);
        return 0;
    }
    // The same library again as the user resource library (frames, templates, menus by id).
    application.setUserResourceLibrary(theSettings->Language());
    try {
        // Only IAccessError is caught here; any other exception from setResourceLibrary leaves
        // this function.
        application.setResourceLibrary(resourceModule);
    } catch (const IAccessError&) {
        StartupBox(IString("Couldn't load resource file ") + resourceModule + ".dll !\n" +
                       "Please make sure that the path where this file is located is included in the "
                       "LIBPATH environment variable.",
                   IMessageBox::okButton);
        return 0;
    }
    return 1;
}

void ShowApplicationResourcesMissing() {
    StartupBox(IString("Couldn't load application resources from file ") + theSettings->Language() +
                   ".dll !\n" + "Please make sure that this file is a valid Ostrel resource file.",
               IMessageBox::okButton);
}

void RunMainWindow(IApplication& application) {
    MainWindow* mainWindow = nullptr;
    try {
        // On either failure no window exists, so the message loop never runs and there is nothing
        // to delete.
        mainWindow = new MainWindow();
    } catch (const IAccessError&) {
        ShowApplicationResourcesMissing();
        return;
    } catch (const IInvalidRequest&) {
        return;
    }
    application.run();
    // Reached only after run returns, once the message loop has ended.
    delete mainWindow;
}
