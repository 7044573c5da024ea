// The record of the jobs' files: refusals between jobs of one program and of two (a second
// process holds files as another instance's job does), outputs that go under their names only
// when complete, and what a process that was killed leaves behind.
#include "childprocess.h"
#include "fileclaims.h"
#include "filedeletion.h"
#include "tempdir.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {
class FileClaimsTest : public ::testing::Test {
protected:
    // Another instance's job holding path: "read" or "write" (see claimholder).
    std::unique_ptr<ChildProcess> Hold(const std::string& mode, const std::string& path) {
        auto child = std::make_unique<ChildProcess>(ProgramBesideTest("claimholder"),
                                                    std::vector<std::string>{mode, path});
        EXPECT_EQ(child->ReadLine(), "held") << mode << " " << path;
        return child;
    }
    FileClaims::Outcome Write(FileClaims& job, const std::string& path, bool mayOverwrite,
                              const std::string& bytes = "new") {
        OutFileStream output;
        int error = 0;
        const FileClaims::Outcome outcome =
            job.OpenOutput(path.c_str(), mayOverwrite, output, FileMode::binary, error);
        if (outcome == FileClaims::opened) {
            output.write(bytes.data(), bytes.size());
            EXPECT_TRUE(output.close());
        }
        return outcome;
    }
    FileClaims::Outcome Commit(FileClaims& job, const std::string& path) {
        int error = 0;
        return job.CommitOutput(path.c_str(), 0644, true, error);
    }
    TempDir dir;
};

// Jobs A, B and C in turn on the file x (a user's file at first): what each asks and gets.
TEST_F(FileClaimsTest, TheRecordHoldsEveryJobsClaimWhateverIsRefused) {
    enum Action { read, write, commit, release };
    struct Step {
        char job;
        Action action;
        int expected; // read: 1 allowed, 0 refused; write and commit: the outcome
    };
    const struct Case {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"a reader refused by a writer takes nothing of the writer's claim",
         {{'A', write, FileClaims::opened},
          {'A', commit, FileClaims::opened},
          {'B', read, 0},
          {'C', write, FileClaims::otherJobsFile},
          {'A', release, 0},
          {'C', write, FileClaims::opened}}},
        {"the same before the writer's output is in place: the user's file it replaces is held",
         {{'A', write, FileClaims::opened},
          {'B', read, 0},
          {'C', write, FileClaims::otherJobsFile},
          {'A', commit, FileClaims::opened},
          {'C', read, 0},
          {'C', write, FileClaims::otherJobsFile}}},
        {"readers share a file; it is written once the last one is done",
         {{'A', read, 1},
          {'B', read, 1},
          {'C', write, FileClaims::otherJobsFile},
          {'A', release, 0},
          {'C', write, FileClaims::otherJobsFile},
          {'B', release, 0},
          {'C', write, FileClaims::opened}}},
        {"a job never writes over its own input",
         {{'A', read, 1}, {'A', write, FileClaims::ownInput}, {'B', write, FileClaims::otherJobsFile}}},
        {"a file written by one job is refused to the next, also unasked",
         {{'A', write, FileClaims::opened},
          {'B', write, FileClaims::otherJobsFile},
          {'A', commit, FileClaims::opened},
          {'B', write, FileClaims::otherJobsFile},
          {'A', release, 0},
          {'B', write, FileClaims::opened}}},
    };
    const std::string x = dir.file("x");
    for (const Case& c : cases) {
        WriteFile(x, "the user's x");
        std::map<char, std::unique_ptr<FileClaims>> jobs;
        for (char name : {'A', 'B', 'C'})
            jobs[name] = std::make_unique<FileClaims>();
        int index = 0;
        for (const Step& step : c.steps) {
            FileClaims& job = *jobs[step.job];
            const std::string where = std::string(c.name) + ", step " + std::to_string(++index);
            switch (step.action) {
            case read:
                EXPECT_EQ(job.AddInput(IString(x)), step.expected == 1) << where;
                break;
            case write:
                EXPECT_EQ(Write(job, x, true, std::string("by ") + step.job), step.expected) << where;
                break;
            case commit:
                EXPECT_EQ(Commit(job, x), step.expected) << where;
                break;
            case release:
                job.ReleaseAll();
                break;
            }
        }
        jobs.clear();
    }
}

