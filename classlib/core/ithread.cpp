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
// The stack of every thread started here, in place of the process's stack limit (8 MiB as a
// rule): the C library keeps up to 40 MiB of the stacks of ended threads for new ones, so that a
// thread per job reuses a stack; stacks of 8 MiB overflowed that store, and each thread mapped a
// stack and unmapped one (an unmap interrupts every processor the program runs on).
constexpr std::size_t stackSize = std::size_t{2} << 20;

// A running thread of fn, with the stack above (or the system's, where that is smaller).
// std::system_error when none can be created.
pthread_t StartThread(std::function<void()> fn) {
    static const bool smallerThanSystems = [] {
        std::size_t systemSize = 0;
        pthread_attr_t defaults;
        if (::pthread_getattr_default_np(&defaults) == 0) {
            ::pthread_attr_getstacksize(&defaults, &systemSize);
            ::pthread_attr_destroy(&defaults);
        }
        return systemSize == 0 || systemSize > stackSize;
    }();
    pthread_attr_t attributes;
    if (int error = ::pthread_attr_init(&attributes))
        throw std::system_error(error, std::generic_category(), "pthread_attr_init");
    if (smallerThanSystems)
        ::pthread_attr_setstacksize(&attributes, stackSize);
    auto owned = std::make_unique<std::function<void()>>(std::move(fn));
    pthread_t thread;
    const int error = ::pthread_create(
        &thread, &attributes,
        [](void* argument) -> void* {
            std::unique_ptr<std::function<void()>> function(static_cast<std::function<void()>*>(argument));
            (*function)();
            return nullptr;
        },
        owned.get());
    ::pthread_attr_destroy(&attributes);
    if (error)
        throw std::system_error(error, std::generic_category(), "pthread_create");
    owned.release(); // the thread owns it now
    return thread;
}

// Every started thread stays joinable until it has finished, so that the process never ends
// while a thread that has run its function is still being torn down (its thread-local data,
// including the window system's, is released after the function returns). Finished threads are
// joined when the next one starts and when the process exits.
struct Registry {
    struct Entry {
        pthread_t thread;
        std::shared_ptr<std::atomic<bool>> finished;
    };
    std::mutex mutex;
    std::vector<Entry> entries;

    void reapFinished(std::vector<pthread_t>& toJoin) {
        for (auto it = entries.begin(); it != entries.end();)
            if (it->finished->load()) {
                toJoin.push_back(it->thread);
                it = entries.erase(it);
            } else {
                ++it;
            }
    }
};
// Never destroyed: threads may still finish while the process exits.
Registry& registry = *new Registry;

void JoinAll(const std::vector<pthread_t>& threads) {
    for (pthread_t thread : threads)
        if (!::pthread_equal(thread, ::pthread_self()))
            ::pthread_join(thread, nullptr);
        else
            ::pthread_detach(thread);
}

void JoinFinishedAtExit() {
    std::vector<pthread_t> toJoin;
    {
        std::lock_guard lock(registry.mutex);
        registry.reapFinished(toJoin);
        // A thread still at work is left to the end of the process, as before.
        for (auto& entry : registry.entries)
            ::pthread_detach(entry.thread);
        registry.entries.clear();
    }
    JoinAll(toJoin);
}
} // namespace

void IThread::start(std::function<void()> fn, bool) {
    static const bool atExitRegistered = (std::atexit(JoinFinishedAtExit), true);
    (void)atExitRegistered;
    std::vector<pthread_t> toJoin;
    try {
        auto finished = std::make_shared<std::atomic<bool>>(false);
        const pthread_t thread = StartThread([fn = std::move(fn), finished] {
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
        registry.entries.push_back({thread, std::move(finished)});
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
        const pthread_t worker = StartThread([&] {
            // The thread ends in the idle-time class: nothing ever has to leave it again.
            setPriority(idleTime, 31);
            try {
                fn();
            } catch (...) {
                failure = std::current_exception();
            }
        });
        ::pthread_join(worker, nullptr);
    } catch (const std::system_error& e) {
        IAccessError error(IString("Cannot start a thread: ") + e.what());
        error.addLocation({"ithread", "IThread::runAtIdleTime", __LINE__});
        throw error;
    }
    if (failure)
        std::rethrow_exception(failure);
}
