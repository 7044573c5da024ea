#pragma once
// The program's settings: the settings file itself, opened as a profile with the application
// "Ostrel", and an in-memory copy of every option. Getters return plain values and are read at
// the moment a value is needed; setters change memory only; the destructor writes everything.
//
// Threads: the values that job threads read (delete decode source, multi-part output, max
// part-size, overwrite encoded files, output file-name) are atomic; every other member is used on
// the user-interface thread only.

#include "iprofile.h"
#include "istring.h"

#include <atomic>
#include <functional>
#include <set>
#include <utility>
#include <vector>

class IException;

class SettingsProfile : public IProfile {
public:
    // Opens (or creates) the file. isNew 1 writes the first-run defaults at once; isNew 0 loads
    // every key and throws IAccessError at the first one missing. Then probes the languages.
    SettingsProfile(const IString& fileName, int isNew);
    // Saves every setting; a failed save goes to the reporter, if one is set.
    ~SettingsProfile() override;

    // Called with the failure when the save of the destructor fails, on the thread that deletes
    // the settings; it must not throw. The main window sets one that tells the user.
    using SaveFailureReporter = std::function<void(const IString& fileName, const IException& failure)>;
    void ReportSaveFailureWith(SaveFailureReporter reporter) { saveFailureReporter = std::move(reporter); }

    void WriteDefaults();
    // Writes every key from memory, the file once; throws IAccessError when it cannot be written.
    void Save();
    void ProbeLanguages();

    IString DefaultLeftDir() const { return defaultLeftDir; }
    IString DefaultRightDir() const { return defaultRightDir; }
    IString Language() const { return languageName; }
    unsigned ConfirmExit() const { return confirmExit; }
    unsigned AutoOutputFileName() const { return autoOutputFileName; }
    int ConfirmFileDelete() const { return confirmFileDelete; }
    int ConfirmFileOrder() const { return confirmFileOrder; }
    int OverwriteDecodedFiles() const { return overwriteDecodedFiles; }
    int DeleteDecodeSource() const { return deleteDecodeSource; }
    int OverwriteEncodedFiles() const { return overwriteEncodedFiles; }
    int MultiPartOutput() const { return multiPartOutput; }
    unsigned MaxPartSize() const { return maxPartSize; }
    std::set<IString> AvailableLanguages() const { return languageSet; }

    void SetDefaultLeftDir(const IString& value) { defaultLeftDir = value; }
    void SetDefaultRightDir(const IString& value) { defaultRightDir = value; }
    void SetLanguage(const IString& value) { languageName = value; }
    void SetConfirmExit(unsigned char value) { confirmExit = value; }
    void SetAutoOutputFileName(unsigned char value) { autoOutputFileName = value; }
    void SetConfirmFileDelete(int value) { confirmFileDelete = value; }
    void SetConfirmFileOrder(int value) { confirmFileOrder = value; }
    void SetOverwriteDecodedFiles(int value) { overwriteDecodedFiles = value; }
    void SetDeleteDecodeSource(int value) { deleteDecodeSource = value; }
    void SetOverwriteEncodedFiles(int value) { overwriteEncodedFiles = value; }
    void SetMultiPartOutput(int value) { multiPartOutput = value; }
    void SetMaxPartSize(unsigned value) { maxPartSize = value; }

    // The key names, spelled as they stand in the file.
    static const char* const keyDefaultLeftDir;
    static const char* const keyDefaultRightDir;
    static const char* const keyConfirmExit;
    static const char* const keyConfirmFileDelete;
    static const char* const keyConfirmFileOrder;
    static const char* const keyOverwriteDecodedFiles;
    static const char* const keyDeleteDecodeSource;
    static const char* const keyOutputFileName;
    static const char* const keyOverwriteEncodedFiles;
    static const char* const keyMultiPartOutput;
    static const char* const keyMaxPartSize;
    static const char* const keyLanguage;
    static const char* const applicationName;

private:
    void Load();
    // Every key with the value in memory, in the order the file keeps them.
    std::vector<std::pair<const char*, IString>> Entries() const;

    IString defaultLeftDir;
    IString defaultRightDir;
    IString languageName;
    unsigned char confirmExit = 1;
    std::atomic<unsigned char> autoOutputFileName{1};
    std::set<IString> languageSet;
    SaveFailureReporter saveFailureReporter;
    // Whether the last save had a value to store that the file did not hold.
    bool changedSinceRead = true;
    int confirmFileDelete = 1;
    int confirmFileOrder = 1;
    int overwriteDecodedFiles = 0;
    std::atomic<int> deleteDecodeSource{0};
    std::atomic<int> overwriteEncodedFiles{0};
    std::atomic<int> multiPartOutput{1};
    std::atomic<unsigned> maxPartSize{32};
};
