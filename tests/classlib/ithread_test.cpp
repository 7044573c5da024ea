#include "ithread.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <pthread.h>
#include <sched.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {
int PolicyOfThisThread() {
    sched_param param;
    int policy = -1;
    pthread_getschedparam(pthread_self(), &policy, &param);
    return policy;
}

struct Job {
    std::atomic<int> policyWhileIdle{-1};
    std::atomic<int> policyAfter{-1};
    std::atomic<bool> returned{false};
    std::atomic<bool> done{false};
    void Run() {
        IThread::setPriority(IThread::idleTime, 31);
        policyWhileIdle = PolicyOfThisThread();
        returned = IThread::setPriority(IThread::regular, 15);
        policyAfter = PolicyOfThisThread();
        done = true;
    }
};
} // namespace

// Only a privileged thread may leave the idle-time class; an ordinary one is told so.
TEST(IThread, RunsAMemberFunctionInTheIdleClassAndBackWherePermitted) {
    Job job;
    IThread thread;
    EXPECT_FALSE(thread.isStarted());
    thread.start(IThreadMemberFn(&job, &Job::Run));
    EXPECT_TRUE(thread.isStarted());
    while (!job.done)
        ::usleep(1000);
    EXPECT_EQ(job.policyWhileIdle, SCHED_IDLE);
    if (::geteuid() == 0) {
        EXPECT_TRUE(job.returned);
        EXPECT_EQ(job.policyAfter, SCHED_OTHER);
    } else {
        EXPECT_FALSE(job.returned);
        EXPECT_EQ(job.policyAfter, SCHED_IDLE);
    }
}

// The form every user may use: the work at idle time on a thread of its own, the caller untouched.
TEST(IThread, RunAtIdleTimeLeavesTheCallerInItsClass) {
    int workPolicy = -1, callerPolicy = -1;
    std::thread::id workThread;
    std::thread caller([&] {
        IThread::runAtIdleTime([&] {
            workPolicy = PolicyOfThisThread();
            workThread = std::this_thread::get_id();
        });
        callerPolicy = PolicyOfThisThread();
        EXPECT_NE(workThread, std::this_thread::get_id());
    });
    caller.join();
    EXPECT_EQ(workPolicy, SCHED_IDLE);
    EXPECT_EQ(callerPolicy, SCHED_OTHER);
}

TEST(IThread, RunAtIdleTimePassesAnExceptionOnToTheCaller) {
    EXPECT_THROW(IThread::runAtIdleTime([] { throw std::runtime_error("work failed"); }), std::runtime_error);
    EXPECT_EQ(PolicyOfThisThread(), SCHED_OTHER);
}

namespace {
// The threads in the process, as the system counts them.
int ThreadsInProcess() {
    return static_cast<int>(std::count_if(std::filesystem::directory_iterator("/proc/self/task"),
                                          std::filesystem::directory_iterator(), [](auto&) { return true; }));
}

// The page faults of the calling thread so far.
long FaultsOfThisThread() {
    rusage usage{};
    ::getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

// Starts count threads that run at once and waits until all have ended; returns the page faults
// that starting them cost the starting thread (which maps a new thread's stack and writes the
// thread's own data into it: a kept stack is in memory already).
long FaultsOfStartingThreadsTogether(int count) {
    const int before = ThreadsInProcess();
    std::atomic<int> started{0};
    std::vector<std::unique_ptr<IThread>> threads;
    threads.reserve(count);
    for (int i = 0; i < count; ++i)
        threads.push_back(std::make_unique<IThread>());
    const long faults = FaultsOfThisThread();
    for (auto& thread : threads)
        thread->start([&] {
            ++started;
            while (started < count) // all stacks are in use at once
                ::usleep(100);
        });
    const long starting = FaultsOfThisThread() - faults;
    while (ThreadsInProcess() > before)
        ::usleep(1000);
    return starting;
}
} // namespace

// A job's thread takes the stack of one that has ended: mapping a new stack and unmapping the
// old one, for every job, cost more than the work of a small file.
TEST(IThread, ThreadsStartedAfterOthersEndedReuseTheirStacks) {
    constexpr int count = 16;
    FaultsOfStartingThreadsTogether(count);
    // Faults of a stack or two (the first thread of a round starts before the ended ones are
    // given up), not of every thread.
    EXPECT_LT(FaultsOfStartingThreadsTogether(count), count / 2);
}
