#include "filestream.h"
#include "tempdir.h"

#include <algorithm>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
// Reads every line with a buffer of n characters, as the readers do.
std::vector<std::string> Lines(const std::string& path, FileMode mode, std::size_t n,
                               unsigned* endState = nullptr) {
    InFileStream in(path, mode);
    std::vector<std::string> lines;
    std::vector<char> buf(n);
    while (in.good()) {
        std::size_t got = in.getline(buf.data(), n);
        if (in.fail())
            break;
        (void)got;
        lines.emplace_back(buf.data());
    }
    if (endState)
        *endState = in.rdstate();
    return lines;
}
} // namespace

TEST(FileStream, TextModeWritesCrLf) {
    TempDir dir;
    OutFileStream out;
    ASSERT_TRUE(out.open(dir.file("t").c_str(), FileMode::text));
    out.write("ab").newLine().write("c\n");
    EXPECT_EQ(out.bytesWritten(), 7u);
    ASSERT_TRUE(out.close());
    EXPECT_EQ(ReadFile(dir.file("t")), "ab\r\nc\r\n");

    ASSERT_TRUE(out.open(dir.file("b").c_str(), FileMode::binary));
    out.write("ab\n");
    ASSERT_TRUE(out.close());
    EXPECT_EQ(ReadFile(dir.file("b")), "ab\n");
}

// Bytes written in place go as they are; a committed line gets the mode's line end.
TEST(FileStream, RoomInTheBufferTakesBytesAndLinesInPlace) {
    TempDir dir;
    for (FileMode mode : {FileMode::text, FileMode::binary}) {
        OutFileStream out;
        ASSERT_TRUE(out.open(dir.file("room").c_str(), mode));
        out.write("a\n");
        char* room = out.room(8);
        ASSERT_NE(room, nullptr);
        std::memcpy(room, "xy\nzWWWW", 8);
        out.commit(4);
        room = out.room(8);
        ASSERT_NE(room, nullptr);
        std::memcpy(room, "lineWWWW", 8);
        out.commitLine(4);
        out.write("b");
        ASSERT_TRUE(out.close());
        EXPECT_EQ(out.room(8), nullptr) << "a closed stream takes nothing";
        EXPECT_EQ(ReadFile(dir.file("room")),
                  mode == FileMode::text ? "a\r\nxy\nzline\r\nb" : "a\nxy\nzline\nb");
    }
}

// A writer that knows how much is coming gets the buffer at once (never beyond the largest size,
// never smaller than it was), keeping what was written before; the room it asks for shows all
// there is.
TEST(FileStream, ReservedBufferKeepsWhatWasWrittenAndShowsItsWholeRoom) {
    TempDir dir;
    const std::size_t largest = InFileStream::bufferCapacity();
    for (FileMode mode : {FileMode::text, FileMode::binary}) {
        OutFileStream out;
        ASSERT_TRUE(out.open(dir.file("reserved").c_str(), mode));
        out.write("ab\n");
        const std::size_t used = mode == FileMode::text ? 4 : 3;
        std::size_t size = 0;
        ASSERT_NE(out.room(4, size), nullptr);
        EXPECT_EQ(size, out.bufferSize() - used);
        out.reserve(10000);
        EXPECT_EQ(out.bufferSize(), std::min<std::size_t>(10000, largest));
        out.reserve(100);
        EXPECT_EQ(out.bufferSize(), std::min<std::size_t>(10000, largest)) << "a buffer never shrinks";
        char* room = out.room(6, size);
        ASSERT_NE(room, nullptr);
        EXPECT_EQ(size, out.bufferSize() - used);
        std::memcpy(room, "cdefgh", 6);
        out.commit(6);
        out.reserve(std::uint64_t(1) << 40);
        EXPECT_EQ(out.bufferSize(), largest);
        out.write("i");
        ASSERT_TRUE(out.close());
        EXPECT_EQ(ReadFile(dir.file("reserved")), mode == FileMode::text ? "ab\r\ncdefghi" : "ab\ncdefghi");
        out.reserve(1000);
        EXPECT_EQ(out.bufferSize(), 0u) << "a closed stream has no buffer";
    }
}

