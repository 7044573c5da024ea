// The turns of the jobs: no more jobs at their file work at once than the limit, the others
// waiting in the order they were started, and a job's turn lent to the next one while a box of
// it waits for the user. On the job threads themselves, and through ProcessFiles.
#include "ithread.h"
#include "jobfixture.h"
#include "messagetext.h"

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {
// Jobs whose bodies report what they do and go on only when the test lets them.
class Jobs {
public:
    explicit Jobs(int count) : threads(count), turns(count), released(count, false) {}
    ~Jobs() {
        {
            std::lock_guard lock(mutex);
            std::fill(released.begin(), released.end(), true);
        }
        changed.notify_all();
        JobThreads::WaitForAll(std::chrono::seconds(10));
    }

    // Starts job i, whose body runs work (given the job's turn), then waits until Release(i).
    void Start(int i, std::function<void(JobTurn&)> work = {}) {
        JobThreads::Start(threads[i], turns[i], [this, i, work] {
            {
                std::lock_guard lock(mutex);
                log.push_back("start " + std::to_string(i));
                maxActive = std::max(maxActive, ++active);
            }
            changed.notify_all();
            if (work)
                work(turns[i]);
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return released[i]; });
            --active;
            log.push_back("end " + std::to_string(i));
            changed.notify_all();
        });
    }
    void Release(int i) {
        std::lock_guard lock(mutex);
        released[i] = true;
        changed.notify_all();
    }
    void Note(const std::string& what) {
        std::lock_guard lock(mutex);
        log.push_back(what);
        changed.notify_all();
    }
    // Waits until the log holds entry; false after ten seconds.
    bool WaitFor(const std::string& entry) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(10),
                                [&] { return std::find(log.begin(), log.end(), entry) != log.end(); });
    }
    bool WaitUntilDone() { return JobThreads::WaitForAll(std::chrono::seconds(10)); }
    std::vector<std::string> Log() {
        std::lock_guard lock(mutex);
        return log;
    }

    std::vector<IThread> threads;
    std::vector<JobTurn> turns;
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<bool> released;
    std::vector<std::string> log;
    int active = 0, maxActive = 0;
};

TEST(JobTurns, AtMostTheLimitWorkAtOnceAndTheOthersFollowInTheirOrder) {
    TurnLimit limit(2);
    Jobs jobs(6);
    for (int i = 0; i < 6; ++i)
        jobs.Start(i);
    ASSERT_TRUE(jobs.WaitFor("start 0"));
    ASSERT_TRUE(jobs.WaitFor("start 1"));
    EXPECT_EQ(JobThreads::Running(), 6) << "the waiting jobs are counted too";
    EXPECT_EQ(JobThreads::Waiting(), 4);
    // Whichever job ends, the next to start is the earliest that waits, and only that one.
    const int ends[] = {1, 0, 3, 2, 5, 4};
    for (int step = 0; step < 6; ++step) {
        jobs.Release(ends[step]);
        ASSERT_TRUE(jobs.WaitFor("end " + std::to_string(ends[step])));
        if (step + 2 < 6)
            ASSERT_TRUE(jobs.WaitFor("start " + std::to_string(step + 2)));
        const std::vector<std::string> log = jobs.Log();
        EXPECT_EQ(std::count_if(log.begin(), log.end(),
                                [](const std::string& e) { return e.rfind("start", 0) == 0; }),
                  std::min(step + 3, 6))
            << step;
    }
    ASSERT_TRUE(jobs.WaitUntilDone());
    EXPECT_EQ(jobs.maxActive, 2);
    EXPECT_EQ(JobThreads::Waiting(), 0);
}

TEST(JobTurns, AnEndedTurnLetsTheNextJobStartWhileTheThreadStillRuns) {
    TurnLimit limit(1);
    Jobs jobs(2);
    jobs.Start(0, [](JobTurn& turn) { turn.End(); });
    jobs.Start(1);
    EXPECT_TRUE(jobs.WaitFor("start 1"));
    jobs.Release(0);
    jobs.Release(1);
    EXPECT_TRUE(jobs.WaitUntilDone());
}

namespace {
// Standard error goes into a file for as long as this lives; Text() reads what came so far.
class CapturedErrors {
public:
    CapturedErrors() {
        const char* directory = std::getenv("TMPDIR");
        std::string name =
            std::string(directory && *directory ? directory : "/tmp") + "/ostrel-errors-XXXXXX";
        const int file = ::mkstemp(name.data());
        path = name;
        std::fflush(stderr);
        saved = ::dup(2);
        ::dup2(file, 2);
        ::close(file);
    }
    ~CapturedErrors() {
        std::fflush(stderr);
        ::dup2(saved, 2);
        ::close(saved);
        ::unlink(path.c_str());
    }
    std::string Text() const {
        std::ifstream file(path);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

private:
    std::string path;
    int saved = -1;
};
} // namespace

// A job whose thread the system refuses for now (here the user's limit of processes) waits at
// the head of the line, and starts once a thread can be made: also when no other job is left to
// give a turn back.
TEST(JobTurns, AJobWhoseThreadIsRefusedStartsOnceTheSystemAllowsIt) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "the limit of processes binds ordinary users only (scripts/unprivileged.sh)";
    TurnLimit limit(1);
    Jobs jobs(2);
    jobs.Start(0);
    ASSERT_TRUE(jobs.WaitFor("start 0"));
    jobs.Start(1); // waits for job 0's turn
    bool refused = false;
    {
        CapturedErrors errors;
        rlimit saved{};
        ASSERT_EQ(::getrlimit(RLIMIT_NPROC, &saved), 0);
        rlimit none = saved;
        none.rlim_cur = 1; // fewer than this user's threads: no new one
        ASSERT_EQ(::setrlimit(RLIMIT_NPROC, &none), 0);
        jobs.Release(0); // its turn comes free, and job 1's thread is refused
        for (int i = 0; i < 1000 && !refused; ++i) {
            refused = errors.Text().find("could not be started") != std::string::npos;
            if (!refused)
                ::usleep(10000);
        }
        ::setrlimit(RLIMIT_NPROC, &saved);
    }
    ASSERT_TRUE(refused);
    EXPECT_TRUE(jobs.WaitFor("start 1"));
    jobs.Release(1);
    EXPECT_TRUE(jobs.WaitUntilDone());
}

