#pragma once
// Buffered file streams with the two modes that are part of the program's file formats.
//
// Text mode: output writes each line feed as CR LF; input drops every CR and a Ctrl-Z that is
// the file's last byte. Binary mode: plain bytes. Positions (tell/seek) are byte offsets in the
// file in either mode.
//
// State follows the standard streams: good() when none of eof, fail and bad is set. A successful
// open or close clears the state; a failed open, or closing a stream that is not open, sets fail.
// Neither class is thread-safe; each job owns its own streams.

#include "istring.h"

#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

enum class FileMode { text, binary };

// A file's identity (device and inode): two paths name one file when their identities are equal,
// however they are spelled.
struct FileId {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    auto operator<=>(const FileId&) const = default;
};

// The identity of the file at path (links followed); false, with errno set, when it has none.
bool FileIdOf(const IString& path, FileId& id);
// The size of the regular file at path (symbolic links followed), without opening it.
bool FileSizeOf(const IString& path, std::uint64_t& size);
// The system's text for an error number (errno), in English.
IString SystemErrorText(int error);

// A stream's buffer: taken when the stream opens, sized to what the file needs (it grows up to
// the build's stream buffer size), never cleared, and given back when the stream closes, so that
// many small files held open at once cost little. Behind its capacity lie `slack` more bytes.
class StreamBuffer {
public:
    char* data() const { return data_.get(); }
    std::size_t capacity() const { return capacity_; }
    // A new buffer of capacity bytes (the old contents are gone).
    void allocate(std::size_t capacity, std::size_t slack);
    // At least capacity bytes, keeping the first `keep` of the present ones.
    void grow(std::size_t capacity, std::size_t keep, std::size_t slack);
    void release();

private:
    struct Free {
        void operator()(char* p) const { std::free(p); }
    };
    std::unique_ptr<char, Free> data_;
    std::size_t capacity_ = 0;
};

class FileStreamState {
public:
    enum Bits : unsigned { goodbit = 0, eofbit = 1, failbit = 2, badbit = 4 };
    bool good() const { return state_ == goodbit; }
    bool eof() const { return state_ & eofbit; }
    bool fail() const { return state_ & (failbit | badbit); }
    bool bad() const { return state_ & badbit; }
    unsigned rdstate() const { return state_; }
    void clear(unsigned state = goodbit) { state_ = state; }
    void setstate(unsigned bits) { state_ |= bits; }

protected:
    unsigned state_ = goodbit;
};

struct stat;

class InFileStream : public FileStreamState {
public:
    InFileStream() = default;
    InFileStream(const IString& path, FileMode mode) { open(path, mode); }
    ~InFileStream();
    InFileStream(const InFileStream&) = delete;
    InFileStream& operator=(const InFileStream&) = delete;

    // Opens an existing regular file for reading; never creates one, and never blocks: a named
    // pipe, socket, device or directory is a failed open. Returns good().
    bool open(const IString& path, FileMode mode);
    // Reads the regular file that fd is open on, from its start, through a descriptor of its own
    // (fd stays the caller's; the two share the file's offset, which only this stream moves).
    // The file is not opened a second time by its name, which may since lead elsewhere.
    bool openHandle(int fd, FileMode mode);
    bool close();
    bool isOpen() const { return fd_ >= 0; }
    int handle() const { return fd_; }
    // Size in bytes through the file status of the open handle; false when it cannot be read.
    bool fileSize(std::uint64_t& size) const;
    // Size and permission bits (the low nine mode bits) of the open handle; false when unreadable.
    bool fileStatus(std::uint64_t& size, unsigned& permissions) const;
    // The identity of the open file; false when not open.
    bool fileId(FileId& id) const;

