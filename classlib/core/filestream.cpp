#include "filestream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The size of every stream's buffer. A build may choose a tiny one (OSTREL_STREAM_BUFFER_SIZE), so
// that tests and the fuzzer meet a refill at every few lines; it must hold a body line's group
// read (readView) and its slack.
#ifndef OSTREL_STREAM_BUFFER_SIZE
#define OSTREL_STREAM_BUFFER_SIZE (256 * 1024)
#endif

namespace {
constexpr std::size_t maxBufferSize = OSTREL_STREAM_BUFFER_SIZE;
static_assert(maxBufferSize >= 64, "a stream buffer holds at least 64 bytes");
// Bytes behind the input buffer that readers of a view may touch (never data).
constexpr std::size_t viewSlack = 64;
// The smallest buffer a stream starts with: a page, unless the build's buffer is smaller.
constexpr std::size_t firstBufferSize = maxBufferSize < 4096 ? maxBufferSize : 4096;

int openRetrying(const char* path, int flags, mode_t perms = 0) {
    int fd;
    do
        fd = ::open(path, flags | O_CLOEXEC, perms);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// Opens a regular file only. The open does not block (a named pipe without a writer, or a device,
// would otherwise hold the calling thread for good); anything that is not a regular file is
// closed again and counts as a failed open, with errno ENXIO. Reads and writes of the file then
// block as usual.
int openRegularFile(const char* path, int flags, mode_t perms = 0) {
    int fd = openRetrying(path, flags | O_NONBLOCK, perms);
    struct stat st;
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
                    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)) {
        ::close(fd);
        fd = -1;
        errno = ENXIO; // what the system says of a named pipe without a reader, for all of them
    }
    return fd;
}

// The position of the first of the n bytes that is below 0x20 (line feed, CR and Ctrl-Z among
// them), or n when there is none; sixteen bytes at a time where the processor has SSE2.
std::size_t firstControlCharacter(const char* p, std::size_t n) {
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i blank = _mm_set1_epi8(0x20);
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        // Bytes at or above the blank equal their maximum with the blank.
        const int printable = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(v, blank), v));
        if (printable != 0xFFFF)
            return i + static_cast<std::size_t>(__builtin_ctz(~printable & 0xFFFF));
    }
#endif
    for (; i < n; ++i)
        if (static_cast<unsigned char>(p[i]) < 0x20)
            return i;
    return n;
}
bool idOfStatus(const struct stat& status, FileId& id) {
    id.device = static_cast<std::uint64_t>(status.st_dev);
    id.inode = static_cast<std::uint64_t>(status.st_ino);
    return true;
}

bool idOfHandle(int fd, FileId& id) {
    struct stat status;
    return fd >= 0 && ::fstat(fd, &status) == 0 && idOfStatus(status, id);
}
} // namespace

namespace {
// From this size on, a buffer's new pages are made at once, in one call, rather than each at its
// first touch: every byte of a stream's buffer is written before long, and a fault per page costs
// several times as much as making them together (on some virtual machines some ten microseconds
// a page).
constexpr std::size_t populatedSize = 64 * 1024;

void MakePages(char* data, std::size_t from, std::size_t to) {
#if defined(MADV_POPULATE_WRITE)
    static const std::uintptr_t page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const std::uintptr_t start = (reinterpret_cast<std::uintptr_t>(data) + from) & ~(page - 1);
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(data) + to + page - 1) & ~(page - 1);
    // A system without it only leaves the pages to their first touch.
    (void)::madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE);
#else
    (void)data, (void)from, (void)to;
#endif
}
} // namespace

void StreamBuffer::allocate(std::size_t capacity, std::size_t slack) {
    release();
    grow(capacity, 0, slack);
}

void StreamBuffer::grow(std::size_t capacity, std::size_t keep, std::size_t slack) {
    if (data_ && capacity <= capacity_)
        return;
    // Not cleared: every byte is written before it is read.
    char* grown = static_cast<char*>(keep ? std::realloc(data_.get(), capacity + slack)
                                          : std::malloc(capacity + slack));
    if (!grown)
        throw std::bad_alloc();
    if (keep)
        (void)data_.release(); // realloc has taken the old block
    data_.reset(grown);
    if (capacity + slack >= populatedSize)
        MakePages(grown, keep, capacity + slack);
    capacity_ = capacity;
}

