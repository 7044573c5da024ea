#include "idynamiclinklibrary.h"
#include "iexception.h"
#include "tempdir.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

TEST(IDynamicLinkLibrary, LoadsBuiltLibrariesAndTheirTexts) {
    IDynamicLinkLibrary english("english");
    EXPECT_FALSE(english.loadString(1).isEmpty());
    EXPECT_EQ(english.findString(999999), nullptr);
    EXPECT_THROW(english.loadString(999999), IAccessError);
    IDynamicLinkLibrary module("ostrelrc");
    EXPECT_EQ(module.loadString(40001), IString("OK"));
}

TEST(IDynamicLinkLibrary, RefusesNamesThatAreNotPlainNames) {
    for (const char* name : {"klingon", "", "../english", "/tmp/english", ".", ".."})
        EXPECT_THROW(IDynamicLinkLibrary{name}, IAccessError) << name;
}

TEST(IDynamicLinkLibrary, NeverLoadsFromTheCurrentDirectory) {
    TempDir dir;
    // A real library, which would be taken if the current directory were searched.
    std::filesystem::copy_file(BuiltLibrary("german"), dir.file("planted.dll"));
    {
        ScopedEnv libpath("LIBPATH", dir.path());
        EXPECT_EQ(IDynamicLinkLibrary("planted").loadString(40007), IString("Nein"))
            << "it loads where searched";
    }
    ScopedCwd cwd(dir.path());
    for (const char* entries : {".", "", "./", ".:", ":."}) {
        ScopedEnv libpath("LIBPATH", entries);
        EXPECT_THROW(IDynamicLinkLibrary{"planted"}, IAccessError) << "LIBPATH=" << entries;
        for (const IString& entry : IDynamicLinkLibrary::searchPath())
            EXPECT_EQ(entry[1], '/') << entry;
    }
}

TEST(IDynamicLinkLibrary, LibpathComesFirstAndAFileThatIsNoLibraryIsAnError) {
    TempDir dir;
    WriteFile(dir.file("english.dll"), "garbage");
    ScopedEnv libpath("LIBPATH", dir.path());
    EXPECT_EQ(IDynamicLinkLibrary::searchPath().front(), IString(dir.path()));
    // The broken file in LIBPATH is skipped with its error; the built one is found after it.
    IDynamicLinkLibrary english("english");
    EXPECT_NE(english.fileName(), IString(dir.file("english.dll")));
}

namespace {
// A copy of a built library, damaged by the given change.
std::string Damaged(const std::string& whole, const std::function<void(std::string&)>& damage) {
    std::string bytes = ReadFile(whole);
    damage(bytes);
    return bytes;
}

template <class T> void Patch(std::string& bytes, std::size_t offset, T value) {
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}
} // namespace

// A library cut short (an interrupted copy, a full disk) or otherwise not whole is skipped like a
// file of random bytes, with its reason, and the search goes on to the next directory; loading it
// would map pages past the file's end and kill the process.
TEST(IDynamicLinkLibrary, ALibraryThatIsNotWholeIsSkipped) {
    const std::string whole = BuiltLibrary("german");
    const std::size_t size = ReadFile(whole).size();
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
    } cases[] = {
        {"cut to a third", [&](std::string& b) { b.resize(size / 3); }},
        {"cut to two thirds", [&](std::string& b) { b.resize(size * 2 / 3); }},
        {"last byte missing", [&](std::string& b) { b.resize(size - 1); }},
        {"header and program headers only", [](std::string& b) { b.resize(64 + 9 * 56); }},
        {"half a header", [](std::string& b) { b.resize(32); }},
        {"empty", [](std::string& b) { b.clear(); }},
        {"program headers placed past the end",
         [](std::string& b) { Patch<std::uint64_t>(b, 0x20, 1u << 30); }},
        // Without section headers (a library may have none) only the segments tell.
        {"cut to a third, no section headers",
         [&](std::string& b) {
             Patch<std::uint64_t>(b, 0x28, 0);
             Patch<std::uint16_t>(b, 0x3c, 0);
             b.resize(size / 3);
         }},
        {"section headers placed past the end",
         [](std::string& b) { Patch<std::uint64_t>(b, 0x28, 1u << 30); }},
        {"a 32-bit class", [](std::string& b) { b[4] = 1; }},
    };
    for (const Case& c : cases) {
        TempDir dir;
        WriteFile(dir.file("german.dll"), Damaged(whole, c.damage));
        IDynamicLinkLibrary::setSearchPathForTests(std::vector<IString>{dir.path()});
        try {
            IDynamicLinkLibrary german("german");
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const IAccessError& error) {
            EXPECT_NE(error.text().str().find(dir.file("german.dll")), std::string::npos)
                << c.what << ": " << error.text();
        }
        // The whole library in a later directory is found.
        IDynamicLinkLibrary::setSearchPathForTests(
            std::vector<IString>{dir.path(), std::filesystem::path(whole).parent_path().string()});
        IDynamicLinkLibrary german("german");
        EXPECT_EQ(german.fileName(), IString(whole)) << c.what;
        EXPECT_EQ(german.loadString(40007), IString("Nein")) << c.what;
        IDynamicLinkLibrary::setSearchPathForTests(std::nullopt);
    }
}

// An install into another prefix, or moved as a whole, finds its libraries from the program's
// own place: the library directory beside the program's, after the program's own directory and
// before the configured one.
TEST(IDynamicLinkLibrary, LooksInTheLibraryDirectoryOfAnInstallBesideTheProgram) {
    ScopedEnv libpath("LIBPATH", std::nullopt);
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    const std::vector<IString> dirs = IDynamicLinkLibrary::searchPath();
    ASSERT_EQ(dirs.size(), 3u);
    EXPECT_EQ(dirs[0], IString(program.string()));
    EXPECT_EQ(dirs[1], IString((program.parent_path() / "lib" / "ostrel").string()));
    EXPECT_TRUE(dirs[2].str().ends_with("/lib/ostrel")) << dirs[2];
}
