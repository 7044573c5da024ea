/*
 * Builds a fake block-device tree and mount table in a temporary directory and checks the drive
 * list that IDriveTable::drives derives from them for a given working directory. Each drive has a
 * mount point, an entry to browse, a removable flag read through the disk's class link, and a
 * current mark. A non-removable mount that holds the working directory gets that directory as its
 * entry, while removable ones keep their mount point. The expected lists leave out proc and sysfs,
 * tmpfs under /run, overlays below the root, a bind-mounted file and unparsable lines, and they
 * show a point mounted twice only once.
 */
#include "idrivetable.h"
#include "tempdir.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {
// A block-device tree like /sys/class/block: each disk with its "removable" flag, partitions
// as links into their disk's directory.
void AddDisk(const TempDir& sys, const std::string& disk, bool removable,
             std::initializer_list<std::string> parts) {
    std::filesystem::create_directories(sys.file("devices/" + disk));
    // The removable flag lives in the disk's own directory, while class holds only links, as sysfs
    // does.
    WriteFile(sys.file("devices/" + disk + "/removable"), removable ? "1\n" : "0\n");
    std::filesystem::create_directories(sys.file("class"));
    std::filesystem::create_directory_symlink(sys.file("devices/" + disk), sys.file("class/" + disk));
    for (const std::string& part : parts) {
        // Partitions are nested inside their disk's directory, which is the only tie between a
        // partition and its disk's removable flag in this tree.
        std::filesystem::create_directories(sys.file("devices/" + disk + "/" + part));
        std::filesystem::create_directory_symlink(sys.file("devices/" + disk + "/" + part),
                                                  sys.file("class/" + part));
    }
}
} // namespace

TEST(IDriveTable, EntriesFromAMountTable) {
    TempDir sys;
    AddDisk(sys, "sda", false, {"sda1", "sda2"});
    AddDisk(sys, "sdb", true, {"sdb1"});
    AddDisk(sys, "sdc", true, {"sdc1"});
    // A file bind-mounted over a file, as containers mount /etc/hosts.
    WriteFile(sys.file("hosts"), "127.0.0.1 localhost\n");
    // \040 is the mount table's octal escape for a space, so the entry reads "/media/usb stick".
    WriteFile(sys.file("mounts"), "/dev/sda2 / ext4 rw 0 0\n"
                                  "proc /proc proc rw 0 0\n"
                                  "sysfs /sys sysfs rw 0 0\n"
                                  "tmpfs /run tmpfs rw 0 0\n"
                                  "tmpfs /run/user/1000 tmpfs rw 0 0\n"
                                  "/dev/sda1 /home ext4 rw 0 0\n"
                                  "/dev/sdb1 /media/usb\\040stick vfat rw 0 0\n"
                                  "/dev/sdc1 /run/media/user/CARD vfat rw 0 0\n"
                                  "overlay /var/lib/docker/overlay2/4f1e/merged overlay rw 0 0\n"
                                  "/dev/sda2 " +
                                      sys.file("hosts") +
                                      " ext4 rw 0 0\n"
                                      "tmpfs /tmp tmpfs rw 0 0\n"
                                      "garbage\n");
    // The /homework case shows that paths match by whole components: /homework is not under /home,
    // so / is current and its entry becomes /homework.
    struct Case {
        const char* cwd;
        std::vector<std::string> entries;
        const char* current;
    } cases[] = {
        {"/home/user/docs",
         {"/", "/home/user/docs", "/media/usb stick", "/run/media/user/CARD", "/tmp"},
         "/home"},
        {"/etc", {"/etc", "/home", "/media/usb stick", "/run/media/user/CARD", "/tmp"}, "/"},
        {"/media/usb stick/photos",
         {"/", "/home", "/media/usb stick", "/run/media/user/CARD", "/tmp"},
         "/media/usb stick"},
        {"/homework", {"/homework", "/home", "/media/usb stick", "/run/media/user/CARD", "/tmp"}, "/"},
        {"/run/media/user/CARD/dcim",
         {"/", "/home", "/media/usb stick", "/run/media/user/CARD", "/tmp"},
         "/run/media/user/CARD"},
    };
    for (const Case& c : cases) {
        // Passing the mount table, class directory and working directory explicitly keeps the real
        // system's mounts out of these cases.
        auto drives = IDriveTable::drives(sys.file("mounts").c_str(), sys.file("class").c_str(), c.cwd);
        std::vector<std::string> entries;
        std::string current;
        for (const auto& d : drives) {
            entries.push_back(d.entry.str());
            if (d.isCurrent)
                current = d.mountPoint.str();
        }
        EXPECT_EQ(entries, c.entries) << c.cwd;
        EXPECT_EQ(current, c.current) << c.cwd;
    }
}

TEST(IDriveTable, RemovableFlagAndTheRealSystem) {
    TempDir sys;
    AddDisk(sys, "sdb", true, {"sdb1"});
    WriteFile(sys.file("mounts"), "/dev/sdb1 /mnt vfat rw 0 0\n/dev/sdb1 /mnt vfat rw 0 0\n"
                                  "overlay / overlay rw 0 0\n");
    // /mnt/x lies under the removable /mnt, so /mnt's entry stays "/mnt" rather than the working
    // directory.
    auto drives = IDriveTable::drives(sys.file("mounts").c_str(), sys.file("class").c_str(), "/mnt/x");
    ASSERT_EQ(drives.size(), 2u) << "a point mounted twice is one drive";
    EXPECT_EQ(drives[0].entry, IString("/")) << "a container's own root is browsed";
    EXPECT_TRUE(drives[1].removable);
    EXPECT_EQ(drives[1].entry, IString("/mnt"));

    auto real = IDriveTable::drives();
    ASSERT_FALSE(real.empty());
    // On the real system, exactly one drive holds the working directory, and every mount point
    // must exist as a directory.
    EXPECT_EQ(std::count_if(real.begin(), real.end(), [](const auto& d) { return d.isCurrent; }), 1);
    for (const auto& d : real)
        EXPECT_TRUE(std::filesystem::is_directory(d.mountPoint.str())) << d.mountPoint.str();
}