void StreamBuffer::release() {
    data_.reset();
    capacity_ = 0;
}

bool FileIdOf(const IString& path, FileId& id) {
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 && idOfStatus(status, id);
}

bool FileSizeOf(const IString& path, std::uint64_t& size) {
    struct stat status;
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    size = static_cast<std::uint64_t>(status.st_size);
    return true;
}

IString SystemErrorText(int error) {
    char text[256];
    // The GNU form returns the text, which need not lie in the buffer.
    return IString(::strerror_r(error, text, sizeof text));
}

// ---- input ----

InFileStream::~InFileStream() {
    if (fd_ >= 0)
        ::close(fd_);
}

bool InFileStream::open(const IString& path, FileMode mode) {
    if (fd_ >= 0) {
        setstate(failbit);
        return false;
    }
    fd_ = openRegularFile(path.c_str(), O_RDONLY);
    return started(mode, nullptr);
}

bool InFileStream::openHandle(int fd, FileMode mode) {
    if (fd_ >= 0) {
        setstate(failbit);
        return false;
    }
    // A regular file's reads never wait, whether the descriptor was opened not to block or not.
    struct stat status;
    if (fd < 0 || ::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || ::lseek(fd, 0, SEEK_SET) != 0)
        fd_ = -1;
    else
        fd_ = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    return started(mode, &status);
}

bool InFileStream::started(FileMode mode, const struct stat* known) {
    if (fd_ < 0) {
        clear(failbit);
        return false;
    }
    mode_ = mode;
    // The whole file and one byte more, so that the first fill meets its end; a file that grows
    // while it is read makes the buffer grow too.
    struct stat status;
    if (known)
        status = *known;
    const std::size_t size =
        known || ::fstat(fd_, &status) == 0 ? static_cast<std::size_t>(status.st_size) : maxBufferSize;
    buf_.allocate(std::min(maxBufferSize, std::max(firstBufferSize, size + 1)), viewSlack);
    std::memset(buf_.data(), 0, viewSlack);
    pos_ = end_ = 0;
    bufStart_ = 0;
    atEof_ = false;
    clear();
    return true;
}

bool InFileStream::close() {
    if (fd_ < 0) {
        setstate(failbit);
        return false;
    }
    ::close(fd_);
    fd_ = -1;
    pos_ = end_ = 0;
    buf_.release();
    clear();
    return true;
}

bool InFileStream::fileSize(std::uint64_t& size) const {
    unsigned permissions;
    return fileStatus(size, permissions);
}

bool InFileStream::fileStatus(std::uint64_t& size, unsigned& permissions) const {
    struct stat st;
    if (fd_ < 0 || ::fstat(fd_, &st) != 0)
        return false;
    size = static_cast<std::uint64_t>(st.st_size);
    permissions = static_cast<unsigned>(st.st_mode) & 0777u;
    return true;
}

bool InFileStream::fileId(FileId& id) const {
    return idOfHandle(fd_, id);
}

std::size_t InFileStream::bufferCapacity() {
    return maxBufferSize;
}

bool InFileStream::fill() {
    if (fd_ < 0 || atEof_)
        return false;
    if (pos_ > 0) {
        std::memmove(buf_.data(), buf_.data() + pos_, end_ - pos_);
        bufStart_ += static_cast<std::int64_t>(pos_);
        end_ -= pos_;
        pos_ = 0;
    }
    if (end_ == buf_.capacity()) {
        if (end_ == maxBufferSize)
            return false; // the buffer is full of unread bytes: no room, which is not the file's end
        buf_.grow(std::min(maxBufferSize, 2 * buf_.capacity()), end_, viewSlack);
    }
    ssize_t got;
    do
        got = ::read(fd_, buf_.data() + end_, buf_.capacity() - end_);
    while (got < 0 && errno == EINTR);
    if (got < 0) {
        setstate(badbit);
        atEof_ = true;
        return false;
    }
    if (got == 0) {
        atEof_ = true;
        return false;
    }
    end_ += static_cast<std::size_t>(got);
    // What a reader of a view may touch behind the data is set, never left as it was allocated.
    std::memset(buf_.data() + end_, 0, viewSlack);
    return true;
}

bool InFileStream::atFinalCtrlZ() {
    if (pos_ + 1 < end_)
        return false;
    // The Ctrl-Z is the last buffered byte: it is final when the file has nothing behind it.
    return !fill() || pos_ + 1 >= end_;
}

