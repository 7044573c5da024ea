#include "iprofile.h"

#include "iexception.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

void (*IProfile::beforeRenameHook)(const IString&) = nullptr;

namespace {
// Throws IAccessError naming file and the reason; the error id is errno.
[[noreturn]] void fail(const IString& what, const IString& file, const char* function, unsigned long line) {
    const int reason = errno;
    IAccessError error(what + " " + file + ": " + std::strerror(reason), static_cast<unsigned long>(reason));
    error.addLocation({"iprofile", function, line});
    throw error;
}

// Writes all of content from the file's first byte on; false with errno set when it cannot.
bool writeAllFromStart(int fd, const std::string& content) {
    std::size_t done = 0;
    while (done < content.size()) {
        ssize_t put = ::pwrite(fd, content.data() + done, content.size() - done, static_cast<off_t>(done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            if (put == 0)
                errno = ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(put);
    }
    return true;
}

// Creates a new file beside file under a name no other save uses at the same time: the process
// id tells instances apart, the counter threads and successive saves, and O_EXCL anything left
// over from a crash. Returns its descriptor (and its name in temp), or -1 with errno set.
int createTempBeside(const IString& file, mode_t mode, IString& temp) {
    static std::atomic<unsigned long> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = file + "." + IString(static_cast<long>(::getpid())) + "-" + IString(counter++) + ".tmp";
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Gives the new file the old one's owner where the system allows (a privileged user saving
// another user's file), else at least its group, and then its mode, which a change of owner
// may have cut.
void takeOwnerAndMode(int fd, const struct stat& old) {
    if (::fchown(fd, old.st_uid, old.st_gid) != 0 && ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
        // Neither allowed: the file becomes the saving user's, as any new file would.
    }
    ::fchmod(fd, old.st_mode & 07777);
}

// Escapes a name (application or key) or a value for one line of the file.
IString escape(const IString& text, bool isName) {
    static const char hex[] = "0123456789ABCDEF";
    IString out;
    const std::string& s = text.str();
    for (std::size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // Blanks at the ends are escaped so that blanks a user puts around '=' can be dropped.
        bool edgeBlank = c == ' ' && (i == 0 || i + 1 == s.size());
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c < 0x20 || c == 0x7f || edgeBlank || (isName && (c == '=' || c == ']' || c == '[')))
            out += IString("\\x") + hex[c >> 4] + hex[c & 15];
        else
            out += static_cast<char>(c);
    }
    return out;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

IString unescape(const std::string& s) {
    IString out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\' || i + 1 == s.size()) {
            out += s[i];
            continue;
        }
        char next = s[++i];
        if (next == 'n')
            out += '\n';
        else if (next == 'r')
            out += '\r';
        else if (next == 'x' && i + 2 < s.size() && hexValue(s[i + 1]) >= 0 && hexValue(s[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(s[i + 1]) * 16 + hexValue(s[i + 2]));
            i += 2;
        } else
            out += next; // "\\" and any other escaped byte stand for themselves
    }
    return out;
}

// Blanks and tabs a user may put around '=' when editing the file by hand.
std::string trimmed(const std::string& s, bool front, bool back) {
    std::size_t begin = 0, end = s.size();
    while (front && begin < end && (s[begin] == ' ' || s[begin] == '\t'))
        ++begin;
    while (back && end > begin && (s[end - 1] == ' ' || s[end - 1] == '\t'))
        --end;
    return s.substr(begin, end - begin);
}

// Position of the first '=' that is not escaped; npos when none.
std::size_t unescapedEquals(const std::string& s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\')
            ++i;
        else if (s[i] == '=')
            return i;
    }
    return std::string::npos;
}
} // namespace

IProfile::IProfile(const IString& fileName) : fileName_(fileName) {
    int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        fd = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0)
            fail("Cannot create profile", fileName, "IProfile::IProfile", __LINE__);
        ::close(fd);
        return;
    }
    if (fd < 0)
        fail("Cannot open profile", fileName, "IProfile::IProfile", __LINE__);
    ::close(fd);
    // Saving renames a new file into place: follow a symbolic link so the link itself survives.
    if (char* real = ::realpath(fileName.c_str(), nullptr)) {
        fileName_ = IString(real);
        std::free(real);
    }
    read();
}

IProfile::~IProfile() = default;

IProfile& IProfile::setDefaultApplicationName(const IString& application) {
    defaultApp_ = application;
    return *this;
}

const IString& IProfile::appOrDefault(const IString& application) const {
    return application.isEmpty() ? defaultApp_ : application;
}

bool IProfile::containsKeyName(const IString& key, const IString& application) const {
    const IString& app = appOrDefault(application);
    for (const Line& line : lines_)
        if (line.isEntry && line.application == app && line.key == key)
            return true;
    return false;
}

IString IProfile::elementWithKey(const IString& key, const IString& application) const {
    const IString& app = appOrDefault(application);
    for (const Line& line : lines_)
        if (line.isEntry && line.application == app && line.key == key)
            return line.value;
    IAccessError error(IString("Key \"") + key + "\" of application \"" + app + "\" not found in " +
                       fileName_);
    error.addLocation({"iprofile", "IProfile::elementWithKey", __LINE__});
    throw error;
}

