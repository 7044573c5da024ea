#pragma once
// The threads of the encode and decode jobs, counted so that leaving the program can wait for
// them: a job's thread is counted from its start until its body has returned, and the body must
// not touch its job after it has posted its finish command. Safe from any thread.

#include <chrono>
#include <functional>

class IThread;

namespace JobThreads {
// Starts body on thread (with window-system support), counted while it runs.
void Start(IThread& thread, std::function<void()> body);
// How many job threads run now.
int Running();
// Set once the program is being left: encode jobs stop writing at their next body line.
void RequestLeave();
bool LeaveRequested();
// Takes the request back (for tests that leave a main window and go on).
void CancelLeave();
// Waits until no job thread runs, at most limit; true when none runs.
bool WaitForAll(std::chrono::milliseconds limit);
} // namespace JobThreads
