#include "jobthreads.h"

#include "ithread.h"

#include <atomic>
#include <cstdio>
#include <condition_variable>
#include <mutex>

namespace {
// Never destroyed: a thread that ends while the process exits may still count itself out.
struct Counter {
    std::mutex mutex;
    std::condition_variable changed;
    int running = 0;
};
Counter& counter = *new Counter;
std::atomic<bool> leaving{false};

void Count(int change) {
    std::lock_guard lock(counter.mutex);
    counter.running += change;
    counter.changed.notify_all();
}
} // namespace

void JobThreads::Start(IThread& thread, std::function<void()> body) {
    Count(+1);
    try {
        thread.start(
            [body = std::move(body)] {
                // A job reports its own failures; whatever still escapes ends its thread, never
                // the program, and the thread is counted out all the same.
                try {
                    body();
                } catch (...) {
                    std::fputs("ostrel: a job's thread ended with an error\n", stderr);
                }
                Count(-1);
            },
            true);
    } catch (...) {
        Count(-1);
        throw;
    }
}

int JobThreads::Running() {
    std::lock_guard lock(counter.mutex);
    return counter.running;
}

void JobThreads::RequestLeave() {
    leaving = true;
}

void JobThreads::CancelLeave() {
    leaving = false;
}

bool JobThreads::LeaveRequested() {
    return leaving;
}

bool JobThreads::WaitForAll(std::chrono::milliseconds limit) {
    std::unique_lock lock(counter.mutex);
    return counter.changed.wait_for(lock, limit, [] { return counter.running == 0; });
}