TEST(FileStream, TextModeReadingDropsCrAndFinalCtrlZ) {
    TempDir dir;
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"crlf", "one\r\ntwo\r\n", {"one", "two"}},
        {"lf only", "one\ntwo\n", {"one", "two"}},
        {"no final line feed", "one\ntwo", {"one", "two"}},
        {"lone cr inside", "o\rne\n", {"one"}},
        {"final ctrl-z", "one\r\n\x1a", {"one"}},
        {"ctrl-z in the middle stays",
         "a\x1a"
         "b\n",
         {"a\x1a"
          "b"}},
        {"empty lines", "\n\r\n", {"", ""}},
        {"empty file", "", {}},
    };
    for (const Case& c : cases) {
        WriteFile(dir.file("in"), c.bytes);
        unsigned state = 0;
        EXPECT_EQ(Lines(dir.file("in"), FileMode::text, 64, &state), c.lines) << c.name;
        EXPECT_TRUE(state & FileStreamState::eofbit) << c.name;
    }
}

// A stream on a descriptor held elsewhere reads its file from the start, under whatever name the
// file has by then, and leaves the descriptor open; a pipe is refused as by name.
TEST(FileStream, AStreamOnAHeldDescriptorReadsItsFileFromTheStart) {
    TempDir dir;
    WriteFile(dir.file("in"), "one\r\ntwo\r\n");
    const int held = ::open(dir.file("in").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::lseek(held, 5, SEEK_SET), 5);
    ASSERT_EQ(std::rename(dir.file("in").c_str(), dir.file("moved").c_str()), 0);
    WriteFile(dir.file("in"), "another file\n");
    {
        InFileStream stream;
        ASSERT_TRUE(stream.openHandle(held, FileMode::text));
        char line[64];
        std::vector<std::string> lines;
        while (stream.getline(line, sizeof line))
            lines.push_back(line);
        EXPECT_EQ(lines, (std::vector<std::string>{"one", "two"}));
    }
    EXPECT_NE(::fcntl(held, F_GETFD), -1) << "still open";
    ::close(held);

    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    InFileStream piped;
    EXPECT_FALSE(piped.openHandle(ends[0], FileMode::binary));
    EXPECT_FALSE(piped.isOpen());
    ::close(ends[0]);
    ::close(ends[1]);
}

TEST(FileStream, LongLinesArriveInPieces) {
    TempDir dir;
    // A buffer of 4 holds 3 characters: "abcdefg" comes as abc, def, g; "xyz" (exactly 3)
    // leaves its line feed behind, which arrives as an empty line.
    WriteFile(dir.file("in"), "abcdefg\r\nxyz\r\nk\r\n");
    std::vector<std::string> expected{"abc", "def", "g", "xyz", "", "k"};
    EXPECT_EQ(Lines(dir.file("in"), FileMode::text, 4), expected);
}

// Readers keep views of earlier lines in the buffer on the bound of one read, so dropped CRs count
// toward it: a line of many CRs arrives as pieces, and no read takes more than n + 1 bytes.
TEST(FileStream, CarriageReturnsCountTowardTheBoundOfOneRead) {
    TempDir dir;
    for (std::size_t crs : {1u, 3u, 4u, 254u, 255u, 256u, 1000u, 300000u}) {
        const std::string bytes =
            "ab\r\n" + std::string(crs, '\r') + "cd" + std::string(crs, '\r') + "\nef\r\n";
        WriteFile(dir.file("in"), bytes);
        InFileStream in(dir.file("in").c_str(), FileMode::text);
        std::string text;
        std::vector<char> buf(255);
        std::int64_t before = in.tell();
        while (in.good()) {
            in.getline(buf.data(), buf.size());
            if (in.fail())
                break;
            ASSERT_LE(in.tell() - before, 256) << crs << " CRs";
            before = in.tell();
            text += std::string(buf.data()) + (in.lineEnded() ? "|" : "");
        }
        EXPECT_EQ(text, "ab|cd|ef|") << crs
                                     << " CRs: every character arrives, pieces without their line feed";
    }
}

