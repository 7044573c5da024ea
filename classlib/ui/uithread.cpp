#include "uithread.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

namespace {
std::atomic<bool> loopEnded{false};
std::atomic<std::thread::id> uiThreadId{};

// Calls for the user-interface thread wait in a queue of our own; Qt's queue only carries a wake-up
// without data. So the hand-over goes through a lock that the thread sanitizer sees, and the calls
// keep the order in which they were queued.
//
// One wake-up stands for all the calls queued meanwhile: thousands of jobs posting their rows'
// updates would otherwise wake the loop and allocate an event for each. While the queue holds
// calls, a wake-up is on its way: a call that runs a loop of its own (a modal box) lets that loop
// run the calls queued after it, in their order, as a wake-up per call did.
std::mutex queueMutex;
std::deque<std::function<void()>> queue;
bool wakeUpPosted = false; // under queueMutex

void PostWakeUp();

// Runs the calls queued before it was called; later ones wait for the wake-up that is on its
// way, so that the loop's other events (input, paints) are not held back by a steady stream.
void RunQueued() {
    std::size_t count;
    {
        std::lock_guard lock(queueMutex);
        wakeUpPosted = false;
        count = queue.size();
    }
    for (; count > 0; --count) {
        std::function<void()> fn;
        bool wakeUp = false;
        {
            std::lock_guard lock(queueMutex);
            if (queue.empty())
                return; // a loop inside an earlier call ran the rest
            fn = std::move(queue.front());
            queue.pop_front();
            if (!queue.empty() && !wakeUpPosted)
                wakeUp = wakeUpPosted = true;
        }
        if (wakeUp)
            PostWakeUp();
        // A posted call has nobody to hand an exception to; it must not unwind the event loop.
        try {
            fn();
        } catch (...) {
            std::fputs("ostrel: a call on the user-interface thread ended with an error\n", stderr);
        }
    }
}

// Receives the wake-ups, on the user-interface thread. A plain event carries no data of ours
// across threads (a queued slot object would: it is written here and read there, handed over
// inside the toolkit where the thread sanitizer cannot see it).
class Carrier : public QObject {
public:
    static constexpr QEvent::Type callQueued = QEvent::User;

protected:
    // The toolkit tells the event's type (its only one of that range); the event itself is not
    // read here, as its fields were written on the thread that posted it.
    void customEvent(QEvent*) override { RunQueued(); }
};
// Made on the user-interface thread, never destroyed: calls may be queued until the process ends.
std::atomic<Carrier*> carrier{nullptr};

void PostWakeUp() {
    if (Carrier* receiver = carrier.load())
        QCoreApplication::postEvent(receiver, new QEvent(Carrier::callQueued));
}

void Enqueue(std::function<void()> fn) {
    bool wakeUp = false;
    {
        std::lock_guard lock(queueMutex);
        queue.push_back(std::move(fn));
        // Before the user-interface thread is known nothing can be posted: its first wake-up
        // will run these calls too.
        if (!wakeUpPosted && carrier.load())
            wakeUp = wakeUpPosted = true;
    }
    if (wakeUp)
        PostWakeUp();
}
} // namespace

bool UiThread::isUiThread() {
    // Compared by id, without asking Qt: Qt would adopt every job thread that asks, and tear that
    // adoption down when the thread ends, possibly while the process is already exiting.
    return QCoreApplication::instance() && std::this_thread::get_id() == uiThreadId.load();
}

void UiThread::setUiThread() {
    uiThreadId = std::this_thread::get_id();
    if (!carrier.load())
        carrier = new Carrier;
}

bool UiThread::run(const std::function<void()>& fn) {
    if (isUiThread()) {
        fn();
        return true;
    }
    if (!QCoreApplication::instance() || loopEnded)
        return false;
    // A shared state, so a caller abandoned at shutdown never leaves the queued call dangling.
    struct Call {
        std::function<void()> fn;
        std::mutex m;
        std::condition_variable cv;
        bool done = false;
        std::exception_ptr failure;
    };
    auto call = std::make_shared<Call>();
    call->fn = fn;
    Enqueue([call] {
        // An exception is the caller's: it must neither run into the event loop nor leave the
        // caller waiting. After the loop has ended the caller may have given up and left: do
        // not call back.
        std::exception_ptr failure;
        if (!loopEnded) {
            try {
                call->fn();
            } catch (...) {
                failure = std::current_exception();
            }
        }
        std::lock_guard lock(call->m);
        call->failure = failure;
        call->done = true;
        call->cv.notify_all();
    });
    std::unique_lock lock(call->m);
    while (!call->done) {
        if (loopEnded)
            return false;
        call->cv.wait_for(lock, std::chrono::milliseconds(50));
    }
    if (call->failure)
        std::rethrow_exception(call->failure);
    return true;
}

void UiThread::post(std::function<void()> fn) {
    if (QCoreApplication::instance())
        Enqueue(std::move(fn));
}

void UiThread::postAfter(int milliseconds, std::function<void()> fn) {
    Carrier* receiver = carrier.load();
    if (!receiver)
        return;
    QTimer::singleShot(milliseconds, receiver, [fn = std::move(fn)] {
        try {
            fn();
        } catch (...) {
            std::fputs("ostrel: a call on the user-interface thread ended with an error\n", stderr);
        }
    });
}

void UiThread::shutDown() {
    loopEnded = true;
}

bool UiThread::isShutDown() {
    return loopEnded;
}
