#pragma once
// The program's process-wide objects.

#include <atomic>

class SettingsProfile;
class IDynamicLinkLibrary;

// The one settings object; null until the settings are open. Owned by the main window.
extern SettingsProfile* theSettings;
// The loaded language resource library; null until loaded. Owned by the main window.
extern IDynamicLinkLibrary* languageResources;
// 1 asks running decode jobs to stop at their next test.
extern std::atomic<int> stopRequested;
// Sets stopRequested to 1 and counts the request in stopRequests, so that a decode job that
// waits for its turn meanwhile stops too when it gets it, even if the flag was cleared by then.
void RequestStop();
extern std::atomic<unsigned> stopRequests;