// A job that waits for the user lends its turn to the next job; when the user has answered, it
// gets the turn back before any job started after it.
TEST(JobTurns, ATurnIsLentWhileABoxWaitsAndComesBackFirst) {
    TurnLimit limit(1);
    Jobs jobs(3);
    jobs.Start(0, [&](JobTurn& turn) {
        {
            JobTurn::UserWait waiting(&turn);
            jobs.WaitFor("start 1"); // the box is answered while job 1 works
        }
        jobs.Note("0 back");
    });
    jobs.Start(1);
    jobs.Start(2);
    ASSERT_TRUE(jobs.WaitFor("start 1")) << "the turn is lent while the box waits";
    // Job 0's box has been answered: it waits for its turn, job 2 for its start.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (JobThreads::Waiting() < 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(JobThreads::Waiting(), 2);
    jobs.Release(1);
    jobs.Release(0);
    ASSERT_TRUE(jobs.WaitFor("0 back"));
    jobs.Release(2);
    ASSERT_TRUE(jobs.WaitUntilDone());
    const std::vector<std::string> log = jobs.Log();
    const auto at = [&](const std::string& entry) {
        return std::find(log.begin(), log.end(), entry) - log.begin();
    };
    EXPECT_LT(at("end 1"), at("0 back")) << "the lent turn comes back only when job 1 gives it up";
    EXPECT_LT(at("0 back"), at("start 2")) << "job 0 gets its turn back before job 2 starts";
    EXPECT_EQ(jobs.maxActive, 2) << "job 0 still runs while job 1 has its turn";
}

TEST(JobTurns, LeavingDropsTheJobsThatWaitForTheirTurn) {
    TurnLimit limit(1);
    Jobs jobs(3);
    jobs.Start(0);
    jobs.Start(1);
    jobs.Start(2);
    ASSERT_TRUE(jobs.WaitFor("start 0"));
    JobThreads::RequestLeave();
    EXPECT_EQ(JobThreads::Waiting(), 0);
    EXPECT_EQ(JobThreads::Running(), 1);
    jobs.Release(0);
    EXPECT_TRUE(jobs.WaitUntilDone());
    JobThreads::CancelLeave();
    EXPECT_EQ(jobs.Log(), (std::vector<std::string>{"start 0", "end 0"}));
}

// Through an action: with one turn, the files are encoded one after the other in the order of
// the action; with three, no more than three rows are at work at once.
class JobTurnsAction : public JobFixture {};

TEST_F(JobTurnsAction, FilesTakeTheirTurnsInTheActionsOrder) {
    for (int limit : {1, 3}) {
        TurnLimit turns(limit);
        host->maxRows = 0;
        pane->created.clear();
        std::vector<std::string> names, outputs;
        for (int i = 0; i < 12; ++i) {
            names.push_back((limit == 1 ? "a" : "b") + std::to_string(10 + i) + ".txt");
            outputs.push_back(out + names.back().substr(0, 3) + ".000");
            WriteFile(in + names.back(), Bytes(40000 + 1000 * i, i));
        }
        Process(names);
        RunEventsUntil([&] { return pane->created.size() >= names.size(); });
        EXPECT_LE(host->maxRows, limit) << limit;
        if (limit == 1) {
            EXPECT_EQ(pane->created, outputs);
        }
        for (std::size_t i = 0; i < names.size(); ++i)
            EXPECT_TRUE(FileExists(outputs[i])) << outputs[i];
    }
}

// A job's box lends its turn: with one turn, the encode job after a decode job whose data is bad
// does its work while the decode job's box waits for the user.
TEST_F(JobTurnsAction, AnotherJobWorksWhileABoxWaits) {
    TurnLimit turns(1);
    theSettings->SetOverwriteDecodedFiles(1);
    WriteFile(in + "bad.uue", "begin 644 bad.bin\r\nM" + std::string(59, '!') + "a\r\n`\r\nend\r\n");
    WriteFile(in + "plain.txt", Bytes(5000));
    // The test's answer comes on the job's thread, as the user's would come while it waits: it
    // looks for the encode's output on disk, which appears only once the encode is done.
    std::atomic<bool> encodedMeanwhile{false};
    answerer.OnBox([&](const IMessageBox::Record&) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!(encodedMeanwhile = FileExists(out + "plain.000")) &&
               std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    });
    Process({"bad.uue", "plain.txt"});
    EXPECT_EQ(answerer.BoxTexts(), std::vector<IString>{IString(MessageText(5002).c_str())});
    EXPECT_TRUE(encodedMeanwhile);
}
} // namespace
