// The jobs' file work under faults, held at chosen points by its own progress reports: outputs
// deleted or directories removed while written, files that appear at an output's name, inputs
// that change their size, writes that fail, and the modes and names of what is written. Files
// are checked on disk afterwards.
#include "codecfixture.h"
#include "filedeletion.h"
#include "messagetext.h"

#include <cerrno>
#include <filesystem>
#include <functional>
#include <unistd.h>

namespace {
// A progress recorder that runs an action at a chosen point of the work: when the first part is
// taken up (input), or when the percentage first reaches a value (percent).
class HeldProgress : public RecordingProgress {
public:
    void SetInputName(const IString& path) override {
        RecordingProgress::SetInputName(path);
        if (onInput)
            std::exchange(onInput, nullptr)();
    }
    void ShowPercent(unsigned percent) override {
        RecordingProgress::ShowPercent(percent);
        if (onPercent && percent >= atPercent)
            std::exchange(onPercent, nullptr)();
    }
    std::function<void()> onInput, onPercent;
    unsigned atPercent = 0;
};

std::string Text(unsigned long id, std::initializer_list<IString> values) {
    return MessageText(id, values).str();
}

class OutputFaultTest : public CodecTest {
protected:
    void SetUp() override {
        CodecTest::SetUp();
        in = dir.file("in") + "/";
        out = dir.file("out") + "/";
        ::mkdir(in.c_str(), 0700);
        ::mkdir(out.c_str(), 0700);
    }
    // Encodes bytes as in/name with automatic names into in/, parts of maxPartKb (-1: one part).
    std::vector<std::string> Parts(const std::string& name, const std::string& bytes, int maxPartKb = -1) {
        WriteFile(in + name, bytes);
        auto parts = Encode(in + name, in, maxPartKb);
        ::unlink((in + name).c_str());
        progress.created.clear();
        return parts;
    }
    // The decode job's run as the job does it: decode, then delete the parts when all is whole.
    int DecodeDeleting(const std::vector<std::string>& parts, const std::string& output, JobProgress& shown,
                       EncodeQuestions* questions = nullptr, bool mayOverwrite = false) {
        PartSet set;
        for (const std::string& part : parts)
            set.insert(part.c_str());
        job = std::make_unique<UUDecode>(DecodeEntry(output.c_str(), set, mayOverwrite), &shown, questions);
        const int failure = job->DecodeAllParts();
        if (failure == 0) {
            if (beforeDeletion)
                beforeDeletion();
            job->DeleteSources();
        }
        return failure;
    }
    std::map<std::string, std::string> Snapshot(const std::vector<std::string>& files) {
        std::map<std::string, std::string> contents;
        for (const std::string& file : files)
            contents[file] = ReadFile(file);
        return contents;
    }

    std::string in, out;
    std::function<void()> beforeDeletion; // between the output going in place and the parts going
    std::unique_ptr<UUDecode> job;
};
} // namespace

