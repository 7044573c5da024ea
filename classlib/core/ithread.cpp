#include "ithread.h"

#include "iexception.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <system_error>
#include <thread>
#include <unistd.h>

void IThread::start(std::function<void()> fn, bool) {
    try {
        std::thread(std::move(fn)).detach();
    } catch (const std::system_error& e) {
        IAccessError error(IString("Cannot start a thread: ") + e.what());
        error.addLocation({"ithread", "IThread::start", __LINE__});
        throw error;
    }
    started_ = true;
}

void IThread::setPriority(PriorityClass priorityClass, long) {
    if (priorityClass == noChange)
        return;
    sched_param param{};
    if (priorityClass == idleTime) {
        pthread_setschedparam(pthread_self(), SCHED_IDLE, &param);
        return;
    }
    pthread_setschedparam(pthread_self(), SCHED_OTHER, &param);
    // Leaving SCHED_IDLE keeps the thread's nice value; reset it to 0 where allowed.
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)), 0);
}
