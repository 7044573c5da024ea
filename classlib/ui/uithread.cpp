#include "uithread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace {
std::atomic<bool> loopEnded{false};
}

bool UiThread::isUiThread() {
    QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

bool UiThread::run(const std::function<void()>& fn) {
    if (isUiThread()) {
        fn();
        return true;
    }
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || loopEnded)
        return false;
    // A shared state, so a caller abandoned at shutdown never leaves the queued call dangling.
    struct Call {
        std::function<void()> fn;
        std::mutex m;
        std::condition_variable cv;
        bool done = false;
    };
    auto call = std::make_shared<Call>();
    call->fn = fn;
    QMetaObject::invokeMethod(
        app,
        [call] {
            // After the loop has ended the caller may have given up and left: do not call back.
            if (!loopEnded)
                call->fn();
            std::lock_guard lock(call->m);
            call->done = true;
            call->cv.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock lock(call->m);
    while (!call->done) {
        if (loopEnded)
            return false;
        call->cv.wait_for(lock, std::chrono::milliseconds(50));
    }
    return true;
}

void UiThread::post(std::function<void()> fn) {
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, std::move(fn), Qt::QueuedConnection);
}

void UiThread::shutDown() {
    loopEnded = true;
}

bool UiThread::isShutDown() {
    return loopEnded;
}