// The running decode's output is deleted, or its directory removed: the panes' rule refuses
// while the job runs, and whatever removes it, the job reports it and keeps its parts. The same
// for an output deleted or replaced once it is in place, before the parts go.
TEST_F(OutputFaultTest, ADecodeKeepsItsPartsUnlessItsOutputIsWholeAndInPlace) {
    const std::string data = RandomBytes(300000, 11);
    enum When { whileWritten, onceInPlace };
    const struct Case {
        const char* name;
        When when;
        std::function<void(const std::string& out)> remove;
        std::string error;
    } cases[] = {
        {"the growing output deleted", whileWritten,
         [](const std::string& out) {
             for (const std::string& name : Listing(out))
                 ::unlink((out + name).c_str());
         },
         Text(5153, {"d1.bin", MessageText(5176)})},
        {"the output directory removed", whileWritten,
         [](const std::string& out) { std::filesystem::remove_all(out); },
         Text(5153, {"d1.bin", MessageText(5176)})},
        {"the output deleted once in place", onceInPlace,
         [](const std::string& out) { ::unlink((out + "d1.bin").c_str()); }, Text(5173, {"d1.bin"})},
        {"the output replaced once in place", onceInPlace,
         [](const std::string& out) {
             WriteFile(out + "other", "another file");
             ::rename((out + "other").c_str(), (out + "d1.bin").c_str());
         },
         Text(5173, {"d1.bin"})},
    };
    for (const Case& c : cases) {
        ::mkdir(out.c_str(), 0700);
        const auto parts = Parts("d1.bin", data, 100);
        ASSERT_GE(parts.size(), 3u);
        const auto before = Snapshot(parts);
        HeldProgress shown;
        std::vector<int> refusals;
        shown.onInput = [&] {
            // As the panes see it while the job runs: its part and its output stay.
            refusals.push_back(DeleteUserFile(parts[0].c_str()));
            for (const std::string& name : Listing(out))
                refusals.push_back(DeleteUserFile((out + name).c_str()));
            if (c.when == whileWritten)
                c.remove(out);
        };
        beforeDeletion = [&] {
            if (c.when != onceInPlace)
                return;
            EXPECT_TRUE(ReadFile(out + "d1.bin") == data) << c.name;
            c.remove(out);
        };
        const int failure = DecodeDeleting(parts, out + "d1.bin", shown);
        EXPECT_EQ(refusals, (std::vector<int>{EBUSY, EBUSY})) << c.name;
        EXPECT_EQ(failure, c.when == whileWritten ? 1 : 0) << c.name;
        ASSERT_EQ(shown.errors.size(), 1u) << c.name;
        EXPECT_EQ(shown.errors[0].text().str(), c.error) << c.name;
        EXPECT_TRUE(Snapshot(parts) == before) << c.name << ": every part is kept";
        job.reset();
        std::filesystem::remove_all(out);
        for (const std::string& part : parts)
            ::unlink(part.c_str());
    }
}

// A file that appears at the output's name while a decode writes is never replaced unasked:
// the existing-file question decides, and the user's file stays unless the answer replaces it.
TEST_F(OutputFaultTest, AFileThatAppearsAtTheOutputsNameIsAskedAbout) {
    const std::string data = RandomBytes(50000, 12), appeared(48, 'u');
    const struct Case {
        const char* name;
        int answer; // 0 overwrite, 1 new name, 2 skip, 3 cancel
        int failure;
        std::string targetAfter;
        bool newNameWritten;
    } cases[] = {
        {"skip", 2, 1, appeared, false},
        {"cancel everything", 3, 1, appeared, false},
        {"overwrite", 0, 0, data, false},
        {"a new name", 1, 0, appeared, true},
    };
    for (const Case& c : cases) {
        const auto parts = Parts("t.bin", data);
        HeldProgress shown;
        shown.onInput = [&] { WriteFile(out + "target.bin", appeared); };
        ScriptedQuestions questions;
        questions.answers = {{c.answer, out + "new.bin"}};
        stopRequested = 0;
        EXPECT_EQ(DecodeDeleting(parts, out + "target.bin", shown, &questions), c.failure) << c.name;
        EXPECT_EQ(questions.asked, std::vector<std::string>{out + "target.bin"}) << c.name;
        EXPECT_TRUE(ReadFile(out + "target.bin") == c.targetAfter) << c.name;
        EXPECT_EQ(FileExists(out + "new.bin"), c.newNameWritten) << c.name;
        if (c.newNameWritten) {
            EXPECT_TRUE(ReadFile(out + "new.bin") == data) << c.name;
        }
        EXPECT_EQ(FileExists(parts[0]), c.failure != 0) << c.name << ": parts go only after a whole decode";
        EXPECT_EQ(stopRequested.load(), c.answer == 3 ? 1 : 0) << c.name;
        EXPECT_TRUE(shown.errors.empty()) << c.name;
        job.reset();
        for (const std::string& name : Listing(out))
            ::unlink((out + name).c_str());
        ::unlink(parts[0].c_str());
    }
    stopRequested = 0;
}

