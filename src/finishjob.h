#pragma once
// What the main window does when a job reports that it has finished: the job leaves its
// collection and is deleted (also when it was not in it), and an empty collection clears
// stopRequested. User-interface thread.

#include "globals.h"

#include <set>

template <class Job> void FinishJob(std::set<Job*>& jobs, Job* job) {
    if (job) {
        jobs.erase(job);
        delete job;
    }
    if (jobs.empty())
        stopRequested = 0;
}
