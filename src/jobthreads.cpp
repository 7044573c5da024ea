#include "jobthreads.h"

#include "ithread.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace {
std::mutex countMutex;
std::condition_variable countChanged;
int running = 0;
std::atomic<bool> leaving{false};

void Count(int change) {
    std::lock_guard lock(countMutex);
    running += change;
    countChanged.notify_all();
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
    std::lock_guard lock(countMutex);
    return running;
}

void JobThreads::RequestLeave() {
    leaving = true;
}

bool JobThreads::LeaveRequested() {
    return leaving;
}

bool JobThreads::WaitForAll(std::chrono::milliseconds limit) {
    std::unique_lock lock(countMutex);
    return countChanged.wait_for(lock, limit, [] { return running == 0; });
}