std::size_t InFileStream::getline(char* buf, std::size_t n) {
    gcount_ = 0;
    lineEnded_ = false;
    if (n == 0 || !good()) {
        setstate(failbit);
        return 0;
    }
    // Dropped bytes (CRs in text mode, a final Ctrl-Z) are not part of the text: they count
    // neither as extracted nor as "something was read". Runs between them are copied whole.
    // Dropped CRs do count toward the limit (in taken), so that a read stays within a bounded
    // stretch of the file: readers keep views of earlier lines in the buffer on that bound.
    const bool text = mode_ == FileMode::text;
    const std::size_t limit = n - 1;
    std::size_t stored = 0;
    std::size_t taken = 0; // stored characters and dropped CRs
    while (taken < limit) {
        if (pos_ == end_ && !fill()) {
            setstate(stored == 0 ? eofbit | failbit : eofbit);
            break;
        }
        const char* start = buf_.data() + pos_;
        const std::size_t avail = end_ - pos_;
        if (text) {
            // The common line: text without control characters up to its line end (LF or CR LF),
            // found in one pass over the bytes.
            const std::size_t body = firstControlCharacter(start, avail);
            const std::size_t lineEnd = body < avail && start[body] == '\n' ? body
                                        : body + 1 < avail && start[body] == '\r' && start[body + 1] == '\n'
                                            ? body + 1
                                            : avail;
            if (lineEnd < avail && taken + body < limit) {
                std::memcpy(buf + stored, start, body);
                stored += body;
                pos_ += lineEnd + 1;
                buf[stored] = '\0';
                gcount_ = stored + 1;
                lineEnded_ = true;
                return gcount_;
            }
        }
        const char* lineFeed = static_cast<const char*>(std::memchr(start, '\n', avail));
        const std::size_t segment = lineFeed ? static_cast<std::size_t>(lineFeed - start) : avail;
        std::size_t i = 0;
        bool ctrlZ = false;
        while (i < segment && taken < limit) {
            std::size_t run = std::min(segment - i, limit - taken);
            if (text) {
                const char* cr = static_cast<const char*>(std::memchr(start + i, '\r', run));
                if (cr)
                    run = static_cast<std::size_t>(cr - (start + i));
                const char* z = static_cast<const char*>(std::memchr(start + i, '\x1a', run));
                if (z) {
                    run = static_cast<std::size_t>(z - (start + i));
                    ctrlZ = true;
                }
            }
            std::memcpy(buf + stored, start + i, run);
            stored += run;
            taken += run;
            i += run;
            if (ctrlZ)
                break;
            if (text && i < segment && taken < limit && start[i] == '\r') {
                // The CR of the line's own CR LF is free; every other one counts.
                if (!(lineFeed && i + 1 == segment))
                    ++taken;
                ++i;
            }
        }
        pos_ += i;
        if (ctrlZ) {
            if (atFinalCtrlZ()) {
                ++pos_;
                continue; // the next fill meets the end of the file
            }
            if (taken < limit) {
                buf[stored++] = '\x1a';
                ++taken;
                ++pos_;
            }
            continue;
        }
        if (lineFeed && i == segment && taken < limit) {
            ++pos_;
            buf[stored] = '\0';
            gcount_ = stored + 1;
            lineEnded_ = true;
            return gcount_;
        }
    }
    buf[stored] = '\0';
    gcount_ = stored;
    return gcount_;
}

std::size_t InFileStream::getlineView(char* buf, std::size_t n, const char*& view) {
    if (mode_ == FileMode::text && n > 0 && good() && pos_ < end_) {
        const char* start = buf_.data() + pos_;
        const std::size_t avail = end_ - pos_;
        const std::size_t body = firstControlCharacter(start, avail);
        const std::size_t lineEnd = body < avail && start[body] == '\n' ? body
                                    : body + 1 < avail && start[body] == '\r' && start[body + 1] == '\n'
                                        ? body + 1
                                        : avail;
        if (lineEnd < avail && body < n - 1) {
            view = start;
            pos_ += lineEnd + 1;
            gcount_ = body + 1;
            lineEnded_ = true;
            return gcount_;
        }
    }
    view = buf;
    return getline(buf, n);
}

