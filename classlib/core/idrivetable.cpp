#include "idrivetable.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <limits.h>
#include <set>
#include <sstream>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// File systems that hold no user files.
const std::set<std::string> pseudoTypes{
    "proc",      "sysfs",       "devpts",          "devtmpfs",    "cgroup",
    "cgroup2",   "securityfs",  "pstore",          "bpf",         "debugfs",
    "tracefs",   "configfs",    "fusectl",         "mqueue",      "hugetlbfs",
    "autofs",    "binfmt_misc", "rpc_pipefs",      "nsfs",        "efivarfs",
    "selinuxfs", "ramfs",       "fuse.gvfsd-fuse", "fuse.portal", "squashfs",
};
const char* const systemTrees[] = {"/proc", "/sys", "/dev", "/run", "/snap", "/boot/efi"};
// Under the system trees, what desktops mount removable media on is browsed all the same.
const char* const mediaTrees[] = {"/run/media"};
// Layered file systems that container engines mount for each container: only the root of the
// system we run in is browsed.
const std::set<std::string> layeredTypes{"overlay", "aufs", "fuse-overlayfs"};

// Mount tables write blanks and other special bytes as \ooo.
IString unescapeOctal(const std::string& field) {
    IString out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() &&
            std::isdigit(static_cast<unsigned char>(field[i + 1])) &&
            std::isdigit(static_cast<unsigned char>(field[i + 2])) &&
            std::isdigit(static_cast<unsigned char>(field[i + 3]))) {
            out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                     (field[i + 3] - '0'));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

bool underTree(const IString& path, const char* tree) {
    IString t(tree);
    return path == t || path.subString(1, t.length() + 1) == t + "/";
}

bool isSystemTree(const IString& path) {
    auto under = [&](const char* tree) { return underTree(path, tree); };
    return std::any_of(std::begin(systemTrees), std::end(systemTrees), under) &&
           !std::any_of(std::begin(mediaTrees), std::end(mediaTrees), under);
}

// A file bind-mounted over another (containers do it with /etc/hosts and /etc/resolv.conf) is no
// drive: only directories are browsed.
bool isMountedFile(const IString& point) {
    struct stat status;
    return ::stat(point.c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
}

bool isRemovable(const IString& device, const IString& blockDirectory) {
    if (device.subString(1, 5) != "/dev/")
        return false;
    IString name = device.subString(device.lastIndexOf('/') + 1);
    char resolved[PATH_MAX];
    IString link = blockDirectory + "/" + name;
    IString dir = ::realpath(link.c_str(), resolved) ? IString(resolved) : link;
    // A partition's own directory has no "removable"; its disk, one level up, has.
    for (IString candidate : {dir + "/removable", dir.subString(1, dir.lastIndexOf('/')) + "removable"}) {
        std::ifstream flag(candidate.c_str());
        char c = 0;
        if (flag >> c)
            return c == '1';
    }
    return false;
}
} // namespace

std::vector<IDriveTable::Drive> IDriveTable::drives() {
    char cwd[PATH_MAX];
    return drives("/proc/self/mounts", "/sys/class/block",
                  ::getcwd(cwd, sizeof cwd) ? IString(cwd) : IString("/"));
}

std::vector<IDriveTable::Drive> IDriveTable::drives(const IString& mountTable, const IString& blockDirectory,
                                                    const IString& currentDirectory) {
    std::vector<Drive> found;
    std::ifstream table(mountTable.c_str());
    std::string line;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string device, mountPoint, type;
        if (!(fields >> device >> mountPoint >> type))
            continue;
        IString point = unescapeOctal(mountPoint);
        if (pseudoTypes.count(type) || point.isEmpty() || point[1] != '/' || isSystemTree(point) ||
            (layeredTypes.count(type) && point != "/") || isMountedFile(point))
            continue;
        // A later mount on the same point hides the earlier one.
        found.erase(
            std::remove_if(found.begin(), found.end(), [&](const Drive& d) { return d.mountPoint == point; }),
            found.end());
        found.push_back({point, isRemovable(unescapeOctal(device), blockDirectory), point, false});
    }
    std::sort(found.begin(), found.end(),
              [](const Drive& a, const Drive& b) { return a.mountPoint < b.mountPoint; });

    // The current drive is the one with the longest mount point that holds the current directory.
    Drive* current = nullptr;
    for (Drive& d : found) {
        IString prefix = d.mountPoint == "/" ? IString("/") : d.mountPoint + "/";
        bool holds =
            d.mountPoint == currentDirectory || currentDirectory.subString(1, prefix.length()) == prefix;
        if (holds && (!current || d.mountPoint.length() > current->mountPoint.length()))
            current = &d;
    }
    if (current) {
        current->isCurrent = true;
        if (!current->removable)
            current->entry = currentDirectory;
    }
    return found;
}
