#pragma once
// A resource library loaded by base name. The file "<base>.dll" is looked for in each directory
// of LIBPATH, then in the program's own directory, then in the library directory of an install
// as seen from the program (<program dir>/../lib/ostrel), then in the library directory of the
// configured install, never in the current directory (code found wherever the user happens to
// stand is not run). A file that is not a whole shared object (cut short, another machine's, no
// library at all) or that holds no resource table is skipped, and the search goes on.

#include "istring.h"
#include "resourcetable.h"

#include <optional>
#include <vector>

class IDynamicLinkLibrary {
public:
    // Loads the library; throws IAccessError when it cannot be found, loaded, or holds no table.
    explicit IDynamicLinkLibrary(const IString& baseName);
    ~IDynamicLinkLibrary();
    IDynamicLinkLibrary(const IDynamicLinkLibrary&) = delete;
    IDynamicLinkLibrary& operator=(const IDynamicLinkLibrary&) = delete;

    const IString& baseName() const { return baseName_; }
    const IString& fileName() const { return fileName_; }
    const res::Table& table() const { return *table_; }

    // The text with that id; throws IAccessError when the library has none.
    IString loadString(unsigned long id) const;
    // The text with that id, or nullptr when the library has none.
    const char* findString(unsigned long id) const;

    // The other kinds of resources by id: null or empty when the library has none.
    const res::Dialog* findDialog(unsigned long id) const;
    std::vector<const res::Control*> controlsOf(unsigned long dialogId) const;
    std::vector<const res::MenuItem*> menuItemsOf(unsigned long menuId) const;
    std::vector<const res::Accelerator*> acceleratorsOf(unsigned long tableId) const;
    const res::Icon* findIcon(unsigned long id) const;
    std::vector<const res::HelpItem*> helpItemsOf(unsigned long tableId) const;

    // Directories searched, in order, for a library of this base name (exposed for tests).
    static std::vector<IString> searchPath();
    // Tests only, before any library is loaded: search exactly these directories (an empty
    // optional goes back to the ones above), so that a test can offer one library or none.
    static void setSearchPathForTests(std::optional<std::vector<IString>> dirs);

private:
    IString baseName_;
    IString fileName_;
    void* handle_ = nullptr;
    const res::Table* table_ = nullptr;
};
