#include "idynamiclinklibrary.h"
#include "iexception.h"
#include "tempdir.h"

#include <filesystem>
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
