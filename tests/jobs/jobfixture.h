#pragma once
// The fixture of the job tests: an input and an output directory, the stand-in main window and
// pane, an answerer, and one action of ProcessFiles run to the end of its jobs.

#include "globals.h"
#include "jobtestsupport.h"
#include "jobthreads.h"
#include "processfiles.h"
#include "settingsprofile.h"
#include "tempdir.h"
#include "testhost.h"

#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

// n bytes of a fixed pseudo-random sequence.
inline std::string Bytes(std::size_t n, unsigned seed = 1) {
    std::string bytes(n, '\0');
    unsigned state = seed;
    for (char& c : bytes) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 16);
    }
    return bytes;
}

// Encoded text of a file named name: a begin line and lines full lines, then its end.
inline std::string EncodedText(const std::string& name, std::size_t lines) {
    const std::string line = "M" + std::string(60, '!') + "\r\n";
    std::string text = "begin 644 " + name + "\r\n";
    text.reserve(text.size() + lines * line.size() + 16);
    for (std::size_t i = 0; i < lines; ++i)
        text += line;
    return text + "`\r\nend\r\n";
}

// Sets the limit of turns for a test, and back to the processors' count after it.
class TurnLimit {
public:
    explicit TurnLimit(int limit) { JobThreads::SetTurnLimit(limit); }
    ~TurnLimit() { JobThreads::SetTurnLimit(0); }
};

class JobFixture : public ::testing::Test {
protected:
    void SetUp() override {
        SetUpProgram();
        theSettings->SetMultiPartOutput(0);
        in = dir.file("in") + "/";
        out = dir.file("out") + "/";
        ::mkdir(in.c_str(), 0700);
        ::mkdir(out.c_str(), 0700);
        host = std::make_unique<TestHost>(out.c_str());
        pane = std::make_unique<RecordingPane>();
    }
    void TearDown() override {
        EXPECT_TRUE(host->WaitForJobs());
        EXPECT_EQ(host->rows, 0);
        EXPECT_EQ(host->removalsAtIdleTime, 0) << "a job's thread ends its run in its own class";
        EXPECT_EQ(JobThreads::Running(), 0);
    }
    // Runs one action on the files (names in `in`, or full paths) and waits for its jobs.
    void Process(const std::vector<std::string>& files) {
        std::set<IString> dropped;
        for (const std::string& f : files)
            dropped.insert((f[0] == '/' ? f : in + f).c_str());
        {
            ProcessFiles action(dropped, &host->progressCanvas, host.get(), pane.get(), host->aUUDecodeSet,
                                host->aUUEncodeList);
        }
        ASSERT_TRUE(host->WaitForJobs());
    }
    // Encodes a file of n bytes named name in `in` and moves its parts back into `in`.
    std::vector<std::string> EncodedParts(const std::string& name, const std::string& bytes) {
        WriteFile(in + name, bytes);
        Process({name});
        std::vector<std::string> parts = Listing(out);
        for (const std::string& part : parts)
            std::rename((out + part).c_str(), (in + part).c_str());
        ::unlink((in + name).c_str());
        pane->created.clear();
        return parts;
    }

    TempDir dir;
    std::string in, out;
    Answerer answerer;
    std::unique_ptr<TestHost> host;
    std::unique_ptr<RecordingPane> pane;
};
