#include "iexception.h"
#include "iprofile.h"
#include "tempdir.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

TEST(IProfile, ValuesRoundTripByteForByte) {
    TempDir dir;
    const std::string file = dir.file("p.ini");
    const IString values[] = {
        "", " leading and trailing ", "a=b=c", "line\nfeed\r\n", "back\\slash\\", "[section]",
        IString(std::string("nul\0byte", 8)), "\xff\xfe not utf-8 \xc3", "#comment", "tab\there",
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

TEST(IProfile, CreatesAMissingFileAndReportsAnUnusableOne) {
    TempDir dir;
    { IProfile created(dir.file("new.ini").c_str()); }
    EXPECT_TRUE(FileExists(dir.file("new.ini")));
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
void InterruptBeforeRename(const IString&) { throw InterruptedSave{}; }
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
    } cases[] = {
        {"CR LF line ends", "[App]\r\nk=v 1\r\nempty=\r\n"},
        {"byte-order mark", "\xEF\xBB\xBF[App]\nk=v 1\nempty=\n"},
        {"blanks around =", "[App]\nk = v 1\n\tempty\t=\n"},
        {"all of them", "\xEF\xBB\xBF[App]\r\n  k  =  v 1\r\nempty =\r\n"},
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
        EXPECT_EQ(ReadFile(dir.file("p.ini")), "[App]\nk=v 1\nempty=\n")
            << c.what << ": written in our layout";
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
