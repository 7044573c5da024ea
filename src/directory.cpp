#include "directory.h"

#include "iexception.h"
#include "messagetext.h"
#include "pathhelpers.h"

#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>

namespace {
int FoldedCompare(const IString& a, const IString& b) {
    const std::string& x = a.str();
    const std::string& y = b.str();
    const std::size_t n = std::min(x.size(), y.size());
    for (std::size_t i = 0; i < n; ++i) {
        unsigned char c = static_cast<unsigned char>(x[i]);
        unsigned char d = static_cast<unsigned char>(y[i]);
        if (c >= 'A' && c <= 'Z')
            c = static_cast<unsigned char>(c - 'A' + 'a');
        if (d >= 'A' && d <= 'Z')
            d = static_cast<unsigned char>(d - 'A' + 'a');
        if (c != d)
            return c < d ? -1 : 1;
    }
    return x.size() < y.size() ? -1 : x.size() > y.size() ? 1 : 0;
}

// The message for a failed read: a path that is missing or no directory, no access, an entry
// that vanished while it was read, anything else.
unsigned long MessageFor(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return 5004;
    case EACCES:
    case EPERM:
        return 5005;
    default:
        return 5006;
    }
}

// The line that a read error's location names: a fixed number rather than this file's line, so
// that a report names the same place however the code around it moves.
constexpr unsigned long readErrorLine = 195;

[[noreturn]] void ThrowReadError(unsigned long messageId, int error) {
    IAccessError failure(MessageText(messageId), static_cast<unsigned long>(error));
    failure.addLocation({"directory", "RDirectory::ReadDirectory()", readErrorLine});
    throw failure;
}
} // namespace

bool RDirEntry::operator<(const RDirEntry& other) const {
    if ((isDirectory != 0) == (other.isDirectory != 0))
        return FoldedCompare(name, other.name) < 0;
    return isDirectory != 0;
}

void RDirectory::SetPath(const IString& newPath) {
    entries.clear();
    path = newPath;
    ReadDirectory();
}

void RDirectory::ReadDirectory() {
    IString directory = path;
    AppendBackslash(directory);
    DIR* dir = ::opendir(directory.c_str());
    if (!dir)
        ThrowReadError(MessageFor(errno), errno);
    const bool isRoot = directory == "/";
    int failure = 0;
    unsigned long failureMessage = 0;
    for (;;) {
        errno = 0;
        dirent* entry = ::readdir(dir);
        if (!entry) {
            if (errno != 0) {
                failure = errno;
                failureMessage = 5006;
            }
            break;
        }
        IString name(entry->d_name);
        if (name == "." || (isRoot && name == ".."))
            continue;
        bool isDirectory = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
            // A link counts as what it points to; a dangling one is listed as a file.
            struct stat st;
            IString full = directory + name;
            if (::stat(full.c_str(), &st) == 0)
                isDirectory = S_ISDIR(st.st_mode);
            else if (::lstat(full.c_str(), &st) != 0 && errno != EACCES && errno != EPERM) {
                failure = errno;
                failureMessage = errno == ENOENT ? 5003 : 5006;
                break;
            }
            // Without the right to enter the directory an entry cannot be examined: it is listed
            // under its name, as a file, since it cannot be entered from here either.
        }
        entries.insert(RDirEntry(name, isDirectory ? 1 : 0));
    }
    ::closedir(dir);
    if (failure)
        ThrowReadError(failureMessage, failure);
}