bool InFileStream::ensureAvailable(std::size_t n) {
    while (fd_ >= 0 && end_ - pos_ < n && !atEof_)
        if (!fill())
            return atEof_; // at the end of the file (or a read error) nothing is refilled any more
    return true;
}

std::size_t InFileStream::read(char* buf, std::size_t n) {
    gcount_ = 0;
    if (!good()) {
        setstate(failbit);
        return 0;
    }
    while (gcount_ < n) {
        if (pos_ == end_) {
            // Large binary reads bypass the buffer.
            if (mode_ == FileMode::binary && n - gcount_ >= maxBufferSize && !atEof_) {
                ssize_t got;
                do
                    got = ::read(fd_, buf + gcount_, n - gcount_);
                while (got < 0 && errno == EINTR);
                if (got > 0) {
                    bufStart_ += got;
                    gcount_ += static_cast<std::size_t>(got);
                    continue;
                }
                if (got < 0)
                    setstate(badbit);
                atEof_ = true;
            }
            if (!fill()) {
                setstate(eofbit | failbit);
                break;
            }
        }
        if (mode_ == FileMode::binary) {
            std::size_t take = std::min(end_ - pos_, n - gcount_);
            std::memcpy(buf + gcount_, buf_.data() + pos_, take);
            pos_ += take;
            gcount_ += take;
        } else {
            char c = buf_.data()[pos_];
            if (c == '\r') {
                ++pos_;
                continue;
            }
            if (c == '\x1a' && atFinalCtrlZ()) {
                ++pos_;
                continue;
            }
            buf[gcount_++] = c;
            ++pos_;
        }
    }
    return gcount_;
}

const char* InFileStream::readView(std::size_t n, std::size_t& got) {
    got = gcount_ = 0;
    if (!good() || mode_ != FileMode::binary || n > maxBufferSize) {
        setstate(failbit);
        return nullptr;
    }
    while (end_ - pos_ < n && fill()) {
    }
    got = gcount_ = std::min(n, end_ - pos_);
    const char* view = buf_.data() + pos_;
    pos_ += got;
    if (got < n)
        setstate(eofbit | failbit);
    return view;
}

bool InFileStream::seek(std::int64_t offset) {
    if (fd_ < 0 || offset < 0 || fail()) {
        setstate(failbit);
        return false;
    }
    state_ &= ~static_cast<unsigned>(eofbit);
    if (offset >= bufStart_ && offset <= bufStart_ + static_cast<std::int64_t>(end_)) {
        pos_ = static_cast<std::size_t>(offset - bufStart_);
        return true;
    }
    if (::lseek(fd_, offset, SEEK_SET) < 0) {
        setstate(failbit);
        return false;
    }
    bufStart_ = offset;
    pos_ = end_ = 0;
    atEof_ = false;
    return true;
}

// ---- output ----

OutFileStream::~OutFileStream() {
    if (fd_ >= 0)
        close();
}

bool OutFileStream::open(const IString& path, FileMode mode, OpenFlags flags) {
    if (fd_ >= 0) {
        setstate(failbit);
        return false;
    }
    // replace empties the file only once it is known to be a regular file.
    int how = O_WRONLY | O_CREAT;
    if (flags == append)
        how |= O_APPEND;
    else if (flags == createNew)
        how |= O_EXCL;
    else if (flags == existing)
        how = O_WRONLY;
    fd_ = openRegularFile(path.c_str(), how, 0666);
    if (fd_ >= 0 && flags == replace && ::ftruncate(fd_, 0) != 0) {
        const int error = errno;
        ::close(fd_);
        fd_ = -1;
        errno = error;
    }
    if (fd_ < 0) {
        lastError_ = errno;
        clear(failbit);
        return false;
    }
    startWriting(mode);
    return true;
}

bool OutFileStream::adopt(int fd, FileMode mode) {
    if (fd_ >= 0 || fd < 0) {
        if (fd >= 0)
            ::close(fd);
        setstate(failbit);
        return false;
    }
    fd_ = fd;
    startWriting(mode);
    return true;
}

void OutFileStream::startWriting(FileMode mode) {
    lastError_ = 0;
    mode_ = mode;
    buf_.allocate(firstBufferSize, 0);
    used_ = 0;
    written_ = 0;
    clear();
}

