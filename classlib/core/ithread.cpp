#include "ithread.h"

#include "iexception.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {
// Every started thread stays joinable until it has finished, so that the process never ends
// while a thread that has run its function is still being torn down (its thread-local data,
// including the window system's, is released after the function returns). Finished threads are
// joined when the next one starts and when the process exits.
struct Registry {
    struct Entry {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> finished;
    };
    std::mutex mutex;
    std::vector<Entry> entries;

    void reapFinished(std::vector<std::thread>& toJoin) {
        for (auto it = entries.begin(); it != entries.end();)
            if (it->finished->load()) {
                toJoin.push_back(std::move(it->thread));
                it = entries.erase(it);
            } else {
                ++it;
            }
    }
};
// Never destroyed: threads may still finish while the process exits.
Registry& registry = *new Registry;

void JoinAll(std::vector<std::thread>& threads) {
    for (std::thread& t : threads)
        if (t.joinable() && t.get_id() != std::this_thread::get_id())
            t.join();
}

void JoinFinishedAtExit() {
    std::vector<std::thread> toJoin;
    {
        std::lock_guard lock(registry.mutex);
        registry.reapFinished(toJoin);
        // A thread still at work is left to the end of the process, as before.
        for (auto& entry : registry.entries)
            entry.thread.detach();
        registry.entries.clear();
    }
    JoinAll(toJoin);
}
} // namespace

void IThread::start(std::function<void()> fn, bool) {
    static const bool atExitRegistered = (std::atexit(JoinFinishedAtExit), true);
    (void)atExitRegistered;
    std::vector<std::thread> toJoin;
    try {
        auto finished = std::make_shared<std::atomic<bool>>(false);
        std::thread thread([fn = std::move(fn), finished] {
            // An exception that leaves a thread's function would end the whole program.
            try {
                fn();
            } catch (...) {
                std::fputs("ostrel: a thread ended with an error\n", stderr);
            }
            finished->store(true);
        });
        std::lock_guard lock(registry.mutex);
        registry.reapFinished(toJoin);
        registry.entries.push_back({std::move(thread), std::move(finished)});
    } catch (const std::system_error& e) {
        IAccessError error(IString("Cannot start a thread: ") + e.what());
        error.addLocation({"ithread", "IThread::start", __LINE__});
        throw error;
    }
    JoinAll(toJoin);
    started_ = true;
}

bool IThread::setPriority(PriorityClass priorityClass, long) {
    if (priorityClass == noChange)
        return true;
    sched_param param{};
    if (priorityClass == idleTime)
        return pthread_setschedparam(pthread_self(), SCHED_IDLE, &param) == 0;
    if (pthread_setschedparam(pthread_self(), SCHED_OTHER, &param) != 0)
        return false;
    // Leaving SCHED_IDLE keeps the thread's nice value; reset it to 0 where allowed.
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)), 0);
    return true;
}

void IThread::runAtIdleTime(const std::function<void()>& fn) {
    std::exception_ptr failure;
    try {
        std::thread worker([&] {
            // The thread ends in the idle-time class: nothing ever has to leave it again.
            setPriority(idleTime, 31);
            try {
                fn();
            } catch (...) {
                failure = std::current_exception();
            }
        });
        worker.join();
    } catch (const std::system_error& e) {
        IAccessError error(IString("Cannot start a thread: ") + e.what());
        error.addLocation({"ithread", "IThread::runAtIdleTime", __LINE__});
        throw error;
    }
    if (failure)
        std::rethrow_exception(failure);
}
