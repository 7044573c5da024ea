// Jobs meeting bad data, outputs that cannot be written, a full disk and vanished inputs: each
// reported, the sources kept, nothing announced that is not whole.
#include "jobfixture.h"
#include "messagetext.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

namespace {
// Each line declares 45 bytes by its length character 'M' and carries the 60 characters that
// encode them, so n of these lines decode to 45 × n bytes.
const std::string fullLine = "M" + std::string(60, '!') + "\r\n";

// Returns n copies of line joined together; an n of zero or less gives an empty string.
std::string Lines(int n, const std::string& line = fullLine) {
    std::string text;
    for (int i = 0; i < n; ++i)
        text += line;
    return text;
}

class JobFailureTest : public JobFixture {
protected:
    void SetUp() override {
        JobFixture::SetUp();
        // Sources are set to be deleted after a decode, so every check below that a part still
        // exists shows that the job chose to keep it.
        theSettings->SetDeleteDecodeSource(1);
    }
};

TEST_F(JobFailureTest, BadDataIsShownAndThePartsAreKept) {
    // The first body breaks the fourth line with a lowercase 'a' as its last character; the second
    // puts a short line and then a lone "x" among full lines.
    const struct {
        const char* name;
        std::string body;
        unsigned long message;
    } cases[] = {
        {"invalid character", Lines(3) + "M" + std::string(59, '!') + "a\r\n" + Lines(8), 5002},
        {"lines out of order", Lines(10) + "#!!!!\r\n" + Lines(3) + "x\r\n" + Lines(5), 5001},
    };
    // The first case leaves bad.bin in the output directory, so without overwriting the second
    // case would meet an existing file.
    theSettings->SetOverwriteDecodedFiles(1);
    for (const auto& c : cases) {
        // Boxes are read from this Answerer, so each case checks only the boxes raised while it
        // ran.
        Answerer local;
        WriteFile(in + "bad.uue", "begin 644 bad.bin\r\n" + c.body + "`\r\nend\r\n");
        Process({"bad.uue"});
        ASSERT_FALSE(local.Boxes().empty()) << c.name;
        EXPECT_EQ(local.Boxes()[0].text, IString(MessageText(c.message).c_str())) << c.name;
        // A job's box belongs to the progress area; compare the box about special files below,
        // which belongs to the main window.
        EXPECT_EQ(local.Boxes()[0].owner, &host->progressCanvas) << c.name;
        EXPECT_TRUE(FileExists(in + "bad.uue")) << c.name << ": the part is kept";
        EXPECT_TRUE(FileExists(out + "bad.bin")) << c.name;
        // The output is announced even though its data was bad, while its part stays.
        EXPECT_EQ(pane->created.back(), out + "bad.bin") << c.name << ": what was decoded is announced";
    }
}

TEST_F(JobFailureTest, OutputThatCannotBeWrittenIsReported) {
    WriteFile(in + "blocker", "a file where a directory should be");
    // The output directory lies under a regular file, so creating any output there fails with "not
    // a directory", for the decode of good.uue and the encode of plain.txt alike.
    host->target = (in + "blocker/").c_str();
    WriteFile(in + "good.uue", "begin 644 good.bin\r\n" + Lines(10) + "`\r\nend\r\n");
    WriteFile(in + "plain.txt", "plain");
    Process({"good.uue", "plain.txt"});
    std::vector<IString> texts = answerer.BoxTexts();
    ASSERT_EQ(texts.size(), 2u);
    // The two jobs run on their own threads and may report in either order; once sorted, the
    // good.bin box comes first.
    std::sort(texts.begin(), texts.end());
    // The system's reason, in the program's language.
    EXPECT_EQ(texts[0],
              IString("The file good.bin could not be created: a part of the path is not a directory."));
    EXPECT_EQ(texts[1],
              IString("The file plain.000 could not be created: a part of the path is not a directory."));
    EXPECT_TRUE(FileExists(in + "good.uue"));
    // Neither job completed, so nothing reaches the pane.
    EXPECT_TRUE(pane->created.empty());
}

TEST_F(JobFailureTest, FullDiskIsReportedAndNothingIncompleteAnnounced) {
    // 4000 lines × 45 bytes = 180000 bytes, and big.dat's 200000 bytes encode to more still; both
    // pass the 64 KiB limit set below.
    const std::string big = Lines(4000); // about 180 KB of output
    WriteFile(in + "big.uue", "begin 644 big.bin\r\n" + big + "`\r\nend\r\n");
    WriteFile(in + "big.dat", std::string(200000, 'x'));
    // The user's big.bin, which the user agrees to overwrite when asked.
    WriteFile(out + "big.bin", "the user's big.bin");
    // The only dialog expected is the existing-file question for big.bin; it is answered so the
    // job goes on to write.
    answerer.QueueDialog([](IFrameWindow& dialog) {
        TypeAndPress(dialog, 335, "", 1);
        return dialog.result();
    });
    // A file-size limit stands in for a full disk: writes past it fail with EFBIG.
    auto limit = std::make_unique<ScopedFileSizeLimit>(64 * 1024);
    Process({"big.uue", "big.dat"});
    limit.reset();
    std::vector<IString> texts = answerer.BoxTexts();
    std::sort(texts.begin(), texts.end()); // the two jobs report in either order
    // One box each, with the reason.
    EXPECT_EQ(texts, (std::vector<IString>{MessageText(5170, {"big.000", MessageText(5177)}),
                                           MessageText(5170, {"big.bin", MessageText(5177)})}));
    EXPECT_EQ(answerer.DialogIds(), std::vector<unsigned long>{330});
    EXPECT_TRUE(FileExists(in + "big.uue")) << "an incomplete output keeps its source";
    EXPECT_TRUE(pane->created.empty()) << "nothing incomplete is announced";
    EXPECT_EQ(Listing(out), std::vector<std::string>{"big.bin"}) << "nothing incomplete is left";
    // The failed write never replaced the user's file, so the text written at the start is still
    // there.
    EXPECT_EQ(ReadFile(out + "big.bin"), "the user's big.bin") << "the overwritten file stays until replaced";
}

TEST_F(JobFailureTest, InputThatVanishedBeforeItsJobIsReported) {
    WriteFile(in + "gone.txt", "x");
    // gone.txt existed and is removed before the action, while never.txt never existed, so each
    // name gets its own box.
    std::set<IString> dropped{(in + "gone.txt").c_str(), (in + "never.txt").c_str()};
    ::unlink((in + "gone.txt").c_str());
    {
        ProcessFiles action(dropped, &host->progressCanvas, host.get(), pane.get(), host->aUUDecodeSet,
                            host->aUUEncodeList);
    }
    ASSERT_TRUE(host->WaitForJobs());
    std::vector<IString> texts = answerer.BoxTexts();
    ASSERT_EQ(texts.size(), 2u);
    std::sort(texts.begin(), texts.end());
    // Once sorted, the box about "gone.txt" comes before the one about "never.txt".
    EXPECT_EQ(texts[0], IString("The file gone.txt could not be opened for reading."));
    EXPECT_EQ(host->rowsAdded, 0) << "the area grows only once a part is named";
}

TEST_F(JobFailureTest, BeginLinesThatNamePathsStayInTheTargetDirectory) {
    const struct {
        const char* beginName;
        const char* written; // "" when the file is encoded instead
    } cases[] = {
        {"../../escape.bin", "escape.bin"},
        {"/etc/passwd-copy", "passwd-copy"},
        {"dir\\win.bin", "win.bin"},
        {"..", ""},
    };
    // For a name with directories, only its last component is written into the output directory;
    // ".." has no usable component and is refused with a box.
    for (const auto& c : cases) {
        WriteFile(in + "x.uue",
                  std::string("begin 644 ") + c.beginName + "\r\n" + Lines(10) + "`\r\nend\r\n");
        Process({"x.uue"});
        // Unlinking proves that the file landed in the output directory and empties that directory
        // for the next case.
        if (*c.written)
            EXPECT_TRUE(::unlink((out + c.written).c_str()) == 0) << c.beginName;
        else
            EXPECT_TRUE(Listing(out).empty()) << c.beginName << ": refused, neither decoded nor encoded";
        WriteFile(in + "x.uue", "");
    }
    // The temp directory that holds in and out gets no escape.bin.
    EXPECT_FALSE(FileExists(dir.path() + "/escape.bin"));
    // Only the ".." case raised a box.
    EXPECT_EQ(answerer.BoxTexts(), std::vector<IString>{MessageText(5200, {"x.uue", ".."})});
}

// A set whose begin line names no usable file: its continuation parts never join the output of
// the begin part before it in name order. They are parts without a first part now (5007).
TEST_F(JobFailureTest, PartsOfARefusedBeginPartJoinNoOtherOutput) {
    // Parts are at most 4 KB: the 2000 bytes of a give the single part a.000, and the 11000 bytes
    // of b give at least three parts.
    theSettings->SetMultiPartOutput(1);
    theSettings->SetMaxPartSize(4);
    theSettings->SetConfirmFileOrder(0);
    std::string aData(2000, '\0'), bData(11000, '\0');
    // The bytes follow a pattern, so a wrong join or a stray byte shows in the content comparison.
    for (std::size_t i = 0; i < aData.size(); ++i)
        aData[i] = static_cast<char>(i * 7 + 3);
    for (std::size_t i = 0; i < bData.size(); ++i)
        bData[i] = static_cast<char>(i * 13 + 1);
    ASSERT_EQ(EncodedParts("a.bin", aData), std::vector<std::string>{"a.000"});
    const std::vector<std::string> bParts = EncodedParts("b.bin", bData);
    ASSERT_GE(bParts.size(), 3u);
    IString name;
    // Every part after b.000 is a continuation, and a continuation only joins the output of a
    // begin part before it.
    for (std::size_t i = 1; i < bParts.size(); ++i)
        ASSERT_EQ(ProcessFiles::CheckEncoded((in + bParts[i]).c_str(), name),
                  ProcessFiles::encodedContinuation);
    std::string first = ReadFile(in + "b.000");
    const std::size_t begin = first.find("begin 644 b.bin");
    ASSERT_NE(begin, std::string::npos);
    // "begin 644 b.bin" is 15 characters; its replacement names "..", which the job refuses.
    first.replace(begin, 15, "begin 644 ..");
    WriteFile(in + "b.000", first);
    // a.000 sorts before b.000, so the continuations follow a's begin part in name order and could
    // otherwise be joined to a.bin.
    std::vector<std::string> all{"a.000"};
    all.insert(all.end(), bParts.begin(), bParts.end());
    const std::vector<std::string> inputs = all;
    std::map<std::string, std::string> before;
    for (const std::string& f : all)
        before[f] = ReadFile(in + f);

    // These are the expected boxes in order: the refused name first, then one box per continuation
    // that names it with a leading slash.
    std::vector<IString> allAsked{MessageText(5200, {"b.000", ".."})};
    for (std::size_t i = 1; i < bParts.size(); ++i)
        allAsked.push_back(MessageText(5007, {("/" + bParts[i]).c_str()}));
    const struct {
        const char* name;
        std::vector<IMessageBox::Response> answers; // OK where none is given
        std::size_t asked;                          // how many of allAsked come
        bool aDecoded;
    } cases[] = {
        {"skip them all", {}, allAsked.size(), true},
        {"cancel at the refused name", {IMessageBox::cancel}, 1, false},
        {"cancel at a later part", {IMessageBox::ok, IMessageBox::cancel}, 2, false},
    };
    for (const auto& c : cases) {
        Answerer local;
        for (IMessageBox::Response answer : c.answers)
            local.QueueBox(answer);
        Process(all);
        // Cancelling stops the questions, so only the first c.asked boxes come; after a cancel,
        // not even a.bin is decoded.
        EXPECT_EQ(local.BoxTexts(), std::vector<IString>(allAsked.begin(), allAsked.begin() + c.asked))
            << c.name;
        if (c.aDecoded) {
            EXPECT_EQ(Listing(out), std::vector<std::string>{"a.bin"}) << c.name;
            EXPECT_TRUE(ReadFile(out + "a.bin") == aData) << c.name;
        } else {
            EXPECT_TRUE(Listing(out).empty()) << c.name;
        }
        // Only a whole decode deletes its own part; every part of the refused set is kept as it was.
        for (const std::string& f : inputs)
            if (f != "a.000" || !c.aDecoded)
                EXPECT_TRUE(ReadFile(in + f) == before[f]) << c.name << ": " << f;
        EXPECT_EQ(FileExists(in + "a.000"), !c.aDecoded) << c.name;
        // a.000 is restored and a.bin removed, so each case starts from the same files.
        WriteFile(in + "a.000", before["a.000"]);
        ::unlink((out + "a.bin").c_str());
    }
}
} // namespace

