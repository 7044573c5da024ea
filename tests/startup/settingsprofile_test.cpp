/*
 * Checks how the settings profile creates, loads and saves its INI file. A new file holds every
 * default as soon as the object is made, and odd stored values load as the getters report them and
 * are saved back in that form. A file lacking any known key, or holding another application's
 * section or garbage, throws IAccessError and is left byte for byte as it was. Setters change
 * memory only; the save happens when the object is destroyed and keeps what others wrote
 * meanwhile. The helpers build files from key maps and read them back through a separate IProfile,
 * so each check sees the disk and not the object's memory.
 */
#include "idynamiclinklibrary.h"
#include "iexception.h"
#include "settingsprofile.h"
#include "tempdir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>

namespace {
// Every key the profile keeps; KeysInFile reads only these, and the missing-key test drops each
// one in turn.
const char* const allKeys[] = {
    "default left dir",
    "default right dir",
    "confirm Exit",
    "confirm file delete",
    "uudecode confirm file-order",
    "uudecode overwrite Files",
    "uudecode delete source",
    "output file-name",
    "uuencode overwrite files",
    "enable multi-part output",
    "max part-size",
    "language",
};

// The values a new file must hold; most other tests build their files from this map.
std::map<std::string, std::string> Defaults() {
    return {{"default left dir", ""},
            {"default right dir", ""},
            {"confirm Exit", "1"},
            {"confirm file delete", "1"},
            {"uudecode confirm file-order", "1"},
            {"uudecode overwrite Files", "0"},
            {"uudecode delete source", "0"},
            {"output file-name", "1"},
            {"uuencode overwrite files", "0"},
            {"enable multi-part output", "1"},
            {"max part-size", "32"},
            {"language", "english"}};
}

// A settings file holding the given keys (escaped as the profile writes them).
std::string SettingsText(const std::map<std::string, std::string>& keys) {
    // The section name starts at offset 1 and is six bytes long; the other-application case
    // replaces exactly that span.
    std::string text = "[Ostrel]\n";
    // Keys are written in map order, sorted by name, not in the order of allKeys.
    for (const auto& [key, value] : keys)
        text += key + "=" + value + "\n";
    return text;
}

// Absent keys are left out of the map, so a comparison with Defaults also catches a key that was
// never written.
std::map<std::string, std::string> KeysInFile(const std::string& file) {
    IProfile profile(file.c_str());
    profile.setDefaultApplicationName("Ostrel");
    std::map<std::string, std::string> keys;
    for (const char* key : allKeys)
        if (profile.containsKeyName(key))
            keys[key] = profile.elementWithKey(key).str();
    return keys;
}
} // namespace

TEST(SettingsProfile, NewFileHoldsEveryDefaultAtOnce) {
    TempDir dir;
    SettingsProfile settings(dir.file("ostrel.ini").c_str(), 1);
    EXPECT_EQ(KeysInFile(dir.file("ostrel.ini")), Defaults()); // before the object is gone
    EXPECT_EQ(settings.ConfirmExit(), 1u);
    EXPECT_EQ(settings.MaxPartSize(), 32u);
    EXPECT_EQ(settings.Language(), IString("english"));
    std::set<IString> both{"english", "german"};
    EXPECT_EQ(settings.AvailableLanguages(), both);
}

