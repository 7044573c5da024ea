/*
 * Keeps the program's settings in a profile file, under a default application name. A new profile
 * gets default values and is written at once; an existing one is read key by key into the fields.
 * Either way, the constructor then finds which language libraries can be loaded. Save and Entries
 * work from one list of key and value pairs: Save compares that list with the stored elements to
 * note whether anything changed, then writes every pair in one batch. The destructor saves a last
 * time and reports a failure only when the values differ from what was read.
 */
#include "settingsprofile.h"

#include "idynamiclinklibrary.h"
#include "iexception.h"

// The profile stores its elements under these exact texts, so renaming one leaves the value saved
// under the old text unread.
const char* const SettingsProfile::keyDefaultLeftDir = "default left dir";
const char* const SettingsProfile::keyDefaultRightDir = "default right dir";
const char* const SettingsProfile::keyConfirmExit = "confirm Exit";
const char* const SettingsProfile::keyConfirmFileDelete = "confirm file delete";
const char* const SettingsProfile::keyConfirmFileOrder = "uudecode confirm file-order";
const char* const SettingsProfile::keyOverwriteDecodedFiles = "uudecode overwrite Files";
const char* const SettingsProfile::keyDeleteDecodeSource = "uudecode delete source";
const char* const SettingsProfile::keyOutputFileName = "output file-name";
const char* const SettingsProfile::keyOverwriteEncodedFiles = "uuencode overwrite files";
const char* const SettingsProfile::keyMultiPartOutput = "enable multi-part output";
const char* const SettingsProfile::keyMaxPartSize = "max part-size";
const char* const SettingsProfile::keyLanguage = "language";
const char* const SettingsProfile::applicationName = "Ostrel";

SettingsProfile::SettingsProfile(const IString& fileName, int isNew) : IProfile(fileName) {
    setDefaultApplicationName(applicationName);
    // Only exactly 1 writes the defaults; any other value loads the existing file.
    if (isNew == 1)
        WriteDefaults();
    else
        Load();
    // This runs after both paths, so languageSet is filled whatever the profile holds.
    ProbeLanguages();
}

SettingsProfile::~SettingsProfile() {
    // The save runs while the program ends; a destructor must not throw.
    try {
        // Any other exception is swallowed silently, so the program's end is never interrupted.
        Save();
    } catch (const IException& failure) {
        // A file the user made read-only on purpose, in a run that changed nothing, loses
        // nothing: no word then.
        if (saveFailureReporter && changedSinceRead)
            saveFailureReporter(name(), failure);
    } catch (...) {
    }
}

void SettingsProfile::Load() {
    auto number = [this](const char* key) { return elementWithKey(key).asInt(); };
    defaultLeftDir = elementWithKey(keyDefaultLeftDir);
    defaultRightDir = elementWithKey(keyDefaultRightDir);
    int exit = number(keyConfirmExit);
    // 0 and 2 stay as they are and any other stored number becomes 1, so 7 reads as 1.
    confirmExit = exit == 0 ? 0 : exit == 2 ? 2 : 1;
    confirmFileDelete = number(keyConfirmFileDelete);
    confirmFileOrder = number(keyConfirmFileOrder);
    overwriteDecodedFiles = number(keyOverwriteDecodedFiles);
    deleteDecodeSource = number(keyDeleteDecodeSource);
    // Only a stored 1 turns this on; 2, for example, reads as 0.
    autoOutputFileName = number(keyOutputFileName) == 1 ? 1 : 0;
    overwriteEncodedFiles = number(keyOverwriteEncodedFiles);
    multiPartOutput = number(keyMultiPartOutput);
    maxPartSize = static_cast<unsigned>(number(keyMaxPartSize));
    languageName = elementWithKey(keyLanguage);
}

void SettingsProfile::WriteDefaults() {
    confirmExit = 1;
    confirmFileDelete = 1;
    confirmFileOrder = 1;
    overwriteDecodedFiles = 0;
    deleteDecodeSource = 0;
    autoOutputFileName = 1;
    overwriteEncodedFiles = 0;
    multiPartOutput = 1;
    maxPartSize = 32;
    languageName = "english";
    // Writing at once gives a new file all twelve keys, and a later Load then finds each of them.
    Save();
}

std::vector<std::pair<const char*, IString>> SettingsProfile::Entries() const {
    // Save both compares and writes through this list, so a key left out here is neither saved nor
    // counted as a change.
    return {
        {keyDefaultLeftDir, defaultLeftDir},
        {keyDefaultRightDir, defaultRightDir},
        {keyConfirmExit, IString(static_cast<int>(confirmExit))},
        {keyConfirmFileDelete, IString(confirmFileDelete)},
        {keyConfirmFileOrder, IString(confirmFileOrder)},
        {keyOverwriteDecodedFiles, IString(overwriteDecodedFiles)},
        {keyDeleteDecodeSource, IString(deleteDecodeSource.load())},
        {keyOutputFileName, IString(static_cast<int>(autoOutputFileName.load()))},
        {keyOverwriteEncodedFiles, IString(overwriteEncodedFiles.load())},
        {keyMultiPartOutput, IString(multiPartOutput.load())},
        {keyMaxPartSize, IString(maxPartSize.load())},
        {keyLanguage, languageName},
    };
}

void SettingsProfile::Save() {
    const auto entries = Entries();
    // Compared with the profile as last read or written, before the save changes it.
    changedSinceRead = false;
    // A key that is missing from the file, or that holds another text, marks a change; a save that
    // follows a save with nothing changed leaves the flag false.
    for (const auto& [key, value] : entries)
        if (!containsKeyName(key) || elementWithKey(key) != value)
            changedSinceRead = true;
    // One write of the file for all twelve keys.
    beginBatch();
    for (const auto& [key, value] : entries)
        addOrReplaceElementWithKey(key, value);
    endBatch();
}

void SettingsProfile::ProbeLanguages() {
    // A candidate whose library fails to load throws and stays out of languageSet; the probe
    // object is not kept.
    for (const char* candidate : {"english", "german"}) {
        try {
            IDynamicLinkLibrary probe(candidate);
            languageSet.insert(candidate);
        } catch (...) {
            // not available: left out of the set
        }
    }
}
