/*
 * Reads real temporary directories with RDirectory and checks the resulting listing. Directories
 * come first, names are compared without case, and ".." appears except at the root. Names that
 * differ only in case count once. Failures throw an IAccessError that carries message text and one
 * location, and they leave the listing empty. Checks that rely on permissions run in a forked
 * child under an unprivileged user, and each new SetPath replaces the previous listing.
 */
#include "directory.h"
#include "globals.h"
#include "idynamiclinklibrary.h"
#include "iexception.h"
#include "messagetext.h"
#include "tempdir.h"

#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {
class Directory : public ::testing::Test {
protected:
    // The English resource library is loaded once for the whole suite and released after its last
    // test, because the error texts are compared through MessageText.
    static void SetUpTestSuite() { languageResources = new IDynamicLinkLibrary("english"); }
    static void TearDownTestSuite() {
        delete languageResources;
        languageResources = nullptr;
    }
};

// Each entry becomes "d:" or "f:" followed by its name, so that one vector comparison checks both
// kind and order.
std::vector<std::string> Listing(const RDirectory& reader) {
    std::vector<std::string> names;
    for (const RDirEntry& e : reader.Entries())
        names.push_back((e.isDirectory ? "d:" : "f:") + e.name.str());
    return names;
}
} // namespace

TEST_F(Directory, DirectoriesFirstThenCaseBlindNames) {
    TempDir dir;
    for (const char* d : {"data", "Bin", ".hidden dir", "-dash"})
        ::mkdir(dir.file(d).c_str(), 0755);
    for (const char* f : {"c.txt", "B.TXT", "a.txt", ".profile", "name with blanks", "\xe4rger", "_under"})
        WriteFile(dir.file(f), "x");
    // The link to a directory is listed as a directory, while the dangling link is listed as a
    // file. Hidden names are included. "-dash" sorts before ".." because '-' is below '.'.
    // "_under" sorts before "a.txt", which fits lowercase folding, and the name starting with a
    // byte above 127 comes after all ASCII names.
    ASSERT_EQ(::symlink("data", dir.file("link to dir").c_str()), 0);
    ASSERT_EQ(::symlink("nowhere", dir.file("dangling").c_str()), 0);
    RDirectory reader;
    reader.SetPath(dir.path().c_str());
    std::vector<std::string> expected{
        "d:-dash",  "d:..",    "d:.hidden dir", "d:Bin",   "d:data",     "d:link to dir",      "f:.profile",
        "f:_under", "f:a.txt", "f:B.TXT",       "f:c.txt", "f:dangling", "f:name with blanks", "f:\xe4rger",
    };
    EXPECT_EQ(Listing(reader), expected);
    EXPECT_EQ(reader.Path(), IString(dir.path()));
}

TEST_F(Directory, NamesDifferingOnlyInCaseAreOneKey) {
    // The second constructor argument marks a directory. Two file entries that differ only in case
    // are neither less than the other, so they form one key, while a directory orders before a
    // file of the same name.
    RDirEntry upper("README", 0), lower("readme", 0), dirUpper("README", 1);
    EXPECT_FALSE(upper < lower);
    EXPECT_FALSE(lower < upper);
    EXPECT_TRUE(dirUpper < lower);
    TempDir dir;
    WriteFile(dir.file("README"), "1");
    WriteFile(dir.file("readme"), "2");
    RDirectory reader;
    reader.SetPath(dir.path().c_str());
    // Which of the two names survives is not checked; only the count is.
    EXPECT_EQ(reader.Entries().size(), 2u) << "the .. entry and one of the two names";
}

TEST_F(Directory, RootHasNoWayUp) {
    RDirectory reader;
    // The root has no parent entry, but its listing is not empty.
    reader.SetPath("/");
    for (const RDirEntry& e : reader.Entries())
        EXPECT_NE(e.name, IString(".."));
    EXPECT_FALSE(reader.Entries().empty());
}

