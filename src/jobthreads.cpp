#include "jobthreads.h"

#include "ithread.h"

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <sched.h>
#include <set>
#include <thread>
#include <vector>

// The turns and the count of job threads, under one lock. Never destroyed: a thread that ends
// while the process exits may still count itself out.
struct TurnScheduler {
    // A job waiting for a turn: to start (thread and body set), or to get its lent turn back.
    struct Waiter {
        JobTurn* turn = nullptr;
        IThread* thread = nullptr;
        std::function<void()> body;
    };

    std::mutex mutex;
    std::condition_variable changed;
    int running = 0; // job threads, and jobs waiting to start
    int limit = 0;   // 0: the processors
    std::uint64_t nextOrder = 0;
    std::set<std::uint64_t> holders;
    std::map<std::uint64_t, Waiter> waiting; // by the order of the jobs' starts
    std::atomic<bool> leaving{false};
    // How long the launcher waits before it tries a job's thread again that could not be made.
    static constexpr std::chrono::milliseconds retryPause{100};
    // The jobs whose turns have come, for the launcher to start.
    std::vector<std::pair<std::uint64_t, Waiter>> toLaunch;
    std::condition_variable launchWanted;
    bool launcherStarted = false;

    static int Processors() {
        cpu_set_t set;
        if (::sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
            return CPU_COUNT(&set);
        const unsigned n = std::thread::hardware_concurrency();
        return n ? static_cast<int>(n) : 1;
    }
    std::size_t Limit() const { return static_cast<std::size_t>(limit > 0 ? limit : Processors()); }

    // Gives the free turns to the earliest waiters; returns the jobs to start now. Under the lock.
    std::vector<std::pair<std::uint64_t, Waiter>> Grant() {
        std::vector<std::pair<std::uint64_t, Waiter>> starts;
        while (holders.size() < Limit() && !waiting.empty()) {
            auto first = waiting.begin();
            holders.insert(first->first);
            if (first->second.thread) {
                starts.emplace_back(first->first, std::move(first->second));
            } else {
                first->second.turn->granted = true;
                changed.notify_all();
            }
            waiting.erase(first);
        }
        return starts;
    }

    // Gives the turn of order back; the jobs it lets start are started. Without the lock.
    void Release(std::uint64_t order) {
        std::vector<std::pair<std::uint64_t, Waiter>> starts;
        {
            std::lock_guard lock(mutex);
            if (holders.erase(order) == 0)
                return;
            starts = Grant();
        }
        Launch(std::move(starts));
    }

    // Has the jobs that got their turns started by the launcher. Without the lock.
    void Launch(std::vector<std::pair<std::uint64_t, Waiter>> starts) {
        if (starts.empty())
            return;
        std::lock_guard lock(mutex);
        for (auto& start : starts)
            toLaunch.push_back(std::move(start));
        launchWanted.notify_one();
    }

    // The launcher's thread, made by the first start (on the user-interface thread), starts every
    // job thread that does not start at once. A thread inherits its maker's class: a job thread
    // made by the job that gave its turn back, or lent it while a box waits from its file work at
    // idle time, would run at idle time from its start and never leave that class again.
    void StartLauncher() {
        if (launcherStarted)
            return;
        std::thread([this] { RunLauncher(); }).detach();
        launcherStarted = true;
    }

    [[noreturn]] void RunLauncher() {
        // The jobs whose threads could not be made yet: told once each.
        std::set<std::uint64_t> refused;
        for (;;) {
            std::vector<std::pair<std::uint64_t, Waiter>> starts;
            {
                std::unique_lock lock(mutex);
                if (refused.empty()) {
                    launchWanted.wait(lock, [&] { return !toLaunch.empty(); });
                } else if (!launchWanted.wait_for(lock, retryPause, [&] { return !toLaunch.empty(); })) {
                    // A job whose thread could not be made waits at the head of the line; when
                    // no job gives a turn back meanwhile (none may hold one), it is tried again.
                    std::erase_if(refused, [&](std::uint64_t order) { return !waiting.count(order); });
                    toLaunch = Grant();
                }
                starts.swap(toLaunch);
            }
            for (auto& [order, waiter] : starts) {
                try {
                    // Started through an object of the launcher's own: the job's may be gone as
                    // soon as its thread has run, before start() has returned here.
                    // The body is copied: a thread that cannot be started leaves it to the retry.
                    IThread launched;
                    StartThread(launched, order, waiter.body);
                    refused.erase(order);
                } catch (...) {
                    // No thread now: the job waits at the head of the line for the next turn
                    // that comes free, or for the next try.
                    if (refused.insert(order).second)
                        std::fputs("ostrel: a job's thread could not be started yet\n", stderr);
                    std::lock_guard lock(mutex);
                    holders.erase(order);
                    waiting.emplace(order, std::move(waiter));
                }
            }
        }
    }

    void StartThread(IThread& thread, std::uint64_t order, std::function<void()> body) {
        thread.start(
            [this, order, body = std::move(body)]() mutable {
                // A job reports its own failures; whatever still escapes ends its thread, never
                // the program, and the thread is counted out all the same.
                try {
                    body();
                } catch (...) {
                    std::fputs("ostrel: a job's thread ended with an error\n", stderr);
                }
                body = nullptr; // what it holds goes while the thread is still counted
                // The job may be gone by now: its turn is given back by its number alone.
                Release(order);
                Count(-1);
            },
            true);
    }

    void Start(IThread& thread, JobTurn& turn, std::function<void()> body) {
        {
            std::lock_guard lock(mutex);
            StartLauncher();
            turn.order = ++nextOrder;
            ++running;
            if (!waiting.empty() || holders.size() >= Limit()) {
                waiting.emplace(turn.order, TurnScheduler::Waiter{&turn, &thread, std::move(body)});
                return;
            }
            holders.insert(turn.order);
        }
        try {
            StartThread(thread, turn.order, std::move(body));
        } catch (...) {
            Release(turn.order);
            Count(-1);
            throw;
        }
    }

    void Count(int change) {
        std::lock_guard lock(mutex);
        running += change;
        changed.notify_all();
    }
};

namespace {
TurnScheduler& scheduler = *new TurnScheduler;
} // namespace

void JobTurn::End() {
    scheduler.Release(order);
}

JobTurn::UserWait::UserWait(JobTurn* turn) : turn(turn) {
    if (!turn)
        return;
    std::vector<std::pair<std::uint64_t, TurnScheduler::Waiter>> starts;
    {
        std::lock_guard lock(scheduler.mutex);
        if (scheduler.holders.erase(turn->order) == 0)
            return;
        lent = true;
        starts = scheduler.Grant();
    }
    scheduler.Launch(std::move(starts));
}

JobTurn::UserWait::~UserWait() {
    if (!lent)
        return;
    std::vector<std::pair<std::uint64_t, TurnScheduler::Waiter>> starts;
    {
        std::unique_lock lock(scheduler.mutex);
        turn->granted = false;
        scheduler.waiting.emplace(turn->order, TurnScheduler::Waiter{turn, nullptr, {}});
        starts = scheduler.Grant(); // nothing to start: this job is earlier than any waiting start
        scheduler.changed.wait(lock, [&] { return turn->granted || scheduler.leaving.load(); });
        if (!turn->granted)
            scheduler.waiting.erase(turn->order); // the program is being left: go on without it
    }
    scheduler.Launch(std::move(starts));
}

void JobThreads::Start(IThread& thread, JobTurn& turn, std::function<void()> body) {
    scheduler.Start(thread, turn, std::move(body));
}

int JobThreads::TurnLimit() {
    std::lock_guard lock(scheduler.mutex);
    return static_cast<int>(scheduler.Limit());
}

void JobThreads::SetTurnLimit(int limit) {
    std::vector<std::pair<std::uint64_t, TurnScheduler::Waiter>> starts;
    {
        std::lock_guard lock(scheduler.mutex);
        scheduler.limit = limit;
        starts = scheduler.Grant();
    }
    scheduler.Launch(std::move(starts));
}

int JobThreads::Running() {
    std::lock_guard lock(scheduler.mutex);
    return scheduler.running;
}

int JobThreads::Waiting() {
    std::lock_guard lock(scheduler.mutex);
    return static_cast<int>(scheduler.waiting.size());
}

void JobThreads::RequestLeave() {
    std::vector<std::function<void()>> dropped; // destroyed outside the lock
    {
        std::lock_guard lock(scheduler.mutex);
        scheduler.leaving = true;
        for (auto it = scheduler.waiting.begin(); it != scheduler.waiting.end();) {
            if (it->second.thread) {
                dropped.push_back(std::move(it->second.body));
                it = scheduler.waiting.erase(it);
                --scheduler.running;
            } else {
                ++it;
            }
        }
        scheduler.changed.notify_all();
    }
}

void JobThreads::CancelLeave() {
    scheduler.leaving = false;
}

bool JobThreads::LeaveRequested() {
    return scheduler.leaving;
}

bool JobThreads::WaitForAll(std::chrono::milliseconds limit) {
    std::unique_lock lock(scheduler.mutex);
    return scheduler.changed.wait_for(lock, limit, [] { return scheduler.running == 0; });
}
