#pragma once
// The start-up road: finding or creating the settings file, loading the language library and the
// layer's resource module, and the fixed English boxes shown when that fails. All of it runs on
// the user-interface thread before any window exists.

#include "istring.h"

class IApplication;

// Replaces name by the full path of the first file of that name in the current directory, the
// directories of PATH, then those of OSTREL_INI (lists separated by ':'); 1 when found, else 0
// with name unchanged.
int FindSettingsFile(IString& name);
// Builds theSettings from the file found, or after asking, from a new "ostrel.ini" in the current
// directory (where a symbolic link of that name points, if one does). 1 on success; 0 when the
// program must end: the user declined, "Couldn't load INI data" was shown for a file that cannot
// be loaded, or a box said why a new file could not be made (none is then left behind).
int OpenSettings();
// Loads the language library as languageResources and as the user resource library, then the
// layer's module. 1 on success; 0 after the box that says what is missing.
int LoadResourceLibraries(IApplication& application, const IString& resourceModule);
// "Couldn't load application resources from file ...": the main window could not load its
// resources from the language library.
void ShowApplicationResourcesMissing();
// Builds the main window, runs the message loop and deletes the window, which saves the
// settings. A main window that cannot load its resources shows "Couldn't load application
// resources"; one whose help file cannot be attached has said so itself. Neither start writes
// the settings.
void RunMainWindow(IApplication& application);