// A view stays valid while the bytes that ensureAvailable promised are read; where the buffer
// cannot hold that many it says so, and a full buffer is never taken for the end of the file.
TEST(FileStream, EnsureAvailableKeepsItsPromiseOrSaysItCannot) {
    TempDir dir;
    const std::size_t capacity = InFileStream::bufferCapacity();
    std::string bytes;
    for (std::size_t i = 0; bytes.size() < 3 * capacity + 1000; ++i)
        bytes += "line " + std::to_string(i) + "\n";
    WriteFile(dir.file("in"), bytes);
    InFileStream in(dir.file("in").c_str(), FileMode::text);
    std::vector<char> buf(64);
    in.getline(buf.data(), buf.size()); // the first fill
    EXPECT_FALSE(in.ensureAvailable(2 * capacity));
    const char* view = nullptr;
    ASSERT_TRUE(in.ensureAvailable(40));
    const std::size_t got = in.getlineView(buf.data(), buf.size(), view);
    const std::string line(view, got - 1);
    in.getline(buf.data(), buf.size());
    EXPECT_EQ(std::string(view, got - 1), line) << "no refill within what was promised";
    std::string text = "line 0\n" + line + "\n" + buf.data() + "\n";
    while (in.good()) {
        EXPECT_TRUE(in.ensureAvailable(capacity + 1) || in.good())
            << "asking too much fails, the stream goes on";
        in.getline(buf.data(), buf.size());
        if (!in.fail())
            text += std::string(buf.data()) + "\n";
    }
    EXPECT_TRUE(text == bytes) << "every line arrives: " << text.size() << " of " << bytes.size();
    EXPECT_TRUE(in.ensureAvailable(1)) << "at the end nothing more can come";
}

TEST(FileStream, LastLineWithoutLineFeedSetsEofNotFail) {
    TempDir dir;
    WriteFile(dir.file("in"), "last");
    InFileStream in(dir.file("in").c_str(), FileMode::text);
    char buf[16];
    EXPECT_EQ(in.getline(buf, sizeof buf), 4u);
    EXPECT_STREQ(buf, "last");
    EXPECT_TRUE(in.eof());
    EXPECT_FALSE(in.fail());
    in.getline(buf, sizeof buf);
    EXPECT_TRUE(in.fail());
}

TEST(FileStream, PositionsAreFileOffsets) {
    TempDir dir;
    WriteFile(dir.file("in"), "one\r\ntwo\r\nthree\r\n");
    InFileStream in(dir.file("in").c_str(), FileMode::text);
    char buf[16];
    in.getline(buf, sizeof buf);
    EXPECT_EQ(in.tell(), 5);
    std::int64_t afterOne = in.tell();
    in.getline(buf, sizeof buf);
    in.getline(buf, sizeof buf);
    in.getline(buf, sizeof buf); // fails at the end
    EXPECT_TRUE(in.eof());
    in.clear();
    ASSERT_TRUE(in.seek(afterOne));
    in.getline(buf, sizeof buf);
    EXPECT_STREQ(buf, "two");
}

TEST(FileStream, OpenRules) {
    TempDir dir;
    InFileStream in;
    EXPECT_FALSE(in.open(dir.file("missing").c_str(), FileMode::text));
    EXPECT_TRUE(in.fail());
    EXPECT_FALSE(FileExists(dir.file("missing"))); // reading never creates
    EXPECT_FALSE(in.open(dir.path().c_str(), FileMode::binary)) << "a directory is no file";
    InFileStream never;
    EXPECT_FALSE(never.close());
    EXPECT_TRUE(never.fail());

    WriteFile(dir.file("f"), "12345");
    ASSERT_TRUE(in.open(dir.file("f").c_str(), FileMode::binary));
    std::uint64_t size = 0;
    ASSERT_TRUE(in.fileSize(size));
    EXPECT_EQ(size, 5u);
    char buf[8];
    EXPECT_EQ(in.read(buf, 8), 5u);
    EXPECT_TRUE(in.eof() && in.fail());
    EXPECT_TRUE(in.close());
    EXPECT_TRUE(in.good());
}