TEST_F(Directory, ErrorsCarryTheirMessageAndLocation) {
    TempDir dir;
    WriteFile(dir.file("plain"), "x");
    struct Case {
        std::string path;
        unsigned long message;
    } cases[] = {{dir.file("missing"), 5004}, {dir.file("plain"), 5004}, {dir.file("missing/deeper"), 5004}};
    for (const Case& c : cases) {
        RDirectory reader;
        try {
            reader.SetPath(c.path.c_str());
            ADD_FAILURE() << c.path << " was read";
        } catch (const IAccessError& e) {
            EXPECT_EQ(e.text(), MessageText(c.message)) << c.path;
            ASSERT_EQ(e.locationCount(), 1u);
            // The exception carries exactly one location, the reading function, and it is not
            // recoverable; after the failure the reader holds no entries.
            EXPECT_EQ(e.locationAtIndex(0).functionName, IString("RDirectory::ReadDirectory()"));
            EXPECT_FALSE(e.isRecoverable());
        }
        EXPECT_TRUE(reader.Entries().empty());
    }
}

// Permissions do not bind a privileged user, so reads that depend on them run in a child as an
// unprivileged one. The check's exit code comes back; 3 means privileges could not be dropped.
int AsUnprivilegedUser(const std::function<int()>& check) {
    // The child leaves with _exit, so no test framework cleanup or atexit handlers run twice. The
    // group is dropped before the user, because once the user is unprivileged setgid would be
    // refused.
    pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        if (::getuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(3);
        ::_exit(check());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // -1 covers both a failed fork and a child that did not exit normally.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(Directory, NoReadAccessIsMessage5005) {
    TempDir dir;
    // Closed to everyone, its owner included, so that the test holds for any user that runs it.
    ::mkdir(dir.file("closed").c_str(), 0);
    ::chmod(dir.path().c_str(), 0755);
    int result = AsUnprivilegedUser([&] {
        RDirectory reader;
        try {
            reader.SetPath(dir.file("closed").c_str());
        } catch (const IAccessError& e) {
            // 0 means the expected message, 1 another message, and 2 that the read succeeded.
            return e.text() == MessageText(5005) ? 0 : 1;
        }
        return 2;
    });
    if (result == 3)
        GTEST_SKIP() << "cannot drop privileges here";
    EXPECT_EQ(result, 0);
}

// A directory that can be read but not entered: its names are known, what they are is not
// always. What can be listed is listed; a link, which cannot be followed, as a file.
TEST_F(Directory, ADirectoryThatCannotBeEnteredListsItsNames) {
    TempDir dir;
    ::chmod(dir.path().c_str(), 0755);
    ::mkdir(dir.file("readable").c_str(), 0755);
    ::mkdir(dir.file("readable/sub").c_str(), 0755);
    WriteFile(dir.file("readable/file"), "x");
    ASSERT_EQ(::symlink("sub", dir.file("readable/link").c_str()), 0);
    ::chmod(dir.file("readable").c_str(), 0644);
    int result = AsUnprivilegedUser([&] {
        RDirectory reader;
        try {
            reader.SetPath(dir.file("readable").c_str());
        } catch (const IAccessError&) {
            return 1;
        }
        return Listing(reader) == std::vector<std::string>{"d:..", "d:sub", "f:file", "f:link"} ? 0 : 2;
    });
    ::chmod(dir.file("readable").c_str(), 0755);
    if (result == 3)
        GTEST_SKIP() << "cannot drop privileges here";
    EXPECT_EQ(result, 0) << "1: the read failed, 2: another listing";
}

TEST_F(Directory, EachReadReplacesTheLast) {
    TempDir a, b;
    WriteFile(a.file("only-in-a"), "x");
    RDirectory reader;
    reader.SetPath(a.path().c_str());
    // The second path is empty, so only ".." remains and nothing from the first read is left.
    reader.SetPath(b.path().c_str());
    EXPECT_EQ(Listing(reader), std::vector<std::string>{"d:.."});
}
