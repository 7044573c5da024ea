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
    // The main window is built and run here once it exists; until then the start ends with the
    // libraries loaded. theSettings is deliberately not deleted on this road: the settings of an
    // early end are not written again.
    return 0;
}
