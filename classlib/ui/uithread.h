#pragma once
// The one way from any thread to the user-interface thread. Every window operation of the layer
// that may be called from a job thread goes through run(): on the user-interface thread it calls
// the function at once; on any other thread it queues the call there and waits for it, like a
// sent message. The user-interface thread itself never waits for another thread. Calls queued
// by run() and post() from one thread reach the user-interface thread in the order made.
//
// Once the message loop has ended (shutDown()), calls from other threads are dropped instead of
// waiting for a loop that will never run again: jobs still running at exit cannot hang.

#include <functional>
#include <type_traits>

namespace UiThread {
bool isUiThread();
// Makes the calling thread the user-interface thread (called by the application object).
void setUiThread();
// Runs fn on the user-interface thread and waits for it; returns false when it was dropped. An
// exception that fn throws is thrown again here, on the calling thread.
bool run(const std::function<void()>& fn);
// Queues fn for the user-interface thread without waiting.
void post(std::function<void()> fn);
// Calls fn on the user-interface thread once the loop comes round after at least milliseconds;
// not ordered with the calls of run() and post(). Called on the user-interface thread.
void postAfter(int milliseconds, std::function<void()> fn);
// Marks the message loop as ended (called by the application object).
void shutDown();
bool isShutDown();

// run() for a function with a result; a dropped call gives a default-constructed result.
template <class F> auto call(F&& fn) -> std::invoke_result_t<F&> {
    using Result = std::invoke_result_t<F&>;
    if constexpr (std::is_void_v<Result>) {
        run(fn);
    } else {
        if (isUiThread())
            return fn();
        Result result{};
        run([&] { result = fn(); });
        return result;
    }
}
} // namespace UiThread