// createNew never takes a name that is in use; existing never creates and never empties by itself;
// identities name one file however its path is spelled.
TEST(FileStream, ExclusiveCreateExistingOpenAndIdentity) {
    TempDir dir;
    const std::string f = dir.file("f");
    OutFileStream out;
    ASSERT_FALSE(out.open(f.c_str(), FileMode::binary, OutFileStream::existing));
    EXPECT_EQ(out.lastError(), ENOENT);
    ASSERT_TRUE(out.open(f.c_str(), FileMode::binary, OutFileStream::createNew));
    out.write("12345");
    ASSERT_TRUE(out.close());
    EXPECT_FALSE(out.open(f.c_str(), FileMode::binary, OutFileStream::createNew));
    EXPECT_EQ(out.lastError(), EEXIST);
    EXPECT_FALSE(out.open(dir.path().c_str(), FileMode::binary, OutFileStream::createNew));
    EXPECT_EQ(out.lastError(), EEXIST);
    EXPECT_EQ(ReadFile(f), "12345");

    ASSERT_TRUE(out.open(f.c_str(), FileMode::binary, OutFileStream::existing));
    EXPECT_EQ(ReadFile(f), "12345");
    FileId opened, byPath, otherSpelling, dirId;
    ASSERT_TRUE(out.fileId(opened));
    ASSERT_TRUE(FileIdOf(f.c_str(), byPath));
    ::mkdir(dir.file("sub").c_str(), 0700);
    ASSERT_TRUE(FileIdOf((dir.path() + "/./sub/..//f").c_str(), otherSpelling));
    ASSERT_TRUE(FileIdOf(dir.path().c_str(), dirId));
    EXPECT_EQ(opened, byPath);
    EXPECT_EQ(opened, otherSpelling);
    EXPECT_NE(opened, dirId);
    ASSERT_TRUE(out.truncate());
    out.write("ab");
    ASSERT_TRUE(out.close());
    EXPECT_EQ(ReadFile(f), "ab");
    EXPECT_FALSE(out.open((dir.path() + "/" + std::string(300, 'n')).c_str(), FileMode::binary,
                          OutFileStream::createNew));
    EXPECT_EQ(out.lastError(), ENAMETOOLONG);
    EXPECT_EQ(SystemErrorText(ENOENT), IString("No such file or directory"));
    ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0600), 0);
    EXPECT_FALSE(out.open(dir.file("pipe").c_str(), FileMode::binary, OutFileStream::existing))
        << "no reader";
    EXPECT_EQ(out.lastError(), ENXIO);
}

// A named pipe without a writer, or a device, is a failed open at once, never a wait; an output
// that is one is left as it is.
TEST(FileStream, OnlyRegularFilesOpen) {
    TempDir dir;
    const std::string pipe = dir.file("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const std::string& path : {pipe, std::string("/dev/null")}) {
        InFileStream in;
        EXPECT_FALSE(in.open(path.c_str(), FileMode::text)) << path;
        EXPECT_TRUE(in.fail()) << path;
        OutFileStream out;
        EXPECT_FALSE(out.open(path.c_str(), FileMode::binary)) << path;
        EXPECT_TRUE(out.fail()) << path;
    }
    struct stat status {};
    EXPECT_TRUE(::stat(pipe.c_str(), &status) == 0 && S_ISFIFO(status.st_mode));
    // Sizes without an open: a regular file's (through a link too), nothing else's.
    WriteFile(dir.file("sized"), std::string(1234, 'x'));
    ASSERT_EQ(::symlink(dir.file("sized").c_str(), dir.file("link").c_str()), 0);
    std::uint64_t size = 0;
    EXPECT_TRUE(FileSizeOf(dir.file("sized").c_str(), size) && size == 1234u);
    size = 0;
    EXPECT_TRUE(FileSizeOf(dir.file("link").c_str(), size) && size == 1234u);
    for (const std::string& path : {pipe, std::string("/dev/null"), dir.file("missing"), dir.path()})
        EXPECT_FALSE(FileSizeOf(path.c_str(), size)) << path;
    // A regular file is still replaced, or appended to.
    WriteFile(dir.file("f"), "old contents");
    OutFileStream out;
    ASSERT_TRUE(out.open(dir.file("f").c_str(), FileMode::binary));
    out.write("new", 3);
    ASSERT_TRUE(out.close());
    ASSERT_TRUE(out.open(dir.file("f").c_str(), FileMode::binary, OutFileStream::append));
    out.write("er", 2);
    ASSERT_TRUE(out.close());
    EXPECT_EQ(ReadFile(dir.file("f")), "newer");
}

