#include "filestream.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr std::size_t bufferSize = 256 * 1024;

int openRetrying(const char* path, int flags, mode_t perms = 0) {
    int fd;
    do
        fd = ::open(path, flags | O_CLOEXEC, perms);
    while (fd < 0 && errno == EINTR);
    return fd;
}
} // namespace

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
    fd_ = openRetrying(path.c_str(), O_RDONLY);
    struct stat st;
    if (fd_ >= 0 && (::fstat(fd_, &st) != 0 || S_ISDIR(st.st_mode))) {
        // A directory opens under POSIX but has no bytes to give: treat it as a failed open.
        ::close(fd_);
        fd_ = -1;
    }
    if (fd_ < 0) {
        clear(failbit);
        return false;
    }
    mode_ = mode;
    buf_.resize(bufferSize);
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

bool InFileStream::fill() {
    if (fd_ < 0 || atEof_)
        return false;
    if (pos_ > 0) {
        std::memmove(buf_.data(), buf_.data() + pos_, end_ - pos_);
        bufStart_ += static_cast<std::int64_t>(pos_);
        end_ -= pos_;
        pos_ = 0;
    }
    ssize_t got;
    do
        got = ::read(fd_, buf_.data() + end_, buf_.size() - end_);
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
    if (n == 0 || !good()) {
        setstate(failbit);
        return 0;
    }
    // Dropped bytes (CRs in text mode, a final Ctrl-Z) are not part of the text: they count
    // neither as extracted nor as "something was read".
    const bool text = mode_ == FileMode::text;
    const std::size_t limit = n - 1;
    std::size_t stored = 0;
    while (stored < limit) {
        if (pos_ == end_ && !fill()) {
            setstate(stored == 0 ? eofbit | failbit : eofbit);
            break;
        }
        const char* p = buf_.data();
        std::size_t i = pos_;
        const std::size_t e = end_;
        bool lineEnd = false, ctrlZ = false;
        while (i < e && stored < limit) {
            char c = p[i];
            if (c == '\n') {
                lineEnd = true;
                break;
            }
            if (text && c == '\r') {
                ++i;
                continue;
            }
            if (text && c == '\x1a') {
                ctrlZ = true;
                break;
            }
            buf[stored++] = c;
            ++i;
        }
        pos_ = i;
        if (lineEnd) {
            ++pos_;
            buf[stored] = '\0';
            gcount_ = stored + 1;
            return gcount_;
        }
        if (ctrlZ) {
            if (atFinalCtrlZ()) {
                ++pos_;
                continue; // the next fill meets the end of the file
            }
            buf[stored++] = '\x1a';
            ++pos_;
        }
    }
    buf[stored] = '\0';
    gcount_ = stored;
    return gcount_;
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
            if (mode_ == FileMode::binary && n - gcount_ >= buf_.size() && !atEof_) {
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
            char c = buf_[pos_];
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

std::int64_t InFileStream::tell() const {
    if (fd_ < 0)
        return -1;
    return bufStart_ + static_cast<std::int64_t>(pos_);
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
    fd_ = openRetrying(path.c_str(), O_WRONLY | O_CREAT | (flags == append ? O_APPEND : O_TRUNC), 0666);
    if (fd_ < 0) {
        clear(failbit);
        return false;
    }
    mode_ = mode;
    buf_.resize(bufferSize);
    used_ = 0;
    written_ = 0;
    clear();
    return true;
}

void OutFileStream::rawWrite(const char* data, std::size_t n) {
    while (n > 0 && !bad()) {
        ssize_t put;
        do
            put = ::write(fd_, data, n);
        while (put < 0 && errno == EINTR);
        if (put <= 0) {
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

OutFileStream& OutFileStream::put(char c) {
    if (fd_ < 0 || bad()) {
        setstate(failbit);
        return *this;
    }
    if (mode_ == FileMode::text && c == '\n') {
        if (used_ + 2 > buf_.size())
            flush();
        buf_[used_++] = '\r';
        ++written_;
    } else if (used_ == buf_.size()) {
        flush();
    }
    buf_[used_++] = c;
    ++written_;
    return *this;
}

OutFileStream& OutFileStream::write(const char* data, std::size_t n) {
    if (fd_ < 0 || bad()) {
        setstate(failbit);
        return *this;
    }
    if (mode_ == FileMode::text) {
        for (std::size_t i = 0; i < n; ++i)
            put(data[i]);
        return *this;
    }
    if (used_ + n > buf_.size()) {
        flush();
        if (n >= buf_.size()) {
            rawWrite(data, n);
            written_ += n;
            return *this;
        }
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
    if (::close(fd_) != 0)
        ok = false;
    fd_ = -1;
    if (ok)
        clear();
    else
        setstate(badbit);
    return ok;
}
