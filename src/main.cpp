// The program's entry: settings, language, resources, then the main window and its loop.
#include "iapplication.h"
#include "startup.h"

int main() {
    IApplication application;
    const IString resourceModule = "ostrelrc";
    if (!OpenSettings())
        return 0;
    if (!LoadResourceLibraries(application, resourceModule))
        return 0;
    // theSettings is deleted (and saved) only by the main window's destructor: the settings of
    // an early end are not written again.
    RunMainWindow(application);
    return 0;
}