    // Reads one line into buf (capacity n, NUL-terminated): at most n - 1 characters are stored.
    // A line feed met before that is consumed and not stored; a line of n - 1 or more characters
    // leaves the rest (and its line feed) for the next call. Dropped CRs count toward the n - 1
    // (all but the one of a line's CR LF), so one call never takes more than n + 1 bytes of the
    // file, a final Ctrl-Z aside: a line of many CRs arrives as several empty lines. At the end of the file
    // the stream gets eof; it gets fail only when nothing at all could be read. Returns the number of
    // characters extracted (stored characters plus a consumed line feed).
    std::size_t getline(char* buf, std::size_t n);
    // Text mode: as getline, but a plain line (no control character before its LF or CR LF, and
    // shorter than n) is left where it lies in the stream's buffer: view points at it there,
    // without a terminating NUL, valid until the buffer is next refilled (see ensureAvailable).
    // Any other line is read into buf as getline does, and view points at buf.
    std::size_t getlineView(char* buf, std::size_t n, const char*& view);
    // Refills the buffer now, unless at least n bytes (or the rest of the file) are in it, so that
    // reading n bytes from here on does not refill it (and so keeps views valid). False when the
    // buffer cannot hold that many (n above bufferCapacity()): then a refill may come, and a
    // reader that must keep lines copies them (getline) instead of viewing them.
    bool ensureAvailable(std::size_t n);
    // The most a stream's buffer holds, fixed when the program is built. A stream starts with
    // what its file needs (at least a few KiB, the whole file where that is less) and grows to
    // this size only when the file turns out to hold more.
    static std::size_t bufferCapacity();
    // The size of this stream's buffer now (0 when closed).
    std::size_t bufferSize() const { return buf_.capacity(); }
    // Reads up to n bytes; fewer than n sets eof and fail. Returns the count read.
    std::size_t read(char* buf, std::size_t n);
    std::size_t gcount() const { return gcount_; }
    // Whether the last getline or getlineView took its line's line feed (false for a piece of a
    // longer line, and for a last line without one).
    bool lineEnded() const { return lineEnded_; }
    // Binary mode: like read(), but the bytes stay in the stream's buffer. Returns a pointer to
    // them (count in got), valid until the next operation on the stream; at least 64 readable
    // bytes follow them, whose contents are undefined. n is at most bufferCapacity().
    const char* readView(std::size_t n, std::size_t& got);

    // The bytes buffered from the read position on, as the file holds them (carriage returns
    // too, in either mode), and their count; at least 64 readable bytes follow them. Valid until
    // the next operation on the stream. consume(n) then takes the first n of them as read.
    const char* bufferedBytes(std::size_t& count) const {
        count = fd_ < 0 ? 0 : end_ - pos_;
        return buf_.data() + pos_;
    }
    void consume(std::size_t n) { pos_ += n; }

    // Byte offset in the file of the next character to be read; -1 when not open. Inline: the
    // decoder asks for it at every line.
    std::int64_t tell() const { return fd_ < 0 ? -1 : bufStart_ + static_cast<std::int64_t>(pos_); }
    // Moves to a byte offset and clears eof; sets fail when not open or the offset is bad.
    bool seek(std::int64_t offset);

private:
    // The rest of an open once fd_ is set (or not): the buffer and the state; known is the file's
    // status when it has been read already.
    bool started(FileMode mode, const struct stat* known);
    bool fill();
    // Peeks whether a Ctrl-Z at the current position is the last byte of the file.
    bool atFinalCtrlZ();

    int fd_ = -1;
    FileMode mode_ = FileMode::binary;
    StreamBuffer buf_;
    std::size_t pos_ = 0, end_ = 0;
    std::int64_t bufStart_ = 0; // file offset of buf_[0]
    bool atEof_ = false;        // the last fill read nothing more
    std::size_t gcount_ = 0;
    bool lineEnded_ = false;
};