bool OutFileStream::truncate() {
    int result;
    do
        result = fd_ >= 0 && used_ == 0 ? ::ftruncate(fd_, 0) : (errno = EBADF, -1);
    while (result < 0 && errno == EINTR);
    if (result < 0) {
        lastError_ = errno;
        setstate(failbit);
        return false;
    }
    written_ = 0;
    return true;
}

bool OutFileStream::fileId(FileId& id) const {
    return idOfHandle(fd_, id);
}

void OutFileStream::rawWrite(const char* data, std::size_t n) {
    while (n > 0 && !bad()) {
        ssize_t put;
        do
            put = ::write(fd_, data, n);
        while (put < 0 && errno == EINTR);
        if (put <= 0) {
            lastError_ = put < 0 ? errno : ENOSPC;
            setstate(badbit);
            return;
        }
        data += put;
        n -= static_cast<std::size_t>(put);
    }
}

bool OutFileStream::flush() {
    if (fd_ < 0) {
        setstate(failbit);
        return false;
    }
    if (used_ > 0) {
        rawWrite(buf_.data(), used_);
        used_ = 0;
    }
    return !fail();
}

bool OutFileStream::makeRoom(std::size_t n) {
    if (used_ + n <= buf_.capacity())
        return true;
    if (buf_.capacity() < maxBufferSize) {
        // Grown by doubling: a file's buffer comes to about its size, copied a few times at most.
        std::size_t grown = buf_.capacity();
        while (grown < used_ + n && grown < maxBufferSize)
            grown *= 2;
        buf_.grow(std::min(grown, maxBufferSize), used_, 0);
        if (used_ + n <= buf_.capacity())
            return true;
    }
    flush();
    return n <= buf_.capacity();
}

char* OutFileStream::room(std::size_t n) {
    if (fd_ < 0 || bad() || !makeRoom(n) || bad())
        return nullptr;
    return buf_.data() + used_;
}

void OutFileStream::reserve(std::uint64_t bytes) {
    if (fd_ >= 0 && buf_.capacity() < maxBufferSize && bytes > buf_.capacity())
        buf_.grow(static_cast<std::size_t>(std::min<std::uint64_t>(bytes, maxBufferSize)), used_, 0);
}

char* OutFileStream::room(std::size_t n, std::size_t& size) {
    char* at = room(n);
    size = at ? buf_.capacity() - used_ : 0;
    return at;
}

OutFileStream& OutFileStream::put(char c) {
    if (fd_ < 0 || bad()) {
        setstate(failbit);
        return *this;
    }
    const bool lineEnd = mode_ == FileMode::text && c == '\n';
    makeRoom(lineEnd ? 2 : 1);
    if (lineEnd) {
        buf_.data()[used_++] = '\r';
        ++written_;
    }
    buf_.data()[used_++] = c;
    ++written_;
    return *this;
}

OutFileStream& OutFileStream::write(const char* data, std::size_t n) {
    if (fd_ < 0 || bad()) {
        setstate(failbit);
        return *this;
    }
    if (mode_ == FileMode::text) {
        // Runs up to each line feed are copied whole; the line feed goes out as CR LF.
        while (n > 0 && !bad()) {
            const char* lineFeed = static_cast<const char*>(std::memchr(data, '\n', n));
            const std::size_t run = lineFeed ? static_cast<std::size_t>(lineFeed - data) : n;
            writeBinary(data, run);
            if (!lineFeed)
                break;
            put('\n');
            data += run + 1;
            n -= run + 1;
        }
        return *this;
    }
    return writeBinary(data, n);
}

OutFileStream& OutFileStream::writeLine(const char* data, std::size_t n) {
    if (fd_ < 0 || bad()) {
        setstate(failbit);
        return *this;
    }
    return writeBinary(data, n).newLine();
}

OutFileStream& OutFileStream::writeBinary(const char* data, std::size_t n) {
    if (!makeRoom(n)) {
        rawWrite(data, n);
        written_ += n;
        return *this;
    }
    std::memcpy(buf_.data() + used_, data, n);
    used_ += n;
    written_ += n;
    return *this;
}

bool OutFileStream::close() {
    if (fd_ < 0) {
        setstate(failbit);
        return false;
    }
    flush();
    bool ok = !fail();
    if (::close(fd_) != 0) {
        if (ok)
            lastError_ = errno;
        ok = false;
    }
    fd_ = -1;
    used_ = 0;
    buf_.release();
    if (ok)
        clear();
    else
        setstate(badbit);
    return ok;
}
