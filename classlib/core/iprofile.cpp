#include "iprofile.h"

#include "iexception.h"
#include "profilefile.h"

#include <cstdlib>

void (*IProfile::beforeRenameHook)(const IString&) = nullptr;

using profilefile::Fail;

namespace {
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

// Without the blanks and tabs at its end that an editor leaves; one that a backslash escapes
// (an odd number of backslashes before it) stays, as it belongs to the value.
std::string withoutTrailingBlanks(const std::string& s) {
    std::size_t end = s.size();
    while (end > 0 && (s[end - 1] == ' ' || s[end - 1] == '\t')) {
        std::size_t backslashes = 0;
        while (backslashes < end - 1 && s[end - 2 - backslashes] == '\\')
            ++backslashes;
        if (backslashes % 2 == 1)
            break;
        --end;
    }
    return s.substr(0, end);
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

// The full path of an existing file, or of a file to be made in an existing directory (which
// throws IAccessError when it does not exist).
IString absolutePath(const IString& path, bool toBeMade) {
    std::size_t slash = toBeMade ? path.lastIndexOf('/') : 0;
    IString directory = !toBeMade   ? path
                        : slash > 1 ? path.subString(1, slash - 1)
                        : slash     ? IString("/")
                                    : IString(".");
    char* real = ::realpath(directory.c_str(), nullptr);
    if (!real)
        Fail(toBeMade ? "Cannot create profile" : "Cannot open profile", path, "IProfile::IProfile",
             __LINE__);
    IString full(real);
    std::free(real);
    if (toBeMade)
        full += (full == "/" ? IString() : IString("/")) + path.subString(slash + 1);
    return full;
}
} // namespace

IProfile::IProfile(const IString& fileName) {
    // Saving renames a new file into place: follow symbolic links so that a link survives, and
    // a link to a file not made yet has it made where it points.
    const IString target = profilefile::FollowLinks(fileName);
    std::string content;
    switch (profilefile::ReadRegular(target, content)) {
    case profilefile::ReadResult::ok:
        fileName_ = absolutePath(target, false);
        break;
    case profilefile::ReadResult::missing:
        // Made at the first write, in a directory that must exist now.
        fileName_ = absolutePath(target, true);
        break;
    case profilefile::ReadResult::notRegular:
        profilefile::FailNotRegular("Cannot read profile", target, "IProfile::IProfile", __LINE__);
    case profilefile::ReadResult::failed:
        Fail("Cannot open profile", target, "IProfile::IProfile", __LINE__);
    }
    // Left by a save killed before it could rename its file.
    profilefile::RemoveStaleTemporaries(fileName_);
    lines_ = parse(content);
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

void IProfile::setIn(std::vector<Line>& lines, const Change& change) {
    std::size_t lastOfApp = lines.size();
    bool sectionSeen = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        Line& line = lines[i];
        if (line.application != change.application)
            continue;
        sectionSeen = true;
        lastOfApp = i;
        if (line.isEntry && line.key == change.key) {
            line.value = change.value;
            line.changed = true;
            return;
        }
    }
    if (!sectionSeen) {
        lines.push_back({change.application, IString(), IString("[") + escape(change.application, true) + "]",
                         IString(), false, true});
        lastOfApp = lines.size() - 1;
    }
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(lastOfApp + 1),
                 Line{change.application, change.key, IString(), change.value, true, true});
}

IProfile& IProfile::addOrReplaceElementWithKey(const IString& key, const IString& value,
                                               const IString& application) {
    Change change{appOrDefault(application), key, value};
    setIn(lines_, change);
    std::erase_if(pending_,
                  [&](const Change& c) { return c.application == change.application && c.key == key; });
    pending_.push_back(change);
    dirty_ = true;
    if (batchDepth_ == 0)
        write();
    return *this;
}

void IProfile::beginBatch() {
    ++batchDepth_;
}

void IProfile::endBatch() {
    if (batchDepth_ > 0 && --batchDepth_ == 0 && dirty_)
        write();
}

std::vector<IProfile::Line> IProfile::parse(const std::string& content) {
    // A file edited by hand may start with a UTF-8 byte-order mark and end its lines with CR LF;
    // both are dropped here, so the file is written back without them. Our own writing never
    // puts a raw CR into a line.
    static const std::string byteOrderMark = "\xEF\xBB\xBF";
    std::vector<Line> lines;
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
        // Blanks after a section header are an editor's.
        if (std::string header = trimmed(raw, false, true);
            header.size() >= 2 && header.front() == '[' && header.back() == ']') {
            app = unescape(header.substr(1, header.size() - 2));
            line.application = app;
        } else if (std::size_t eq = unescapedEquals(raw);
                   eq != std::string::npos && !raw.empty() && raw[0] != '#' && !app.isEmpty()) {
            line.application = app;
            line.key = unescape(withoutTrailingBlanks(trimmed(raw.substr(0, eq), true, false)));
            line.value = unescape(withoutTrailingBlanks(trimmed(raw.substr(eq + 1), true, false)));
            line.isEntry = true;
        } else {
            line.application = app;
        }
        lines.push_back(line);
    }
    return lines;
}

void IProfile::write() {
    // The file as it is now, with this object's changes put into it: what others wrote since it
    // was read stays.
    std::string current;
    switch (profilefile::ReadRegular(fileName_, current)) {
    case profilefile::ReadResult::ok:
        lines_ = parse(current);
        for (const Change& change : pending_)
            setIn(lines_, change);
        break;
    case profilefile::ReadResult::missing:
        break; // a new file, or one removed meanwhile: made from what this object holds
    case profilefile::ReadResult::notRegular:
        profilefile::FailNotRegular("Cannot write profile", fileName_, "IProfile::write", __LINE__);
    case profilefile::ReadResult::failed:
        Fail("Cannot read profile", fileName_, "IProfile::write", __LINE__);
    }
    std::string content;
    for (const Line& line : lines_) {
        if (line.isEntry && line.changed)
            content += (escape(line.key, true) + "=" + escape(line.value, false)).str();
        else
            content += line.raw.str();
        content += '\n';
    }
    profilefile::Replace(fileName_, content, beforeRenameHook);
    pending_.clear();
    dirty_ = false;
}