IProfile& IProfile::addOrReplaceElementWithKey(const IString& key, const IString& value,
                                               const IString& application) {
    const IString& app = appOrDefault(application);
    std::size_t lastOfApp = lines_.size();
    bool sectionSeen = false;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        Line& line = lines_[i];
        if (line.application != app)
            continue;
        sectionSeen = true;
        lastOfApp = i;
        if (line.isEntry && line.key == key) {
            line.value = value;
            dirty_ = true;
            if (batchDepth_ == 0)
                write();
            return *this;
        }
    }
    if (!sectionSeen) {
        lines_.push_back({app, IString(), IString("[") + escape(app, true) + "]", IString(), false});
        lastOfApp = lines_.size() - 1;
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(lastOfApp + 1), Line{app, key, IString(), value, true});
    dirty_ = true;
    if (batchDepth_ == 0)
        write();
    return *this;
}

void IProfile::beginBatch() { ++batchDepth_; }

void IProfile::endBatch() {
    if (batchDepth_ > 0 && --batchDepth_ == 0 && dirty_)
        write();
}

void IProfile::read() {
    std::FILE* file = std::fopen(fileName_.c_str(), "rb");
    if (!file)
        fail("Cannot open profile", fileName_, "IProfile::read", __LINE__);
    std::string content;
    char chunk[4096];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        content.append(chunk, got);
    bool readError = std::ferror(file);
    std::fclose(file);
    if (readError)
        fail("Cannot read profile", fileName_, "IProfile::read", __LINE__);

    // A file edited by hand may start with a UTF-8 byte-order mark and end its lines with CR LF;
    // both are dropped here and the file is written back in our own layout. Our own writing
    // never puts a raw CR into a line.
    static const std::string byteOrderMark = "\xEF\xBB\xBF";
    IString app;
    std::size_t start =
        content.compare(0, byteOrderMark.size(), byteOrderMark) == 0 ? byteOrderMark.size() : 0;
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        std::string raw = content.substr(start, end == std::string::npos ? std::string::npos : end - start);
        start = end == std::string::npos ? content.size() : end + 1;
        if (!raw.empty() && raw.back() == '\r')
            raw.pop_back();
        Line line;
        line.raw = IString(raw);
        if (raw.size() >= 2 && raw.front() == '[' && raw.back() == ']') {
            app = unescape(raw.substr(1, raw.size() - 2));
            line.application = app;
        } else if (std::size_t eq = unescapedEquals(raw); eq != std::string::npos && !raw.empty() &&
                                                          raw[0] != '#' && !app.isEmpty()) {
            line.application = app;
            line.key = unescape(trimmed(raw.substr(0, eq), true, true));
            line.value = unescape(trimmed(raw.substr(eq + 1), true, false));
            line.isEntry = true;
        } else {
            line.application = app;
        }
        lines_.push_back(line);
    }
}

void IProfile::write() {
    // A profile without any write permission bit was made read-only on purpose: leave it be
    // (checked on the mode bits, as permission checks do not bind a privileged user).
    struct stat st;
    const bool exists = ::stat(fileName_.c_str(), &st) == 0;
    if (exists && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        errno = EACCES;
        fail("Cannot write read-only profile", fileName_, "IProfile::write", __LINE__);
    }
    std::string content;
    for (const Line& line : lines_) {
        if (line.isEntry)
            content += (escape(line.key, true) + "=" + escape(line.value, false)).str();
        else
            content += line.raw.str();
        content += '\n';
    }
    IString temp;
    // Private until it holds the old file's rights; a new file takes the user's umask.
    int fd = createTempBeside(fileName_, exists ? 0600 : 0666, temp);
    if (fd < 0) {
        // No file can be made beside the profile (a directory the user may not write, say):
        // the profile itself may still be writable, so the settings are written into it.
        writeInPlace(content);
    } else {
        if (exists)
            takeOwnerAndMode(fd, st);
        replaceWith(fd, temp, content);
    }
    dirty_ = false;
}

void IProfile::replaceWith(int fd, const IString& temp, const std::string& content) {
    // On any failure the temporary file goes and the profile stays as it was.
    auto abandon = [&](const char* what, const IString& file, unsigned long line) {
        int saved = errno;
        if (fd >= 0)
            ::close(fd);
        ::unlink(temp.c_str());
        errno = saved;
        fail(what, file, "IProfile::write", line);
    };
    if (!writeAllFromStart(fd, content) || ::fsync(fd) != 0)
        abandon("Cannot write profile", temp, __LINE__);
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0)
        abandon("Cannot write profile", temp, __LINE__);
    if (beforeRenameHook)
        beforeRenameHook(temp);
    if (::rename(temp.c_str(), fileName_.c_str()) != 0)
        abandon("Cannot replace profile", fileName_, __LINE__);
}

void IProfile::writeInPlace(const std::string& content) {
    int fd = ::open(fileName_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        fail("Cannot write profile", fileName_, "IProfile::write", __LINE__);
    // Overwriting before cutting the rest off needs no new blocks unless the file grows, so a
    // full disk leaves as much of the old file as it can.
    if (!writeAllFromStart(fd, content) || ::ftruncate(fd, static_cast<off_t>(content.size())) != 0 ||
        ::fsync(fd) != 0) {
        int saved = errno;
        ::close(fd);
        errno = saved;
        fail("Cannot write profile", fileName_, "IProfile::write", __LINE__);
    }
    if (::close(fd) != 0)
        fail("Cannot write profile", fileName_, "IProfile::write", __LINE__);
}
