#pragma once
// An INI profile: applications, each with keys, each key with a value of stored bytes.
//
// On disk the profile is a text file readable in an editor:
//     [application]
//     key=value
// Bytes that would break that layout (backslash, line breaks and other control characters,
// '=' and '[' in names, blanks at the ends of a value) are written as backslash escapes, so
// every value round-trips byte for byte and an empty value stays a present key.
//
// The file is read only when it is a regular file (a symbolic link to one is followed). A file
// that does not exist yet is made at the first write, whole, where a symbolic link of that name
// points; until then nothing is on disk.
//
// Every change is written through at once, unless a batch is open (beginBatch/endBatch), in
// which case the file is written once when the outermost batch ends. A write takes the file as
// it is on disk at that moment and puts the keys changed through this object into it, so what
// others wrote meanwhile (other applications, other keys) stays; lines this object did not
// change are written back as they were read. The new file takes the old one's place in one step
// (see profilefile.h), so the profile on disk is always either the old or the new one.
//
// Reading also takes what an editor may leave: a UTF-8 byte-order mark, CR LF line ends, blanks
// or tabs around '=', and blanks or tabs after a value or a section header that no backslash
// protects. Changed lines are written in the layout above.

#include "istring.h"

#include <string>
#include <vector>

class IProfile {
public:
    // Opens the profile file; one that does not exist is made at the first write. Throws
    // IAccessError when it exists but cannot be read or is no regular file, or when its directory
    // does not exist.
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

    // Hook for tests: called after the temporary file is complete and named, before it is
    // renamed over the profile.
    static void (*beforeRenameHook)(const IString& tempFile);

private:
    struct Line {
        IString application; // empty for lines before the first section
        IString key;         // empty for section headers and unparsed lines
        IString raw;         // the line as read
        IString value;
        bool isEntry = false;
        bool changed = false; // written through this object: written in our layout
    };
    struct Change {
        IString application, key, value;
    };
    static std::vector<Line> parse(const std::string& content);
    // Sets the key in lines, adding the key (and its application) at the end when absent.
    static void setIn(std::vector<Line>& lines, const Change& change);
    const IString& appOrDefault(const IString& application) const;
    void write();

    IString fileName_;
    IString defaultApp_;
    std::vector<Line> lines_;
    // The changes made since the last write, put into the file as it is when it is written.
    std::vector<Change> pending_;
    int batchDepth_ = 0;
    bool dirty_ = false;
};
