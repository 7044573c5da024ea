#include "jobthreads.h"

#include "ithread.h"

#include <atomic>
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
                body();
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
