#include "ithread.h"

#include <atomic>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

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
