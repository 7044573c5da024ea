/*
 * Defines the shared objects, each starting null or zero, and RequestStop.
 */
#include "globals.h"

SettingsProfile* theSettings = nullptr;
IDynamicLinkLibrary* languageResources = nullptr;
std::atomic<int> stopRequested{0};
std::atomic<unsigned> stopRequests{0};

void RequestStop() {
    ++stopRequests;
    stopRequested = 1;
}