// A second instance's jobs hold their files by locks: this program's jobs and panes meet the same
// refusals as with a job of their own, and what the other instance writes stays its own.
TEST_F(FileClaimsTest, ASecondInstancesJobsAreRefusedLikeOurOwn) {
    const std::string read = dir.file("read.bin"), replaced = dir.file("replaced.bin"),
                      fresh = dir.file("fresh.bin");
    WriteFile(read, "read by the other instance");
    WriteFile(replaced, "the user's file");
    auto reader = Hold("read", read);
    auto writer = Hold("write", replaced);
    auto creator = Hold("write", fresh);

    FileClaims job;
    EXPECT_EQ(Write(job, read, true), FileClaims::otherJobsFile);
    EXPECT_EQ(Write(job, replaced, true), FileClaims::otherJobsFile);
    EXPECT_EQ(Write(job, replaced, false), FileClaims::otherJobsFile) << "refused before any question";
    EXPECT_EQ(Write(job, fresh, true), FileClaims::otherJobsFile) << "a name the other instance writes";
    EXPECT_FALSE(job.AddInput(IString(replaced)))
        << "a file the other instance replaces is not read half way";
    EXPECT_TRUE(job.AddInput(IString(read))) << "two readers share a file";
    for (const std::string& held : {read, replaced, FileClaims::TemporaryNameOf(fresh.c_str()).str()})
        EXPECT_EQ(DeleteUserFile(held.c_str()), EBUSY) << held;
    EXPECT_EQ(ReadFile(read), "read by the other instance");
    EXPECT_EQ(ReadFile(replaced), "the user's file");

    writer->WriteLine("commit");
    EXPECT_EQ(writer->ReadLine(), "done 0");
    EXPECT_EQ(ReadFile(replaced), "written by the other instance");
    EXPECT_EQ(Write(job, replaced, true), FileClaims::otherJobsFile) << "held until that job ends";
    writer.reset();
    reader.reset();
    creator.reset();
    EXPECT_FALSE(FileExists(fresh)) << "the other instance gave its output up";
    EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"read.bin", "replaced.bin"}));
    EXPECT_EQ(Write(job, replaced, true), FileClaims::opened) << "once it is done, the file is the user's";
    job.ReleaseAll();
    EXPECT_EQ(DeleteUserFile(read.c_str()), 0);
}

// A job's output stays beside its name until it is complete; a user's file it is to replace stays
// as it was until then, and a file that appears meanwhile is not replaced unasked.
TEST_F(FileClaimsTest, AnOutputGoesUnderItsNameOnlyWhenCommitted) {
    const std::string out = dir.file("out.bin"), temporary = FileClaims::TemporaryNameOf(out.c_str()).str();
    EXPECT_EQ(temporary, dir.file(".out.bin.ostrel-incomplete"));
    struct Case {
        const char* name;
        bool userFile;     // the user's file stands at the name from the start
        bool appears;      // a file appears at the name before the commit
        bool mayOverwrite; // given to OpenOutput
        FileClaims::Outcome committed;
    } cases[] = {
        {"a free name", false, false, false, FileClaims::opened},
        {"the user's file, to be replaced", true, false, true, FileClaims::opened},
        {"a file that appeared meanwhile", false, true, false, FileClaims::existsAlready},
        {"a file that appeared, overwrite allowed", false, true, true, FileClaims::opened},
    };
    for (const Case& c : cases) {
        if (c.userFile)
            WriteFile(out, "old");
        FileClaims job;
        ASSERT_EQ(Write(job, out, c.mayOverwrite, "complete"), FileClaims::opened) << c.name;
        EXPECT_EQ(FileExists(out), c.userFile) << c.name;
        if (c.userFile) {
            EXPECT_EQ(ReadFile(out), "old") << c.name << ": replaced only when complete";
        }
        EXPECT_EQ(ReadFile(temporary), "complete") << c.name;
        if (c.appears)
            WriteFile(out, "appeared");
        EXPECT_EQ(Commit(job, out), c.committed) << c.name;
        if (c.committed == FileClaims::existsAlready) {
            EXPECT_EQ(ReadFile(out), "appeared") << c.name;
            job.DiscardOutput(out.c_str());
            EXPECT_EQ(ReadFile(out), "appeared") << c.name;
        } else {
            EXPECT_EQ(ReadFile(out), "complete") << c.name;
            EXPECT_TRUE(job.OutputInPlace(out.c_str())) << c.name;
        }
        EXPECT_FALSE(FileExists(temporary)) << c.name;
        job.ReleaseAll();
        ::unlink(out.c_str());
    }

    // Discarded, or given up unfinished: the user's file stays and nothing else is left.
    for (const bool discard : {true, false}) {
        WriteFile(out, "old");
        FileClaims job;
        ASSERT_EQ(Write(job, out, true, "half"), FileClaims::opened);
        if (discard)
            job.DiscardOutput(out.c_str());
        job.ReleaseAll();
        EXPECT_EQ(ReadFile(out), "old");
        EXPECT_EQ(Listing(dir.path()), std::vector<std::string>{"out.bin"});
    }
}

