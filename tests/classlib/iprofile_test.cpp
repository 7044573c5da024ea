#include "iexception.h"
#include "iprofile.h"
#include "tempdir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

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
