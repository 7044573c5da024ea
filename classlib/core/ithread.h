#pragma once
// A thread that runs a function (usually a member function of a job). Threads started here may
// call every window operation of the layer: those are carried to the user-interface thread.
// A started thread is independent of its IThread object: the owner may be deleted while the
// function returns, so the function must not touch its object after it has announced that it is
// done. Threads that have finished are joined by the layer (when another starts, and at process
// exit), so the process never ends in the middle of a thread's own tear-down.

#include <functional>
#include <memory>

class IThread {
public:
    enum PriorityClass { noChange, idleTime, regular, timeCritical, foregroundServer };

    IThread() = default;
    IThread(const IThread&) = delete;
    IThread& operator=(const IThread&) = delete;

    // Starts fn on a new thread. autoInitGUI mirrors the window-system support flag; every
    // thread of this layer has it, so it is accepted and ignored. Throws IAccessError when no
    // thread can be created. An exception that fn lets escape ends the thread, not the program.
    void start(std::function<void()> fn, bool autoInitGUI = true);
    bool isStarted() const { return started_; }

    // Sets the priority of the calling thread: idleTime is SCHED_IDLE, regular is SCHED_OTHER at
    // nice 0; other classes are treated as regular. The level is kept for the record only.
    // False when the system refused the class: without privileges a thread may enter the
    // idle-time class but never leave it again (see runAtIdleTime).
    static bool setPriority(PriorityClass priorityClass, long level);

    // Runs fn on a new thread in the idle-time class and waits for it there; an exception that
    // fn throws is thrown again here. The calling thread keeps its own class, so work done at
    // idle time needs no privileges to be followed by work at the regular class. fn may call
    // every window operation of the layer, as a started thread may.
    static void runAtIdleTime(const std::function<void()>& fn);

private:
    bool started_ = false;
};

// Convenience: a member function bound to its object, as the jobs start their threads.
template <class T> std::function<void()> IThreadMemberFn(T* object, void (T::*member)()) {
    return [object, member] { (object->*member)(); };
}
