/*
 * Finds a resource library by base name along an ordered list of directories, loads the first
 * candidate that is a whole shared object with a resource table, and answers lookups into that
 * table. searchPath builds the list, unless a test has fixed it; the constructor walks it and
 * throws with the last failure's text when nothing loads. The table and everything the finders
 * return point into the loaded library, whose handle the destructor closes. Strings are found by
 * binary search, the other kinds by a linear scan.
 */
#include "idynamiclinklibrary.h"

#include "iexception.h"
#include "sharedobjectfile.h"

#include <algorithm>
#include <cstdlib>
#include <dlfcn.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#ifndef OSTREL_INSTALL_LIBDIR
#define OSTREL_INSTALL_LIBDIR "/usr/local/lib/ostrel"
#endif
#ifndef OSTREL_RELATIVE_LIBDIR
#define OSTREL_RELATIVE_LIBDIR "../lib/ostrel"
#endif

namespace {
IString programDirectory() {
    char buf[PATH_MAX];
    // readlink writes no terminating zero, so its byte count n gives the string its length.
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return IString();
    IString path(buf, static_cast<std::size_t>(n));
    std::size_t slash = path.lastIndexOf('/');
    // IString positions start at 1 and lastIndexOf gives 0 when there is no '/': "/usr/bin/prog"
    // has its last slash at 9 and yields "/usr/bin"; a path with no slash gives an empty result.
    return slash ? path.subString(1, slash - 1) : IString();
}

bool isRegularFile(const IString& path) {
    struct stat st;
    // stat follows symbolic links, so a link to a regular file counts; directories and devices do
    // not.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// dir with a relative path put after it, each ".." taking one directory off ("/opt/x/bin" and
// "../lib/ostrel" give "/opt/x/lib/ostrel").
IString joinedDirectory(IString dir, const IString& relative) {
    std::size_t start = 1;
    // A leading or doubled '/' in relative gives an empty part, which is skipped like ".".
    while (start <= relative.length()) {
        std::size_t sep = relative.indexOf('/', start);
        IString part = relative.subString(start, sep ? sep - start : IString::npos);
        if (part == "..") {
            std::size_t slash = dir.lastIndexOf('/');
            // ".." on a one-level directory such as "/opt" (last slash at 1) leaves it empty,
            // which the return turns into "/".
            dir = slash > 1 ? dir.subString(1, slash - 1) : IString();
        } else if (!part.isEmpty() && part != ".") {
            dir += IString("/") + part;
        }
        if (!sep)
            break;
        start = sep + 1;
    }
    return dir.isEmpty() ? IString("/") : dir;
}
} // namespace

namespace {
// While this holds a value, searchPath returns it unchanged and reads no environment.
std::optional<std::vector<IString>> searchPathForTests;
} // namespace

void IDynamicLinkLibrary::setSearchPathForTests(std::optional<std::vector<IString>> dirs) {
    searchPathForTests = std::move(dirs);
}

std::vector<IString> IDynamicLinkLibrary::searchPath() {
    if (searchPathForTests)
        return *searchPathForTests;
    std::vector<IString> dirs;
    if (const char* libpath = std::getenv("LIBPATH")) {
        IString list(libpath);
        std::size_t start = 1;
        // After a trailing ':' start passes the end by one, so the empty last entry is still read
        // and then dropped by the check below.
        while (start <= list.length() + 1) {
            std::size_t sep = list.indexOf(':', start);
            IString dir = list.subString(start, sep ? sep - start : IString::npos);
            // An empty or relative entry would mean the current directory: never searched.
            if (!dir.isEmpty() && dir[1] == '/')
                dirs.push_back(dir);
            if (!sep)
                break;
            start = sep + 1;
        }
    }
    IString own = programDirectory();
    if (!own.isEmpty()) {
        dirs.push_back(own);
        // Where an install puts the libraries, seen from where it puts the program: an install
        // into another prefix than the configured one, or moved as a whole, still finds them.
        IString beside = joinedDirectory(own, OSTREL_RELATIVE_LIBDIR);
        // Skipped when it resolves to the configured directory, which is added next, so that
        // directory is not tried twice.
        if (beside != IString(OSTREL_INSTALL_LIBDIR))
            dirs.push_back(beside);
    }
    dirs.push_back(OSTREL_INSTALL_LIBDIR);
    return dirs;
}

IDynamicLinkLibrary::IDynamicLinkLibrary(const IString& baseName) : baseName_(baseName) {
    // A base name is a name, not a path: anything else could load code from anywhere.
    bool plainName = !baseName.isEmpty() && !baseName.includes("/") && baseName != "." && baseName != "..";
    // Overwritten by each candidate that exists but fails, so the exception reports the last such
    // failure.
    IString error = "resource library not found";
    for (const IString& dir : plainName ? searchPath() : std::vector<IString>{}) {
        IString candidate = dir + "/" + baseName + ".dll";
        if (!isRegularFile(candidate))
            continue;
        // A file cut short would be mapped all the same and kill the process at its first use.
        if (IString problem = WholeSharedObjectProblem(candidate); !problem.isEmpty()) {
            error = candidate + " " + problem;
            continue;
        }
        // RTLD_NOW resolves every symbol at load, so an unresolvable library fails here rather
        // than at a later call; RTLD_LOCAL keeps its symbols out of the resolution of libraries
        // loaded after it.
        handle_ = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle_) {
            const char* why = ::dlerror();
            error = why ? IString(why) : IString("cannot load ") + candidate;
            continue;
        }
        // The library must export a function under the OSTREL_RESOURCE_ENTRY name that returns its
        // table; a missing function or a null table makes the file no resource library.
        auto entry = reinterpret_cast<const res::Table* (*)()>(::dlsym(handle_, OSTREL_RESOURCE_ENTRY));
        table_ = entry ? entry() : nullptr;
        if (table_) {
            fileName_ = candidate;
            return;
        }
        ::dlclose(handle_);
        handle_ = nullptr;
        error = candidate + " is not a resource library";
    }
    IAccessError failure(IString("Cannot load ") + baseName + ".dll: " + error);
    failure.addLocation({"idynamiclinklibrary", "IDynamicLinkLibrary::IDynamicLinkLibrary", __LINE__});
    throw failure;
}