// Each case stores one key in an otherwise default file, then checks the getter's value and, after
// the save at destruction, the text written back. For example "2x" loads as 2 and " 64kb" as 64,
// while "-1" for max part-size loads as 4294967295.
TEST(SettingsProfile, LoadRules) {
    struct Case {
        const char* key;
        const char* stored;
        unsigned long loaded;
        const char* savedAs;
    } cases[] = {
        {"confirm Exit", "7", 1, "1"},
        {"confirm Exit", "-1", 1, "1"},
        {"confirm Exit", "", 0, "0"},
        {"confirm Exit", "never", 0, "0"},
        {"confirm Exit", "2x", 2, "2"},
        {"output file-name", "2", 0, "0"},
        {"output file-name", "1 ", 1, "1"},
        {"max part-size", "-1", 4294967295u, "4294967295"},
        {"max part-size", "4294967295", 2147483647u, "2147483647"},
        {"max part-size", " 64kb", 64, "64"},
        {"confirm file delete", "5", 5, "5"},
        {"uudecode delete source", "-3", static_cast<unsigned long>(-3), "-3"},
    };
    for (const Case& c : cases) {
        // A fresh directory per case, so no case reads a file left by another.
        TempDir dir;
        auto keys = Defaults();
        keys[c.key] = c.stored;
        WriteFile(dir.file("ostrel.ini"), SettingsText(keys));
        {
            SettingsProfile settings(dir.file("ostrel.ini").c_str(), 0);
            // The getter is picked by key name; every key not named here falls through to the
            // delete-source getter.
            unsigned long loaded = std::string(c.key) == "confirm Exit"       ? settings.ConfirmExit()
                                   : std::string(c.key) == "output file-name" ? settings.AutoOutputFileName()
                                   : std::string(c.key) == "max part-size"    ? settings.MaxPartSize()
                                   : std::string(c.key) == "confirm file delete"
                                       ? static_cast<unsigned long>(settings.ConfirmFileDelete())
                                       : static_cast<unsigned long>(settings.DeleteDecodeSource());
            EXPECT_EQ(loaded, c.loaded) << c.key << "=" << c.stored;
        }
        EXPECT_EQ(KeysInFile(dir.file("ostrel.ini"))[c.key], c.savedAs) << c.key << "=" << c.stored;
    }
}

TEST(SettingsProfile, TextValuesKeepEveryByte) {
    TempDir dir;
    // Leading and trailing spaces, '=', a backslash, a line feed and a byte never valid in UTF-8:
    // each must come back unchanged after the save and a new load.
    const IString odd = IString(" /dir with = and \\ and\nline feed \xff ");
    {
        SettingsProfile settings(dir.file("ostrel.ini").c_str(), 1);
        settings.SetDefaultLeftDir(odd);
        // An empty directory must also be saved and read back as empty.
        settings.SetDefaultRightDir("");
    }
    SettingsProfile again(dir.file("ostrel.ini").c_str(), 0);
    EXPECT_EQ(again.DefaultLeftDir(), odd);
    EXPECT_EQ(again.DefaultRightDir(), IString(""));
}

TEST(SettingsProfile, EveryMissingKeyFailsTheLoadAndLeavesTheFileAlone) {
    // One key is removed per run; the load must throw and the file must not be rewritten.
    for (const char* missing : allKeys) {
        TempDir dir;
        auto keys = Defaults();
        keys.erase(missing);
        const std::string text = SettingsText(keys);
        WriteFile(dir.file("ostrel.ini"), text);
        EXPECT_THROW(SettingsProfile(dir.file("ostrel.ini").c_str(), 0), IAccessError) << missing;
        EXPECT_EQ(ReadFile(dir.file("ostrel.ini")), text) << missing;
    }
}

TEST(SettingsProfile, GarbageOrOtherApplicationFailsTheLoad) {
    TempDir dir;
    // The explicit length keeps the NUL bytes, which would end a plain C string.
    const std::string garbage("\x7f"
                              "ELF\0\0\x01garbage\n=\n[\n",
                              18);
    WriteFile(dir.file("ostrel.ini"), garbage);
    EXPECT_THROW(SettingsProfile(dir.file("ostrel.ini").c_str(), 0), IAccessError);
    EXPECT_EQ(ReadFile(dir.file("ostrel.ini")), garbage);

    std::string other = SettingsText(Defaults());
    // Turns the section header into "[Other.]", so the file holds every key, but not in the
    // program's section.
    other.replace(1, 6, "Other.");
    WriteFile(dir.file("ostrel.ini"), other);
    EXPECT_THROW(SettingsProfile(dir.file("ostrel.ini").c_str(), 0), IAccessError);
}

