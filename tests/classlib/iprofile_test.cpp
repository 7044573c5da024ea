#include "iexception.h"
#include "iprofile.h"
#include "tempdir.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

TEST(IProfile, ValuesRoundTripByteForByte) {
    TempDir dir;
    const std::string file = dir.file("p.ini");
    const IString values[] = {
        "",
        " leading and trailing ",
        "a=b=c",
        "line\nfeed\r\n",
        "back\\slash\\",
        "[section]",
        IString(std::string("nul\0byte", 8)),
        "\xff\xfe not utf-8 \xc3",
        "#comment",
        "tab\there",
    };
    {
        IProfile profile(file.c_str());
        profile.setDefaultApplicationName("App");
        profile.beginBatch();
        for (std::size_t i = 0; i < std::size(values); ++i)
            profile.addOrReplaceElementWithKey(IString("key ") + IString(static_cast<int>(i)), values[i]);
        profile.addOrReplaceElementWithKey("odd=key[]", "v");
        profile.endBatch();
    }
    IProfile reread(file.c_str());
    reread.setDefaultApplicationName("App");
    for (std::size_t i = 0; i < std::size(values); ++i)
        EXPECT_EQ(reread.elementWithKey(IString("key ") + IString(static_cast<int>(i))), values[i]) << i;
    EXPECT_EQ(reread.elementWithKey("odd=key[]"), IString("v"));
    EXPECT_TRUE(reread.containsKeyName("key 0")) << "an empty value stays a present key";
}

TEST(IProfile, MissingKeyOrApplicationIsAnAccessError) {
    TempDir dir;
    WriteFile(dir.file("p.ini"), "[Other]\nkey=1\n");
    IProfile profile(dir.file("p.ini").c_str());
    profile.setDefaultApplicationName("App");
    EXPECT_THROW(profile.elementWithKey("key"), IAccessError);
    EXPECT_EQ(profile.elementWithKey("key", "Other"), IString("1"));
}

TEST(IProfile, KeepsForeignLinesAndApplications) {
    TempDir dir;
    const std::string original = "; a comment\n[Other]\nx=1\ngarbage line\n[App]\nk=old\n";
    WriteFile(dir.file("p.ini"), original);
    {
        IProfile profile(dir.file("p.ini").c_str());
        profile.setDefaultApplicationName("App");
        profile.addOrReplaceElementWithKey("k", "new");
        profile.addOrReplaceElementWithKey("added", "");
    }
    EXPECT_EQ(ReadFile(dir.file("p.ini")), "; a comment\n[Other]\nx=1\ngarbage line\n[App]\nk=new\nadded=\n");
}

// A missing file is made at the first write, whole; a profile never written leaves none.
TEST(IProfile, MakesAMissingFileAtTheFirstWriteAndReportsAnUnusableOne) {
    TempDir dir;
    { IProfile unwritten(dir.file("new.ini").c_str()); }
    EXPECT_FALSE(FileExists(dir.file("new.ini")));
    {
        IProfile created(dir.file("new.ini").c_str());
        created.setDefaultApplicationName("App");
        created.addOrReplaceElementWithKey("k", "v");
    }
    EXPECT_EQ(ReadFile(dir.file("new.ini")), "[App]\nk=v\n");
    EXPECT_THROW(IProfile(dir.file("no/such/dir.ini").c_str()), IAccessError);
    ::mkdir(dir.file("adir.ini").c_str(), 0755);
    EXPECT_THROW(IProfile(dir.file("adir.ini").c_str()), IAccessError);
}

TEST(IProfile, ReadOnlyFileIsNeverReplaced) {
    TempDir dir;
    WriteFile(dir.file("p.ini"), "[App]\nk=1\n");
    ::chmod(dir.file("p.ini").c_str(), 0444);
    IProfile profile(dir.file("p.ini").c_str());
    profile.setDefaultApplicationName("App");
    EXPECT_EQ(profile.elementWithKey("k"), IString("1"));
    EXPECT_THROW(profile.addOrReplaceElementWithKey("k", "2"), IAccessError);
    EXPECT_EQ(ReadFile(dir.file("p.ini")), "[App]\nk=1\n");
}

namespace {
struct InterruptedSave {};
void InterruptBeforeRename(const IString&) {
    throw InterruptedSave{};
}
} // namespace

