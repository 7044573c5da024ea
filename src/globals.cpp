#include "globals.h"

SettingsProfile* theSettings = nullptr;
IDynamicLinkLibrary* languageResources = nullptr;
std::atomic<int> stopRequested{0};
