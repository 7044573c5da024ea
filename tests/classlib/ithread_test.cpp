#include "ithread.h"

#include <atomic>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
struct Job {
    std::atomic<int> policyWhileIdle{-1};
    std::atomic<int> policyAfter{-1};
    std::atomic<bool> done{false};
    void Run() {
        IThread::setPriority(IThread::idleTime, 31);
        sched_param param;
        int policy;
        pthread_getschedparam(pthread_self(), &policy, &param);
        policyWhileIdle = policy;
        IThread::setPriority(IThread::regular, 15);
        pthread_getschedparam(pthread_self(), &policy, &param);
        policyAfter = policy;
        done = true;
    }
};
} // namespace

TEST(IThread, RunsAMemberFunctionInTheIdleClassAndBack) {
    Job job;
    IThread thread;
    EXPECT_FALSE(thread.isStarted());
    thread.start(IThreadMemberFn(&job, &Job::Run));
    EXPECT_TRUE(thread.isStarted());
    while (!job.done)
        ::usleep(1000);
    EXPECT_EQ(job.policyWhileIdle, SCHED_IDLE);
    EXPECT_EQ(job.policyAfter, SCHED_OTHER);
}