TEST(IProfile, SaveInterruptedBeforeRenameLeavesOldFileWhole) {
    TempDir dir;
    WriteFile(dir.file("p.ini"), "[App]\nk=old\n");
    IProfile profile(dir.file("p.ini").c_str());
    profile.setDefaultApplicationName("App");
    IProfile::beforeRenameHook = InterruptBeforeRename;
    EXPECT_THROW(profile.addOrReplaceElementWithKey("k", "new"), InterruptedSave);
    IProfile::beforeRenameHook = nullptr;
    EXPECT_EQ(ReadFile(dir.file("p.ini")), "[App]\nk=old\n");
}

TEST(IProfile, SymbolicLinkSurvivesASave) {
    TempDir dir;
    WriteFile(dir.file("real.ini"), "[App]\nk=1\n");
    ASSERT_EQ(::symlink(dir.file("real.ini").c_str(), dir.file("link.ini").c_str()), 0);
    {
        IProfile profile(dir.file("link.ini").c_str());
        profile.setDefaultApplicationName("App");
        profile.addOrReplaceElementWithKey("k", "2");
    }
    struct stat st;
    ASSERT_EQ(::lstat(dir.file("link.ini").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(ReadFile(dir.file("real.ini")), "[App]\nk=2\n");
}

namespace {
mode_t ModeOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

// Names in dir other than the ones given (left-over temporary files).
std::vector<std::string> OtherEntries(const std::string& dir, std::initializer_list<std::string> known) {
    std::vector<std::string> others;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::string name = entry.path().filename().string();
        if (std::find(known.begin(), known.end(), name) == known.end())
            others.push_back(name);
    }
    return others;
}

void SaveOneValue(const std::string& file, const char* value) {
    IProfile profile(file.c_str());
    profile.setDefaultApplicationName("App");
    profile.addOrReplaceElementWithKey("k", value);
}
} // namespace

TEST(IProfile, SaveKeepsTheFilesMode) {
    for (mode_t mode : {0600, 0640, 0664, 0604}) {
        TempDir dir;
        WriteFile(dir.file("p.ini"), "[App]\nk=1\n");
        ::chmod(dir.file("p.ini").c_str(), mode);
        SaveOneValue(dir.file("p.ini"), "2");
        EXPECT_EQ(ReadFile(dir.file("p.ini")), "[App]\nk=2\n");
        EXPECT_EQ(ModeOf(dir.file("p.ini")), mode) << std::oct << mode;
        EXPECT_TRUE(OtherEntries(dir.path(), {"p.ini"}).empty());
    }
}

TEST(IProfile, SaveKeepsTheFilesOwnerWhereAllowed) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only a privileged user may give a file to another user";
    TempDir dir;
    WriteFile(dir.file("p.ini"), "[App]\nk=1\n");
    ASSERT_EQ(::chown(dir.file("p.ini").c_str(), 65534, 65534), 0);
    SaveOneValue(dir.file("p.ini"), "2");
    struct stat st {};
    ASSERT_EQ(::stat(dir.file("p.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
    EXPECT_EQ(ReadFile(dir.file("p.ini")), "[App]\nk=2\n");
}

// Where no file can be made beside the profile, the profile itself is written. A name too long
// for a temporary name beside it stops every user; a directory without write permission stops
// an unprivileged one (a privileged user replaces the file as usual).
TEST(IProfile, SavesInPlaceWhenNoFileCanBeMadeBesideIt) {
    struct Case {
        const char* what;
        std::string name;
        bool lockDirectory;
    } cases[] = {
        {"long name", std::string(250, 'n') + ".ini", false},
        {"unwritable directory", "p.ini", true},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string file = dir.file(c.name);
        WriteFile(file, "[App]\nk=a much longer old value than the new one\n");
        ::chmod(file.c_str(), 0640);
        if (c.lockDirectory)
            ::chmod(dir.path().c_str(), 0555);
        SaveOneValue(file, "new");
        ::chmod(dir.path().c_str(), 0755);
        EXPECT_EQ(ReadFile(file), "[App]\nk=new\n") << c.what;
        EXPECT_EQ(ModeOf(file), 0640u) << c.what;
        EXPECT_TRUE(OtherEntries(dir.path(), {c.name}).empty()) << c.what;
    }
}

TEST(IProfile, SaveThatCannotBeWrittenAnywhereIsAnError) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "a privileged user writes the file regardless of its rights";
    TempDir dir;
    const std::string file = dir.file("p.ini");
    WriteFile(file, "[App]\nk=1\n");
    // Writable for the group, not for its owner: not read-only on purpose, yet not ours to write.
    ::chmod(file.c_str(), 0464);
    ::chmod(dir.path().c_str(), 0555);
    IProfile profile(file.c_str());
    profile.setDefaultApplicationName("App");
    try {
        profile.addOrReplaceElementWithKey("k", "2");
        ADD_FAILURE() << "the save was reported as done";
    } catch (const IAccessError& error) {
        EXPECT_EQ(error.errorId(), static_cast<unsigned long>(EACCES));
    }
    ::chmod(dir.path().c_str(), 0755);
    EXPECT_EQ(ReadFile(file), "[App]\nk=1\n");
}

TEST(IProfile, ConcurrentSavesUseTheirOwnTemporaryFiles) {
    TempDir dir;
    const std::string file = dir.file("p.ini");
    WriteFile(file, "[App]\nk=0\n");
    IProfile first(file.c_str());
    IProfile second(file.c_str());
    first.setDefaultApplicationName("App");
    second.setDefaultApplicationName("App");
    // The second save runs while the first one's temporary file waits to be renamed.
    static IProfile* inner;
    static std::string innerTemp, outerTemp;
    inner = &second;
    IProfile::beforeRenameHook = [](const IString& temp) {
        if (!inner) {
            innerTemp = temp.str();
            return;
        }
        outerTemp = temp.str();
        IProfile* profile = std::exchange(inner, nullptr);
        profile->addOrReplaceElementWithKey("k", "second");
    };
    first.addOrReplaceElementWithKey("k", "first");
    IProfile::beforeRenameHook = nullptr;
    EXPECT_NE(innerTemp, outerTemp);
    EXPECT_EQ(ReadFile(file), "[App]\nk=first\n") << "the later rename wins whole";
    EXPECT_TRUE(OtherEntries(dir.path(), {"p.ini"}).empty());
}

TEST(IProfile, ReadsWhatAnEditorLeaves) {
    struct Case {
        const char* what;
        std::string text;
        std::string written; // the changed line in our layout, the others as they were
    } cases[] = {
        {"CR LF line ends", "[App]\r\nk=v 1\r\nempty=\r\n", "[App]\nk=v 1\nempty=\n"},
        {"byte-order mark", "\xEF\xBB\xBF[App]\nk=v 1\nempty=\n", "[App]\nk=v 1\nempty=\n"},
        {"blanks around =", "[App]\nk = v 1\n\tempty\t=\n", "[App]\nk=v 1\n\tempty\t=\n"},
        {"all of them", "\xEF\xBB\xBF[App]\r\n  k  =  v 1\r\nempty =\r\n", "[App]\nk=v 1\nempty =\n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        WriteFile(dir.file("p.ini"), c.text);
        {
            IProfile profile(dir.file("p.ini").c_str());
            profile.setDefaultApplicationName("App");
            EXPECT_EQ(profile.elementWithKey("k"), IString("v 1")) << c.what;
            EXPECT_EQ(profile.elementWithKey("empty"), IString("")) << c.what;
            profile.addOrReplaceElementWithKey("k", "v 1");
        }
        EXPECT_EQ(ReadFile(dir.file("p.ini")), c.written) << c.what;
    }
}

TEST(IProfile, NamesAndValuesWithBlanksAtTheirEndsRoundTrip) {
    TempDir dir;
    SaveOneValue(dir.file("p.ini"), " both ends ");
    {
        IProfile profile(dir.file("p.ini").c_str());
        profile.setDefaultApplicationName("App");
        profile.addOrReplaceElementWithKey(" spaced key ", "\t");
    }
    IProfile reread(dir.file("p.ini").c_str());
    reread.setDefaultApplicationName("App");
    EXPECT_EQ(reread.elementWithKey("k"), IString(" both ends "));
    EXPECT_EQ(reread.elementWithKey(" spaced key "), IString("\t"));
}

// Only a regular file is read: a named pipe would block the start with no window, and a device
// such as /dev/zero would fill the memory.
TEST(IProfile, ReadsOnlyARegularFile) {
    TempDir dir;
    ASSERT_EQ(::mkfifo(dir.file("pipe.ini").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("/dev/zero", dir.file("zero.ini").c_str()), 0);
    ASSERT_EQ(::symlink(dir.file("pipe.ini").c_str(), dir.file("linked pipe.ini").c_str()), 0);
    ASSERT_EQ(::mkdir(dir.file("directory.ini").c_str(), 0755), 0);
    for (const char* name : {"pipe.ini", "zero.ini", "linked pipe.ini", "directory.ini"}) {
        try {
            IProfile profile(dir.file(name).c_str());
            ADD_FAILURE() << name << ": read";
        } catch (const IAccessError& error) {
            EXPECT_NE(error.text().str().find("not a regular file"), std::string::npos)
                << name << ": " << error.text();
        }
    }
    // A pipe that takes the profile's place while it is open is not written through either.
    WriteFile(dir.file("p.ini"), "[App]\nk=1\n");
    IProfile profile(dir.file("p.ini").c_str());
    profile.setDefaultApplicationName("App");
    ASSERT_EQ(::unlink(dir.file("p.ini").c_str()), 0);
    ASSERT_EQ(::mkfifo(dir.file("p.ini").c_str(), 0600), 0);
    EXPECT_THROW(profile.addOrReplaceElementWithKey("k", "2"), IAccessError);
    struct stat st {};
    ASSERT_EQ(::lstat(dir.file("p.ini").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// A save puts its changes into the file as it is at that moment: sections, keys and values that
// others wrote since it was read stay as they were written, byte for byte; a key of ours that
// someone else changed meanwhile takes our value; a file removed meanwhile is made again.
TEST(IProfile, SaveKeepsWhatOthersWroteMeanwhile) {
    TempDir dir;
    const std::string file = dir.file("p.ini");
    WriteFile(file, "[App]\nk=1\nj=1\n");
    IProfile profile(file.c_str());
    profile.setDefaultApplicationName("App");
    // Another program, or the user in an editor, while this one runs.
    WriteFile(file, "[App]\nk=7\nj=5\nby hand = yes \n[Other]\npath=C:\\dir\\x41 \n\tindented\t=\t\\\n");
    profile.addOrReplaceElementWithKey("k", "2");
    EXPECT_EQ(ReadFile(file),
              "[App]\nk=2\nj=5\nby hand = yes \n[Other]\npath=C:\\dir\\x41 \n\tindented\t=\t\\\n");
    EXPECT_EQ(profile.elementWithKey("j"), IString("5")) << "what the file holds now";

    WriteFile(file, "[Other]\nx=1\n");
    profile.beginBatch();
    profile.addOrReplaceElementWithKey("k", "3");
    profile.addOrReplaceElementWithKey("new", "");
    profile.endBatch();
    EXPECT_EQ(ReadFile(file), "[Other]\nx=1\n[App]\nk=3\nnew=\n") << "our section was gone";

    ASSERT_EQ(::unlink(file.c_str()), 0);
    profile.addOrReplaceElementWithKey("k", "4");
    EXPECT_EQ(ReadFile(file), "[Other]\nx=1\n[App]\nk=4\nnew=\n");
}

// Blanks and tabs after a value or a section header, which an editor leaves, are not part of
// the value or the name; one that a backslash protects is.
TEST(IProfile, BlanksAnEditorLeavesAtTheEndOfALineAreDropped) {
    struct Case {
        const char* what;
        std::string line;
        std::string value;
    } cases[] = {
        {"a blank", "k=english ", "english"},
        {"blanks and tabs", "k=english \t \t", "english"},
        {"only blanks", "k=   ", ""},
        {"a blank inside", "k=two words  ", "two words"},
        {"an escaped blank", "k=english\\ ", "english "},
        {"an escaped blank, then one more", "k=english\\  ", "english "},
        {"an escaped backslash, then a blank", "k=english\\\\ ", "english\\"},
        {"a blank written as we write it", "k=english\\x20 ", "english "},
        {"after the key", "k \t=english", "english"},
    };
    for (const Case& c : cases) {
        for (const char* header : {"[App]", "[App] ", "[App]\t \t"}) {
            TempDir dir;
            WriteFile(dir.file("p.ini"), std::string(header) + "\n" + c.line + "\n");
            IProfile profile(dir.file("p.ini").c_str());
            profile.setDefaultApplicationName("App");
            ASSERT_TRUE(profile.containsKeyName("k")) << c.what << ", header '" << header << "'";
            EXPECT_EQ(profile.elementWithKey("k"), IString(c.value))
                << c.what << ", header '" << header << "'";
        }
    }
}

// A symbolic link to a file not made yet has the file made where it points, and stays a link;
// a link that points into a directory that does not exist says so.
TEST(IProfile, ADanglingLinkHasItsFileMadeWhereItPoints) {
    TempDir dir, elsewhere;
    struct Case {
        const char* what;
        std::string link;
        std::string pointsTo;
        std::string made;
    } cases[] = {
        {"relative", dir.file("relative.ini"), "target.ini", dir.file("target.ini")},
        {"absolute", dir.file("absolute.ini"), elsewhere.file("real.ini"), elsewhere.file("real.ini")},
        {"through another link", dir.file("first.ini"), "absolute.ini", elsewhere.file("real.ini")},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(c.made);
        ASSERT_EQ(::symlink(c.pointsTo.c_str(), c.link.c_str()), 0) << c.what;
        {
            IProfile profile(c.link.c_str());
            profile.setDefaultApplicationName("App");
            profile.addOrReplaceElementWithKey("k", c.what);
        }
        EXPECT_EQ(ReadFile(c.made), std::string("[App]\nk=") + c.what + "\n") << c.what;
        struct stat st {};
        ASSERT_EQ(::lstat(c.link.c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode)) << c.what;
    }
    ASSERT_EQ(::symlink(elsewhere.file("gone/p.ini").c_str(), dir.file("nowhere.ini").c_str()), 0);
    try {
        IProfile profile(dir.file("nowhere.ini").c_str());
        ADD_FAILURE() << "opened";
    } catch (const IAccessError& error) {
        EXPECT_EQ(error.text(), IString("Cannot create profile ") + elsewhere.file("gone/p.ini") +
                                    ": No such file or directory");
    }
}

// A new file that cannot be written whole is not made at all (an empty one would be taken for
// a damaged profile at every later start), and nothing else is left beside it.
TEST(IProfile, ANewFileIsMadeWholeOrNotAtAll) {
    TempDir dir;
    IProfile profile(dir.file("p.ini").c_str());
    profile.setDefaultApplicationName("App");
    {
        ScopedFileSizeLimit full(8);
        try {
            profile.addOrReplaceElementWithKey("k", "a value longer than the space left");
            ADD_FAILURE() << "written";
        } catch (const IAccessError& error) {
            EXPECT_EQ(error.errorId(), static_cast<unsigned long>(EFBIG));
            EXPECT_EQ(error.text(),
                      IString("Cannot write profile ") + dir.file("p.ini") + ": File too large");
        }
    }
    EXPECT_TRUE(OtherEntries(dir.path(), {}).empty());
    profile.addOrReplaceElementWithKey("k", "now");
    EXPECT_EQ(ReadFile(dir.file("p.ini")), "[App]\nk=now\n");
}

// A save killed after its temporary file got its name and before the rename leaves that file;
// the next profile opened there removes it. Files of a save that may still be going on (its
// process runs) and files of other names stay.
TEST(IProfile, WhatAKilledSaveLeftIsRemovedByALaterRun) {
    TempDir dir;
    const std::string file = dir.file("p.ini");
    WriteFile(file, "[App]\nk=old\n");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        IProfile::beforeRenameHook = [](const IString&) { ::raise(SIGKILL); };
        IProfile profile(file.c_str());
        profile.setDefaultApplicationName("App");
        profile.addOrReplaceElementWithKey("k", IString(std::string(100000, 'x')));
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    const std::vector<std::string> left = OtherEntries(dir.path(), {"p.ini"});
    ASSERT_EQ(left.size(), 1u) << "the killed save's file";
    EXPECT_TRUE(left[0].starts_with("p.ini." + std::to_string(child) + "-") && left[0].ends_with(".tmp"))
        << left[0];

    const std::string running = "p.ini." + std::to_string(::getpid()) + "-7.tmp";
    for (const std::string& name : {running, std::string("p.ini.backup.tmp"), std::string("q.ini.1-0.tmp")})
        WriteFile(dir.file(name), "kept");
    {
        IProfile later(file.c_str());
        later.setDefaultApplicationName("App");
        EXPECT_EQ(later.elementWithKey("k"), IString("old"));
    }
    std::vector<std::string> kept = OtherEntries(dir.path(), {"p.ini"});
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{running, "p.ini.backup.tmp", "q.ini.1-0.tmp"}));
    EXPECT_EQ(ReadFile(file), "[App]\nk=old\n");
}