TEST(SettingsProfile, SettersChangeMemoryOnlyUntilTheEnd) {
    TempDir dir;
    const std::string file = dir.file("ostrel.ini");
    // Made with new so the test decides when the destructor runs and saves; until then the file
    // must stay as it was made.
    auto* settings = new SettingsProfile(file.c_str(), 1);
    const std::string before = ReadFile(file);
    settings->SetConfirmExit(2);
    settings->SetMaxPartSize(100);
    settings->SetLanguage("german");
    EXPECT_EQ(ReadFile(file), before);
    delete settings;
    auto keys = KeysInFile(file);
    EXPECT_EQ(keys["confirm Exit"], "2");
    EXPECT_EQ(keys["max part-size"], "100");
    EXPECT_EQ(keys["language"], "german");
}

// What other programs or the user wrote into the file while the program ran stays after its
// save at the end: another application's section, a key the program does not know.
TEST(SettingsProfile, SaveAtTheEndKeepsWhatOthersWroteMeanwhile) {
    TempDir dir;
    const std::string file = dir.file("ostrel.ini");
    WriteFile(file, SettingsText(Defaults()));
    // Between the load and the destruction, the file is changed on disk behind the object's back.
    auto* settings = new SettingsProfile(file.c_str(), 0);
    settings->SetMaxPartSize(64);
    std::string others = ReadFile(file);
    others.replace(others.find("[Ostrel]\n"), 9, "[Ostrel]\nwindow position=10 20\n");
    // The backslashes check that the foreign section is kept byte for byte.
    others += "[Other]\nkey=C:\\dir\\x41\n";
    WriteFile(file, others);
    // The save must merge the one changed value into the file as it now stands.
    delete settings;
    const std::string saved = ReadFile(file);
    EXPECT_NE(saved.find("[Ostrel]\nwindow position=10 20\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\n[Other]\nkey=C:\\dir\\x41\n"), std::string::npos) << saved;
    EXPECT_EQ(KeysInFile(file)["max part-size"], "64");
}

// With the file read-only, the save at destruction fails without throwing, and the file keeps its
// text.
TEST(SettingsProfile, ReadOnlyFileLoadsAndEndsWithoutACrash) {
    TempDir dir;
    const std::string text = SettingsText(Defaults());
    WriteFile(dir.file("ostrel.ini"), text);
    ::chmod(dir.file("ostrel.ini").c_str(), 0444);
    {
        SettingsProfile settings(dir.file("ostrel.ini").c_str(), 0);
        settings.SetConfirmExit(0);
    } // the save fails quietly
    EXPECT_EQ(ReadFile(dir.file("ostrel.ini")), text);
}

// The languages offered are those whose library loads: with one library only that one, with
// none an empty set, whatever the settings file says.
TEST(SettingsProfile, LanguagesAreThoseWhoseLibraryLoads) {
    struct Case {
        std::vector<const char*> libraries;
        std::set<IString> available;
        // Truncated copies of a library are present but must not be offered as languages.
        std::vector<const char*> cutShort = {}; // copies cut to a third, as an interrupted copy leaves them
    } cases[] = {
        {{"english", "german"}, {"english", "german"}},
        {{"german"}, {"german"}},
        {{"english"}, {"english"}},
        {{}, {}},
        {{"english"}, {"english"}, {"german"}},
    };
    for (const Case& c : cases) {
        TempDir dir, libraries;
        for (const char* library : c.libraries)
            std::filesystem::copy_file(BuiltLibrary(library), libraries.file(std::string(library) + ".dll"));
        for (const char* library : c.cutShort) {
            const std::string whole = ReadFile(BuiltLibrary(library));
            WriteFile(libraries.file(std::string(library) + ".dll"), whole.substr(0, whole.size() / 3));
        }
        // Libraries are looked up only in the temporary directory; the path is reset after each
        // case so later tests find the built libraries again.
        IDynamicLinkLibrary::setSearchPathForTests(std::vector<IString>{libraries.path()});
        {
            SettingsProfile settings(dir.file("ostrel.ini").c_str(), 1);
            EXPECT_EQ(settings.AvailableLanguages(), c.available) << c.libraries.size() << " libraries";
            // The chosen language stays english even when its library is absent or the only one
            // missing.
            EXPECT_EQ(settings.Language(), IString("english"));
        }
        IDynamicLinkLibrary::setSearchPathForTests(std::nullopt);
    }
}