// The write of a decode's output fails (a file size limit stands in for a full disk): one box,
// with the reason, at once; the job reads no further, leaves nothing, and a user's file that it
// was to replace stays as it was.
TEST_F(OutputFaultTest, AFailedWriteStopsTheDecodeAtOnceAndLeavesTheOldFile) {
    const std::string data = RandomBytes(3 << 20, 13);
    const auto parts = Parts("big.bin", data);
    for (const bool userFile : {false, true}) {
        if (userFile)
            WriteFile(out + "big.bin", "the user's big.bin");
        HeldProgress shown;
        auto limit = std::make_unique<ScopedFileSizeLimit>(300 * 1024);
        const int failure = DecodeDeleting(parts, out + "big.bin", shown, nullptr, true);
        limit.reset();
        EXPECT_EQ(failure, 1) << userFile;
        ASSERT_EQ(shown.errors.size(), 1u) << userFile;
        EXPECT_EQ(shown.errors[0].text().str(), Text(5170, {"big.bin", MessageText(5177)})) << userFile;
        ASSERT_FALSE(shown.percents.empty()) << userFile;
        EXPECT_LT(shown.percents.back(), 40u) << userFile << ": no further reading after the failed write";
        EXPECT_EQ(Listing(out), userFile ? std::vector<std::string>{"big.bin"} : std::vector<std::string>{})
            << userFile;
        if (userFile) {
            EXPECT_EQ(ReadFile(out + "big.bin"), "the user's big.bin");
        }
        EXPECT_TRUE(FileExists(parts[0]));
        job.reset();
    }
}

// The directory an encode writes into is removed while it writes: reported, nothing announced.
TEST_F(OutputFaultTest, AnEncodeWhoseDirectoryWasRemovedReportsItAndAnnouncesNothing) {
    WriteFile(in + "e1.bin", RandomBytes(2 << 20, 14));
    for (const int maxPartKb : {-1, 200}) {
        ::mkdir(out.c_str(), 0700);
        HeldProgress shown;
        shown.atPercent = 30;
        shown.onPercent = [&] { std::filesystem::remove_all(out); };
        theSettings->SetMultiPartOutput(maxPartKb > 0);
        theSettings->SetMaxPartSize(200);
        UUEncode encoder((in + "e1.bin").c_str(), out.c_str(), &shown);
        ASSERT_TRUE(encoder.OpenInput());
        IString name;
        ASSERT_EQ(encoder.NextPartName(name), 0);
        EXPECT_EQ(encoder.WriteParts(name), 1) << maxPartKb;
        // One part: it went with its directory. Several: the next one cannot be made there.
        ASSERT_EQ(shown.errors.size(), 1u) << maxPartKb;
        const std::string error = shown.errors[0].text().str();
        if (maxPartKb < 0)
            EXPECT_EQ(error, Text(5153, {"e1.000", MessageText(5176)}));
        else
            EXPECT_TRUE(error.starts_with("The file e1.0") && error.ends_with(Text(5160, {}))) << error;
        EXPECT_TRUE(shown.created.empty()) << maxPartKb << ": nothing that is not there is announced";
        EXPECT_FALSE(FileExists(out)) << maxPartKb;
    }
}

// An input that shrinks or grows while it is encoded gives neither its old nor its new bytes:
// reported, and no part of it is left.
TEST_F(OutputFaultTest, AnInputThatChangesItsSizeWhileEncodedIsReported) {
    const std::string data = RandomBytes(2 << 20, 15);
    const struct Case {
        const char* name;
        std::function<void(const std::string& input)> change;
        std::uint64_t read;
    } cases[] = {
        {"shrinks", [](const std::string& input) { ::truncate(input.c_str(), 1 << 20); }, 1u << 20},
        {"grows",
         [](const std::string& input) {
             std::FILE* file = std::fopen(input.c_str(), "ab");
             std::fwrite("more", 1, 4, file);
             std::fclose(file);
         },
         (2u << 20) + 4},
    };
    for (const Case& c : cases) {
        WriteFile(in + "s.bin", data);
        HeldProgress shown;
        shown.atPercent = 10;
        shown.onPercent = [&] { c.change(in + "s.bin"); };
        theSettings->SetMultiPartOutput(1);
        theSettings->SetMaxPartSize(500);
        UUEncode encoder((in + "s.bin").c_str(), out.c_str(), &shown);
        ASSERT_TRUE(encoder.OpenInput());
        IString name;
        ASSERT_EQ(encoder.NextPartName(name), 0);
        EXPECT_EQ(encoder.WriteParts(name), 1) << c.name;
        ASSERT_EQ(shown.errors.size(), 1u) << c.name;
        EXPECT_EQ(shown.errors[0].text().str(),
                  Text(5172, {"s.bin", IString(static_cast<unsigned long long>(data.size())),
                              IString(static_cast<unsigned long long>(c.read))}))
            << c.name;
        EXPECT_TRUE(shown.created.empty()) << c.name;
        encoder.claims.ReleaseAll();
        EXPECT_TRUE(Listing(out).empty()) << c.name;
    }
}

