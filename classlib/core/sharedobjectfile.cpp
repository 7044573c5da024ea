/*
 * Tells whether a file holds a complete ELF shared object of this machine's kind by reading only
 * its headers with pread, so no page past the file's end is ever touched. The file is opened with
 * O_NONBLOCK so that opening a named pipe does not wait for a writer, and fstat then turns away
 * anything but a regular file. The ELF header is checked first, then each program header's
 * segment, then each section when there are section headers. The first failed check returns its
 * reason, and FileDescriptor closes the descriptor on every return.
 */
#include "sharedobjectfile.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Closes the descriptor at the end of the scope.
struct FileDescriptor {
    int fd;
    ~FileDescriptor() {
        if (fd >= 0)
            ::close(fd);
    }
};

// pread may return fewer bytes than asked, so it is called again until all size bytes are in.
// EINTR is retried, while an error or a return of 0 (end of file before size bytes) gives false.
bool ReadAt(int fd, void* buffer, std::size_t size, std::uint64_t offset) {
    std::size_t done = 0;
    while (done < size) {
        ssize_t got =
            ::pread(fd, static_cast<char*>(buffer) + done, size - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        done += static_cast<std::size_t>(got);
    }
    return true;
}

// Whether count entries of entrySize bytes from offset on lie inside a file of fileSize bytes,
// without overflow on values taken from a damaged file.
bool InsideFile(std::uint64_t offset, std::uint64_t count, std::uint64_t entrySize, std::uint64_t fileSize) {
    if (offset > fileSize)
        return false;
    // Dividing the room left by entrySize, instead of multiplying count by it, keeps a huge count
    // from a damaged file from wrapping around. With offset 100, entrySize 56 and fileSize 268,
    // (268 - 100) / 56 = 3, so three entries fit and four do not. A zero entry size takes no room.
    return entrySize == 0 || count <= (fileSize - offset) / entrySize;
}

#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr unsigned char nativeByteOrder = ELFDATA2LSB;
#else
constexpr unsigned char nativeByteOrder = ELFDATA2MSB;
#endif
// The class byte must match the running process: ELFCLASS64 when an address is 8 bytes, otherwise
// ELFCLASS32.
constexpr unsigned char nativeClass = sizeof(ElfW(Addr)) == 8 ? ELFCLASS64 : ELFCLASS32;
} // namespace

IString WholeSharedObjectProblem(const IString& path) {
    FileDescriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    struct stat st;
    if (file.fd < 0 || ::fstat(file.fd, &st) != 0)
        return IString("cannot be read: ") + std::strerror(errno);
    if (!S_ISREG(st.st_mode))
        return "is not a regular file";
    const std::uint64_t size = static_cast<std::uint64_t>(st.st_size);

    ElfW(Ehdr) header;
    if (size < sizeof header || !ReadAt(file.fd, &header, sizeof header, 0) ||
        std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0)
        return "is not a shared object";
    if (header.e_ident[EI_CLASS] != nativeClass || header.e_ident[EI_DATA] != nativeByteOrder ||
        header.e_ident[EI_VERSION] != EV_CURRENT || header.e_type != ET_DYN)
        return "is not a shared object of this machine";

    // The program headers, and every segment the loader would map or read.
    if (header.e_phnum == 0 || header.e_phentsize != sizeof(ElfW(Phdr)) ||
        !InsideFile(header.e_phoff, header.e_phnum, sizeof(ElfW(Phdr)), size))
        return "is cut short (its program headers are missing)";
    for (unsigned i = 0; i < header.e_phnum; ++i) {
        ElfW(Phdr) segment;
        // The offset e_phoff + i * sizeof segment cannot pass the file's end, because the check
        // above already covered all e_phnum entries.
        if (!ReadAt(file.fd, &segment, sizeof segment, header.e_phoff + i * sizeof segment))
            return "is cut short (its program headers cannot be read)";
        // Called with count 1 and entrySize p_filesz, InsideFile checks that the segment's offset
        // plus its file size stays inside the file. A segment with no bytes in the file is not
        // checked.
        if (segment.p_filesz > 0 && !InsideFile(segment.p_offset, 1, segment.p_filesz, size))
            return "is cut short (a segment ends past the end of the file)";
    }

    // The section headers, which a linker writes last: a copy that stopped early loses them first.
    if (header.e_shoff != 0) {
        if (header.e_shentsize != sizeof(ElfW(Shdr)) ||
            !InsideFile(header.e_shoff, 1, sizeof(ElfW(Shdr)), size))
            return "is cut short (its section headers are missing)";
        ElfW(Shdr) first;
        if (!ReadAt(file.fd, &first, sizeof first, header.e_shoff))
            return "is cut short (its section headers cannot be read)";
        // With many sections the count is kept in the first header.
        const std::uint64_t count = header.e_shnum != 0 ? header.e_shnum : first.sh_size;
        if (!InsideFile(header.e_shoff, count, sizeof(ElfW(Shdr)), size))
            return "is cut short (its section headers are missing)";
        for (std::uint64_t i = 0; i < count; ++i) {
            ElfW(Shdr) section;
            if (!ReadAt(file.fd, &section, sizeof section, header.e_shoff + i * sizeof section))
                return "is cut short (its section headers cannot be read)";
            // SHT_NOBITS sections take no bytes in the file, so their offset and size say nothing
            // about its length.
            if (section.sh_type != SHT_NOBITS && section.sh_size > 0 &&
                !InsideFile(section.sh_offset, 1, section.sh_size, size))
                return "is cut short (a section ends past the end of the file)";
        }
    }
    // An empty text means every check passed.
    return IString();
}
