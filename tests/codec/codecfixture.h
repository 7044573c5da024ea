#pragma once
// Fixture for the codec's tests: the English language library, a fresh settings file in a
// temporary directory, and a progress recorder in place of a job's row.

#include "decode.h"
#include "encode.h"
#include "encodequestions.h"
#include "globals.h"
#include "idynamiclinklibrary.h"
#include "iexception.h"
#include "jobprogress.h"
#include "settingsprofile.h"
#include "tempdir.h"

#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <sys/stat.h>
#include <vector>

// n bytes of a fixed random sequence.
inline std::string RandomBytes(std::size_t n, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(n, '\0');
    for (char& b : bytes)
        b = static_cast<char>(random());
    return bytes;
}

// Records what the file work shows: each call as one entry of a trace.
class RecordingProgress : public JobProgress {
public:
    void SetInputName(const IString& path) override {
        trace.push_back("input " + path.str());
        if (onInput)
            onInput(path.str());
    }
    void SetOutputName(const IString& path, bool shorten) override {
        trace.push_back(std::string(shorten ? "output " : "output in full ") + path.str());
    }
    void ShowRowContents() override { trace.push_back("show"); }
    void ShowPercent(unsigned percent) override { percents.push_back(percent); }
    void ShowError(const IException& error) override { errors.push_back(error); }
    void FileCreated(const IString& path) override { created.push_back(path.str()); }

    std::vector<std::string> trace;
    std::vector<unsigned> percents;
    std::vector<IException> errors;
    std::vector<std::string> created;
    // Called as each input begins to be read (tests change files meanwhile).
    std::function<void(const std::string&)> onInput;
};

// Answers the name dialog from a list of names and the overwrite question from a list of answers;
// records the refusals shown.
class ScriptedQuestions : public EncodeQuestions {
public:
    int AskOutputName(IString& name, int& autoNumberParts) override {
        if (names.empty())
            return 2;
        name = names.front().c_str();
        names.erase(names.begin());
        autoNumberParts = derive;
        return 1;
    }
    int AskOverwrite(const IString& existingName, IString& newName) override {
        asked.push_back(existingName.str());
        if (asked.size() > answers.size())
            return 2;
        auto [answer, name] = answers.at(asked.size() - 1);
        newName = name.c_str();
        return answer;
    }
    void ShowRefusal(const IString& text) override { refusals.push_back(text.str()); }
    std::vector<std::string> names;
    int derive = 1;
    std::vector<std::pair<int, std::string>> answers;
    std::vector<std::string> asked;
    std::vector<std::string> refusals;
};

// An unrecoverable error with that text and id, thrown from one place.
inline void ExpectError(const IException& error, const std::string& text, unsigned long id, const char* file,
                        const char* function, unsigned long line) {
    EXPECT_EQ(error.text().str(), text);
    EXPECT_EQ(error.errorId(), id);
    EXPECT_FALSE(error.isRecoverable());
    ASSERT_EQ(error.locationCount(), 1u);
    EXPECT_EQ(error.locationAtIndex(0).fileName.str(), file);
    EXPECT_EQ(error.locationAtIndex(0).functionName.str(), function);
    EXPECT_EQ(error.locationAtIndex(0).lineNumber, line);
}

class CodecTest : public testing::Test {
protected:
    void SetUp() override {
        languageResources = new IDynamicLinkLibrary("english");
        theSettings = new SettingsProfile(dir.file("ostrel.ini").c_str(), 1);
        theSettings->SetOverwriteEncodedFiles(1);
        stopRequested = 0;
    }
    void TearDown() override {
        delete theSettings;
        theSettings = nullptr;
        delete languageResources;
        languageResources = nullptr;
    }

    // Encodes the file at input into target (ending with '/') with automatic names; maxPartKb
    // below 0 turns multi-part output off. Returns the names of the parts written.
    std::vector<std::string> Encode(const std::string& input, const std::string& target, int maxPartKb = -1) {
        theSettings->SetMultiPartOutput(maxPartKb >= 0);
        theSettings->SetMaxPartSize(maxPartKb >= 0 ? static_cast<unsigned>(maxPartKb) : 32);
        UUEncode job(input.c_str(), target.c_str(), &progress);
        job.lineRuns = lineRuns;
        EXPECT_TRUE(job.OpenInput());
        IString partName;
        EXPECT_EQ(job.NextPartName(partName), 0);
        EXPECT_EQ(job.WriteParts(partName), 0);
        return progress.created;
    }
    // Encodes bytes as the file "x.txt" (mode 644) in a directory of its own; returns the parts.
    std::vector<std::string> EncodeBytes(const std::string& bytes, int maxPartKb = -1) {
        const std::string input = dir.file("x.txt");
        WriteFile(input, bytes);
        chmod(input.c_str(), 0644);
        progress.created.clear();
        return Encode(input, dir.path() + "/", maxPartKb);
    }
    // Decodes the parts, in set order, into output; returns the failure flag.
    int Decode(const std::vector<std::string>& parts, const std::string& output) {
        PartSet set;
        for (const std::string& part : parts)
            set.insert(part.c_str());
        UUDecode job(DecodeEntry(output.c_str(), set, true), &progress);
        job.fullWindows = fullWindows;
        return job.DecodeAllParts();
    }

    TempDir dir;
    RecordingProgress progress;
    // Whether Decode takes windows of four full lines whole (off: line by line, as any others).
    bool fullWindows = true;
    // Whether Encode writes runs of full lines together (off: line by line).
    bool lineRuns = true;
};