class OutFileStream : public FileStreamState {
public:
    // replace: create or empty; append: create or keep; createNew: create, failing (EEXIST) when
    // anything stands at the name; existing: open a file that exists, without emptying it and
    // without waiting for a reader where the file is a pipe.
    enum OpenFlags { replace, append, createNew, existing };
    OutFileStream() = default;
    ~OutFileStream();
    OutFileStream(const OutFileStream&) = delete;
    OutFileStream& operator=(const OutFileStream&) = delete;

    // Opens the file for writing as flags say. Never blocks: a path that is not a regular file
    // (named pipe, socket, device) is a failed open (ENXIO) and is left untouched. Returns good();
    // on failure lastError() tells why.
    bool open(const IString& path, FileMode mode, OpenFlags flags = replace);
    // Takes over fd, a file open for writing, as if it had been opened here; false (fd closed)
    // when the stream is open already.
    bool adopt(int fd, FileMode mode);
    // Empties the open file (nothing buffered may be pending). False when it could not be done.
    bool truncate();
    // The identity of the open file; false when not open.
    bool fileId(FileId& id) const;
    // The error number (errno) of the last open, truncate, write or close that failed; 0 when
    // none did. A failed write sets bad at once, so that a writer can stop there.
    int lastError() const { return lastError_; }
    // Flushes and closes; false (and fail set) when anything written could not reach the file.
    bool close();
    bool isOpen() const { return fd_ >= 0; }
    int handle() const { return fd_; }
    FileMode mode() const { return mode_; }

    OutFileStream& write(const char* data, std::size_t n);
    OutFileStream& write(const IString& text) { return write(text.c_str(), text.length()); }
    OutFileStream& put(char c);
    // A line end: LF, which text mode writes as CR LF.
    OutFileStream& newLine() { return put('\n'); }
    // n characters that hold no line feed, then a line end: the same bytes as write and newLine,
    // without looking for line feeds in the text.
    OutFileStream& writeLine(const char* data, std::size_t n);
    bool flush();
    // Room for n bytes written in place, as they are in either mode, or null when the stream
    // cannot take them (closed, bad, or n larger than a buffer). commit(k) then takes the first k
    // of them (k at most n) as written, and commitLine(k) the first k and a line end (CR LF in
    // text mode, LF in binary mode; k + 2 at most n); the other bytes of the room are not written.
    char* room(std::size_t n);
    // The same, with all the room the buffer has now (at least n bytes) in size, so that a writer
    // can put many pieces there before it commits them.
    char* room(std::size_t n, std::size_t& size);
    void commit(std::size_t n) {
        used_ += n;
        written_ += n;
    }
    void commitLine(std::size_t n) {
        char* end = buf_.data() + used_ + n;
        if (mode_ == FileMode::text)
            *end++ = '\r';
        *end++ = '\n';
        commit(static_cast<std::size_t>(end - (buf_.data() + used_)));
    }
    // Grows the buffer at once to hold `bytes` (at most InFileStream::bufferCapacity()), for a
    // writer that knows about how much is coming: grown as it fills, it is copied and gets new
    // pages at every step.
    void reserve(std::uint64_t bytes);
    // Bytes that have gone to this stream since it was opened, as they are on disk.
    std::uint64_t bytesWritten() const { return written_; }
    // The size of the stream's buffer now: it starts small and grows with what is written, up to
    // InFileStream::bufferCapacity(); 0 when closed.
    std::size_t bufferSize() const { return buf_.capacity(); }

private:
    // The state of a stream that has just begun writing on fd_.
    void startWriting(FileMode mode);
    void rawWrite(const char* data, std::size_t n);
    OutFileStream& writeBinary(const char* data, std::size_t n);
    // Room for n more bytes in the buffer: it grows while it may, else it is flushed. False when
    // n bytes cannot fit even in an empty buffer of the largest size.
    bool makeRoom(std::size_t n);

    int fd_ = -1;
    FileMode mode_ = FileMode::binary;
    StreamBuffer buf_;
    std::size_t used_ = 0;
    std::uint64_t written_ = 0;
    int lastError_ = 0;
};
