#pragma once
// The threads of the encode and decode jobs, counted so that leaving the program can wait for
// them: a job's thread is counted from its start until its body has returned, and the body must
// not touch its job after it has posted its finish command. Safe from any thread.
//
// Turns: at most TurnLimit() jobs do file work at once (as many as there are processors for the
// program), however many files one action holds. Each job still gets a thread of its own, started
// when its turn comes; the jobs started meanwhile wait for theirs, without a thread yet, in the
// order they were started. A job gives its turn back when its file work is done (JobTurn::End;
// at the latest when its body returns) and lends it out while it waits for the user (a box or a
// dialog: JobTurn::UserWait), getting it back before any job started after it.

#include <chrono>
#include <cstdint>
#include <functional>

class IThread;

// A job's place in the order of turns. Owned by its job; every use comes through JobThreads.
class JobTurn {
public:
    JobTurn() = default;
    JobTurn(const JobTurn&) = delete;
    JobTurn& operator=(const JobTurn&) = delete;

    // The job's file work is done: the next waiting job goes on. Any thread; more calls, or one
    // while the turn is lent out, do nothing.
    void End();

    // While one lives, the job waits for the user and its turn is lent to the next waiting job;
    // when it ends, the job waits until the turn is its own again (not while the program is
    // being left). turn may be null; a turn the job does not hold is left alone.
    class UserWait {
    public:
        explicit UserWait(JobTurn* turn);
        ~UserWait();
        UserWait(const UserWait&) = delete;
        UserWait& operator=(const UserWait&) = delete;

    private:
        JobTurn* turn;
        bool lent = false;
    };

private:
    friend struct TurnScheduler;
    std::uint64_t order = 0;
    bool granted = false; // a lent turn has come back (guarded by the scheduler)
};

namespace JobThreads {
// Starts body on thread (with window-system support) when turn's turn comes: at once while
// fewer than TurnLimit() jobs hold one and none waits, else after the jobs started before it.
// The job is counted from now until body has returned; its turn ends then at the latest.
// IAccessError when a thread started at once cannot be created (nothing is counted then).
void Start(IThread& thread, JobTurn& turn, std::function<void()> body);
// How many jobs hold a turn at once: the processors the program may run on, or what
// SetTurnLimit gave (for tests; 0 goes back to the processors).
int TurnLimit();
void SetTurnLimit(int limit);
// How many job threads run now, with the jobs still waiting for their turn.
int Running();
// How many jobs wait for their turn: to start, or to get it back after a box.
int Waiting();
// Set once the program is being left: encode jobs stop writing at their next body line; jobs
// still waiting for their turn never start (they are no longer counted), and a job waiting to
// get its lent turn back goes on without it.
void RequestLeave();
bool LeaveRequested();
// Takes the request back (for tests that leave a main window and go on).
void CancelLeave();
// Waits until no job thread runs, at most limit; true when none runs.
bool WaitForAll(std::chrono::milliseconds limit);
} // namespace JobThreads