IDynamicLinkLibrary::~IDynamicLinkLibrary() {
    if (handle_)
        ::dlclose(handle_);
}

// lower_bound needs the strings sorted by ascending id; with ids 3, 7 and 9, a search for 8 stops
// on 9, whose id differs, so nullptr comes back.
const char* IDynamicLinkLibrary::findString(unsigned long id) const {
    const res::String* begin = table_->strings;
    const res::String* end = begin + table_->stringCount;
    const res::String* found =
        std::lower_bound(begin, end, id, [](const res::String& s, unsigned long key) { return s.id < key; });
    return found != end && found->id == id ? found->text : nullptr;
}

IString IDynamicLinkLibrary::loadString(unsigned long id) const {
    if (const char* text = findString(id))
        return IString(text);
    IAccessError failure(IString("String ") + IString(id) + " not found in " + fileName_);
    failure.addLocation({"idynamiclinklibrary", "IDynamicLinkLibrary::loadString", __LINE__});
    throw failure;
}

namespace {
// Every entry of one of the table's lists whose key matches.
template <class T, class Key>
std::vector<const T*> entriesWith(const T* entries, std::size_t count, Key key) {
    std::vector<const T*> found;
    for (std::size_t i = 0; entries && i < count; ++i)
        if (key(entries[i]))
            found.push_back(&entries[i]);
    return found;
}
} // namespace

const res::Dialog* IDynamicLinkLibrary::findDialog(unsigned long id) const {
    auto found =
        entriesWith(table_->dialogs, table_->dialogCount, [id](const res::Dialog& d) { return d.id == id; });
    // When several dialogs share an id, the first in table order is returned.
    return found.empty() ? nullptr : found.front();
}

std::vector<const res::Control*> IDynamicLinkLibrary::controlsOf(unsigned long dialogId) const {
    return entriesWith(table_->controls, table_->controlCount,
                       [dialogId](const res::Control& c) { return c.dialogId == dialogId; });
}

std::vector<const res::MenuItem*> IDynamicLinkLibrary::menuItemsOf(unsigned long menuId) const {
    return entriesWith(table_->menuItems, table_->menuItemCount,
                       [menuId](const res::MenuItem& m) { return m.menuId == menuId; });
}

std::vector<const res::Accelerator*> IDynamicLinkLibrary::acceleratorsOf(unsigned long tableId) const {
    return entriesWith(table_->accelerators, table_->acceleratorCount,
                       [tableId](const res::Accelerator& a) { return a.tableId == tableId; });
}

const res::Icon* IDynamicLinkLibrary::findIcon(unsigned long id) const {
    auto found =
        entriesWith(table_->icons, table_->iconCount, [id](const res::Icon& i) { return i.id == id; });
    return found.empty() ? nullptr : found.front();
}

std::vector<const res::HelpItem*> IDynamicLinkLibrary::helpItemsOf(unsigned long tableId) const {
    return entriesWith(table_->helpItems, table_->helpItemCount,
                       [tableId](const res::HelpItem& h) { return h.tableId == tableId; });
}