TEST(FileStream, BinaryRoundTripOfLargeData) {
    TempDir dir;
    std::string data(3 * 1024 * 1024 + 17, '\0');
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>((i * 7919) >> 3);
    OutFileStream out;
    ASSERT_TRUE(out.open(dir.file("big").c_str(), FileMode::binary));
    for (std::size_t at = 0; at < data.size(); at += 45)
        out.write(data.data() + at, std::min<std::size_t>(45, data.size() - at));
    ASSERT_TRUE(out.close());
    InFileStream in(dir.file("big").c_str(), FileMode::binary);
    std::string back(data.size(), '\0');
    EXPECT_EQ(in.read(back.data(), back.size()), data.size());
    EXPECT_EQ(back, data);
}

// A file size limit stands in for a full disk: the write that fails sets bad at once, with the
// reason; a failure still buffered shows at the close.
TEST(FileStream, FullDiskIsReportedWithItsReason) {
    TempDir dir;
    auto limit = std::make_unique<ScopedFileSizeLimit>(100 * 1024);
    const std::string block(1 << 20, 'x');
    OutFileStream big;
    ASSERT_TRUE(big.open(dir.file("big").c_str(), FileMode::binary));
    big.write(block.data(), block.size());
    const bool badAtOnce = big.bad();
    const int reason = big.lastError();
    OutFileStream small1;
    ASSERT_TRUE(small1.open(dir.file("small").c_str(), FileMode::binary));
    small1.write(block.data(), 200 * 1024);
    const bool goodWhileBuffered = small1.good();
    const bool closed = small1.close();
    limit.reset();
    EXPECT_TRUE(badAtOnce);
    EXPECT_EQ(reason, EFBIG);
    EXPECT_FALSE(big.close());
    EXPECT_TRUE(goodWhileBuffered);
    EXPECT_FALSE(closed);
    EXPECT_TRUE(small1.fail());
    EXPECT_EQ(small1.lastError(), EFBIG);
}

// A stream's buffer is sized to its file (a small file costs a page, not the largest buffer), grows
// with what is written or with a file that grows while it is read, and is given back at the close.
TEST(FileStream, BuffersFitTheFileAndAreGivenBackAtTheClose) {
    TempDir dir;
    const std::size_t largest = InFileStream::bufferCapacity();
    std::string lines;
    for (int i = 0; lines.size() < 3 * largest; ++i)
        lines += "line " + std::to_string(i) + "\n";
    WriteFile(dir.file("small"), lines.substr(0, 1000));
    WriteFile(dir.file("big"), lines);

    InFileStream small(dir.file("small").c_str(), FileMode::binary);
    EXPECT_GT(small.bufferSize(), 1000u);
    EXPECT_LE(small.bufferSize(), 4096u);
    std::string back(1000, '\0');
    EXPECT_EQ(small.read(back.data(), back.size()), 1000u);
    EXPECT_TRUE(small.close());
    EXPECT_EQ(small.bufferSize(), 0u);
    InFileStream big(dir.file("big").c_str(), FileMode::binary);
    EXPECT_EQ(big.bufferSize(), largest);

    // A file that grows after it was opened is read whole all the same.
    WriteFile(dir.file("growing"), "line 0\n");
    InFileStream growing(dir.file("growing").c_str(), FileMode::text);
    EXPECT_LE(growing.bufferSize(), 4096u);
    WriteFile(dir.file("growing"), lines);
    std::vector<char> line(64);
    std::size_t count = 0;
    while (growing.getline(line.data(), line.size()), !growing.fail())
        ++count;
    EXPECT_EQ(count, static_cast<std::size_t>(std::count(lines.begin(), lines.end(), '\n')));
    EXPECT_LE(growing.bufferSize(), largest);

    OutFileStream out;
    ASSERT_TRUE(out.open(dir.file("written").c_str(), FileMode::binary));
    EXPECT_LE(out.bufferSize(), 4096u);
    out.write(lines.data(), 1000);
    EXPECT_LE(out.bufferSize(), 4096u) << "a small file's buffer stays small";
    for (std::size_t at = 1000; at < lines.size(); at += 45)
        out.write(lines.data() + at, std::min<std::size_t>(45, lines.size() - at));
    EXPECT_EQ(out.bufferSize(), largest);
    ASSERT_TRUE(out.close());
    EXPECT_EQ(out.bufferSize(), 0u);
    EXPECT_EQ(ReadFile(dir.file("written")), lines);
}