// A process killed while it wrote leaves its temporary file, which nobody holds any more: the
// panes may delete it, and the next job that writes that output takes its place.
TEST_F(FileClaimsTest, WhatAKilledInstanceLeftIsTakenOverAndDeletable) {
    const std::string out = dir.file("out.bin");
    const std::string temporary = FileClaims::TemporaryNameOf(out.c_str()).str();
    for (const bool deleteFirst : {true, false}) {
        auto killed = Hold("write", out);
        killed->Kill();
        struct stat status {};
        ASSERT_EQ(::stat(temporary.c_str(), &status), 0) << "left behind";
        EXPECT_EQ(status.st_mode & 0777, 0600u) << "its owner's to delete, nobody else's to read";
        if (deleteFirst) {
            EXPECT_EQ(DeleteUserFile(temporary.c_str()), 0);
            continue;
        }
        FileClaims job;
        ASSERT_EQ(Write(job, out, false, "whole"), FileClaims::opened);
        ASSERT_EQ(Commit(job, out), FileClaims::opened);
        EXPECT_EQ(ReadFile(out), "whole");
        EXPECT_EQ(Listing(dir.path()), std::vector<std::string>{"out.bin"});
    }
}

// One deletion rule: a write-protected file, a file a job holds and a file that is no longer the
// one expected all stay.
TEST_F(FileClaimsTest, TheDeletionRuleKeepsWhatMustStay) {
    const std::string file = dir.file("f");
    WriteFile(file, "f");
    FileId id;
    ASSERT_TRUE(FileIdOf(file.c_str(), id));
    ::chmod(file.c_str(), 0444);
    EXPECT_EQ(DeleteUserFile(file.c_str(), &id), EACCES);
    ::chmod(file.c_str(), 0644);
    WriteFile(dir.file("g"), "another file of that name");
    ::rename(dir.file("g").c_str(), file.c_str());
    EXPECT_EQ(DeleteUserFile(file.c_str(), &id), ESTALE);
    EXPECT_EQ(ReadFile(file), "another file of that name");
    {
        FileClaims job;
        ASSERT_TRUE(job.AddInput(IString(file)));
        EXPECT_EQ(DeleteUserFile(file.c_str()), EBUSY);
        EXPECT_EQ(ReadFile(file), "another file of that name");
        EXPECT_EQ(job.DeleteInput(file.c_str()), 0) << "the job's own claim does not keep it";
    }
    EXPECT_FALSE(FileExists(file));
}

// Every claim holds an open file for its lock: a job of many parts must not run out of them at
// the usual limit of open files, which is raised as far as the system lets it.
TEST_F(FileClaimsTest, AThousandClaimsNeedNoMoreThanTheSystemAllows) {
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &old), 0);
    if (old.rlim_max != RLIM_INFINITY && old.rlim_max < 2100)
        GTEST_SKIP() << "the system allows only " << old.rlim_max << " open files";
    rlimit low = old;
    low.rlim_cur = 256;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    FileClaims job;
    int error = 0;
    std::vector<std::unique_ptr<OutFileStream>> outputs;
    for (int i = 0; i < 1000; ++i) {
        const std::string input = dir.file("in" + std::to_string(i));
        WriteFile(input, "part");
        ASSERT_TRUE(job.AddInput(IString(input))) << i;
        outputs.push_back(std::make_unique<OutFileStream>());
        ASSERT_EQ(job.OpenOutput(dir.file("out" + std::to_string(i)).c_str(), false, *outputs.back(),
                                 FileMode::binary, error),
                  FileClaims::opened)
            << i << ": " << error;
        outputs.back()->close();
    }
    // Each still holds its file against another job.
    FileClaims other;
    EXPECT_EQ(Write(other, dir.file("in999"), true), FileClaims::otherJobsFile);
    EXPECT_EQ(Write(other, dir.file("out999"), true), FileClaims::otherJobsFile);
    job.ReleaseAll();
    ::setrlimit(RLIMIT_NOFILE, &old);
}
} // namespace