// Named pipes, sockets and devices are never opened (a pipe without a writer would block the
// window for good): they are left out, and one box names them all.
TEST_F(JobFailureTest, SpecialFilesAreLeftOutAndNamedInOneBox) {
    ASSERT_EQ(::mkfifo((in + "pipe").c_str(), 0600), 0);
    // The link to /dev/null is followed to the device it names.
    ASSERT_EQ(::symlink("/dev/null", (in + "device").c_str()), 0);
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = in + "sock";
    // sun_path must also hold the terminating NUL; address is zeroed, so the copy, which writes no
    // NUL, stays terminated.
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    socketPath.copy(address.sun_path, socketPath.size());
    // Binding creates the socket file in the input directory.
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    WriteFile(in + "plain.txt", "plain");
    Process({"device", "pipe", "plain.txt", "sock"});
    ::close(sock);
    ASSERT_EQ(answerer.Boxes().size(), 1u);
    // The special files are named in one box, one per line.
    EXPECT_EQ(answerer.Boxes()[0].text, MessageText(5101, {"device\npipe\nsock"}));
    // This box belongs to the main window, not to the progress area as a job's box does.
    EXPECT_EQ(answerer.Boxes()[0].owner, host.get());
    EXPECT_EQ(answerer.Boxes()[0].style & IMessageBox::warningIcon, IMessageBox::warningIcon);
    // Only the plain file is encoded.
    EXPECT_EQ(Listing(out), std::vector<std::string>{"plain.000"});
}

// An output path that is a named pipe is neither waited on nor replaced: the job reports it.
TEST_F(JobFailureTest, NamedPipeAsOutputIsReportedNotOpened) {
    // Overwriting is on, so the report comes from the pipe itself and not from a question about an
    // existing file.
    theSettings->SetOverwriteDecodedFiles(1);
    ASSERT_EQ(::mkfifo((out + "good.bin").c_str(), 0600), 0);
    WriteFile(in + "good.uue", "begin 644 good.bin\r\n" + Lines(10) + "`\r\nend\r\n");
    Process({"good.uue"});
    ASSERT_EQ(answerer.BoxTexts().size(), 1u);
    EXPECT_EQ(answerer.BoxTexts()[0], MessageText(5153, {"good.bin", MessageText(5102)}));
    EXPECT_TRUE(FileExists(in + "good.uue"));
    struct stat status {};
    // The pipe is still a pipe, because nothing replaced it.
    EXPECT_TRUE(::stat((out + "good.bin").c_str(), &status) == 0 && S_ISFIFO(status.st_mode));
}
