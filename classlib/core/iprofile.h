#pragma once
// An INI profile: applications, each with keys, each key with a value of stored bytes.
//
// On disk the profile is a text file readable in an editor:
//     [application]
//     key=value
// Bytes that would break that layout (backslash, line breaks and other control characters,
// '=' and '[' in names, blanks at the ends of a value) are written as backslash escapes, so
// every value round-trips byte for byte and an empty value stays a present key. Lines the
// parser does not understand are kept in memory and written back unchanged.
//
// Every change is written through at once, unless a batch is open (beginBatch/endBatch), in
// which case the file is written once when the outermost batch ends. A write goes to a
// temporary file beside the profile (a name of its own per process and save) that takes the
// old file's mode and, where the system allows, its owner, and is then renamed over it, so the
// profile on disk is always either the old or the new one, never half written. Where no file
// can be made beside the profile, the profile itself is overwritten, flushed and synced.
//
// Reading also takes what an editor may leave: a UTF-8 byte-order mark, CR LF line ends, and
// blanks or tabs around '='. Writing always uses the layout above.

#include "istring.h"

#include <map>
#include <string>
#include <vector>

class IProfile {
public:
    // Opens the profile file, creating an empty one when it does not exist.
    // Throws IAccessError when it can neither be read nor created.
    explicit IProfile(const IString& fileName);
    virtual ~IProfile();
    IProfile(const IProfile&) = delete;
    IProfile& operator=(const IProfile&) = delete;

    const IString& name() const { return fileName_; }
    IProfile& setDefaultApplicationName(const IString& application);
    const IString& defaultApplicationName() const { return defaultApp_; }

    bool containsKeyName(const IString& key, const IString& application = IString()) const;
    // The value of key; throws IAccessError when the key (or the application) is absent.
    IString elementWithKey(const IString& key, const IString& application = IString()) const;
    // Stores the value; throws IAccessError (error id: errno) when the profile file cannot be
    // written.
    IProfile& addOrReplaceElementWithKey(const IString& key, const IString& value,
                                         const IString& application = IString());

    void beginBatch();
    // Writes the file if anything changed during the batch; throws IAccessError on failure.
    void endBatch();

    // Hook for tests: called after the temporary file is complete, before it is renamed.
    static void (*beforeRenameHook)(const IString& tempFile);

private:
    struct Line {
        IString application; // empty for lines before the first section
        IString key;         // empty for section headers and unparsed lines
        IString raw;         // the line as read, kept for lines that are not key=value
        IString value;
        bool isEntry = false;
    };
    const IString& appOrDefault(const IString& application) const;
    void read();
    void write();
    // Writes content into fd (the temporary file temp) and renames it over the profile.
    void replaceWith(int fd, const IString& temp, const std::string& content);
    void writeInPlace(const std::string& content);

    IString fileName_;
    IString defaultApp_;
    std::vector<Line> lines_;
    int batchDepth_ = 0;
    bool dirty_ = false;
};
