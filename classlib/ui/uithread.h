#pragma once
// The one way from any thread to the user-interface thread. Every window operation of the layer
// that may be called from a job thread goes through run(): on the user-interface thread it calls
// the function at once; on any other thread it queues the call there and waits for it, like a
// sent message. The user-interface thread itself never waits for another thread.
//
// Once the message loop has ended (shutDown()), calls from other threads are dropped instead of
// waiting for a loop that will never run again: jobs still running at exit cannot hang.

#include <functional>

namespace UiThread {
bool isUiThread();
// Runs fn on the user-interface thread and waits for it; returns false when it was dropped.
bool run(const std::function<void()>& fn);
// Queues fn for the user-interface thread without waiting.
void post(std::function<void()> fn);
// Marks the message loop as ended (called by the application object).
void shutDown();
bool isShutDown();
} // namespace UiThread