// A decoded file gets the read and write bits of its begin line, within the user's umask.
TEST_F(OutputFaultTest, ADecodedFileGetsTheModeOfItsBeginLine) {
    const struct Case {
        const char* begin;
        mode_t umask;
        mode_t mode;
    } cases[] = {
        {"600", 022, 0600}, {"644", 022, 0644}, {"666", 022, 0644}, {"755", 022, 0644},
        {"400", 022, 0400}, {"664", 002, 0664}, {"644", 077, 0600}, {"0640", 0, 0640},
    };
    std::string body;
    for (int i = 0; i < 10; ++i)
        body += "M" + std::string(60, '!') + "\n";
    for (const Case& c : cases) {
        WriteFile(in + "m.uue", std::string("begin ") + c.begin + " m.bin\n" + body + "`\nend\n");
        const mode_t old = ::umask(c.umask);
        EXPECT_EQ(Decode({in + "m.uue"}, out + "m.bin"), 0) << c.begin;
        ::umask(old);
        struct stat status {};
        ASSERT_EQ(::stat((out + "m.bin").c_str(), &status), 0) << c.begin;
        EXPECT_EQ(status.st_mode & 07777, c.mode) << "begin " << c.begin << ", umask " << std::oct << c.umask;
        ::chmod((out + "m.bin").c_str(), 0600);
        ::unlink((out + "m.bin").c_str());
    }
}

// Symbolic links at an output's name: one that leads nowhere is refused with the reason in the
// program's language and left as it is; one that leads to a file is replaced when overwriting is
// allowed, and the file it led to stays as it was.
TEST_F(OutputFaultTest, SymbolicLinksAtTheOutputsName) {
    delete languageResources;
    languageResources = new IDynamicLinkLibrary("german");
    const std::string data = RandomBytes(20000, 16);
    const auto parts = Parts("l.bin", data);
    ASSERT_EQ(::symlink((dir.path() + "/nowhere").c_str(), (out + "l.bin").c_str()), 0);
    EXPECT_EQ(Decode(parts, out + "l.bin"), 1);
    ASSERT_EQ(progress.errors.size(), 1u);
    EXPECT_EQ(progress.errors[0].text().str(), Text(5153, {"l.bin", MessageText(5174)}));
    EXPECT_EQ(
        progress.errors[0].text().str(),
        "Die Datei l.bin konnte nicht angelegt werden: Eine symbolische Verknüpfung, die auf keine Datei "
        "verweist, trägt diesen Namen.");
    char target[256] = {};
    EXPECT_GT(::readlink((out + "l.bin").c_str(), target, sizeof target - 1), 0) << "the link stays";
    EXPECT_EQ(Listing(out), std::vector<std::string>{"l.bin"});

    ::unlink((out + "l.bin").c_str());
    WriteFile(dir.file("elsewhere"), "outside the target directory");
    ASSERT_EQ(::symlink(dir.file("elsewhere").c_str(), (out + "l.bin").c_str()), 0);
    progress.errors.clear();
    EXPECT_EQ(Decode(parts, out + "l.bin"), 0);
    struct stat status {};
    ASSERT_EQ(::lstat((out + "l.bin").c_str(), &status), 0);
    EXPECT_TRUE(S_ISREG(status.st_mode)) << "the output takes the link's place";
    EXPECT_TRUE(ReadFile(out + "l.bin") == data);
    EXPECT_EQ(ReadFile(dir.file("elsewhere")), "outside the target directory");
}
