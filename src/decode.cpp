#include "decode.h"

#include "globals.h"
#include "groupdecoder.h"
#include "iexception.h"
#include "joboutput.h"
#include "jobprogress.h"
#include "messagetext.h"
#include "pathhelpers.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr unsigned long messageLinesOutOfOrder = 5001;
constexpr unsigned long messageInvalidCharacter = 5002;
constexpr unsigned long messageInputInUse = 5155;
constexpr unsigned long messageNotReadable = 32933;
constexpr unsigned long messageSizeDiffers = 5100;
constexpr unsigned long messageNotDeleted = 5010;
constexpr unsigned long messageOutputGone = 5173;
// The line that the location of an invalid character in the data names: a fixed number rather
// than this file's line, so that a report names the same place however the code around it moves.
constexpr unsigned long invalidCharacterLine = 510;
} // namespace

UUDecode::UUDecode(const DecodeEntry& entry, JobProgress* progress, EncodeQuestions* questions)
    : DecodeEntry(entry), progress(progress), questions(questions) {
    stopRequestsAtStart = stopRequests;
    ResetDecodeTable();
}

UUDecode::~UUDecode() = default;

UUDecode::LineKind UUDecode::KindOf(const char* text) {
    if (text[0] == 'M')
        return fullLine;
    return std::strncmp(text, "end", 3) == 0 ? endLine : otherLine;
}

bool UUDecode::StopRequested() const {
    return stopRequested == 1 || stopRequests != stopRequestsAtStart;
}

void UUDecode::ResetDecodeTable() {
    std::memset(decodeTable, 0xFF, sizeof decodeTable);
    for (unsigned c = 0x20; c <= 0x5F; ++c)
        decodeTable[c] = static_cast<unsigned char>(c - 0x20);
    decodeTable[static_cast<unsigned char>('`')] = 0;
}

bool UUDecode::ReadLine(DecodeLine& line) {
    line.text[0] = '\0';
    const std::size_t extracted = inputFile.getlineView(line.text, DecodeLine::readBuffer, line.chars);
    line.endOffset = inputFile.tell();
    // A line left in the stream's buffer always had its line end taken.
    if (line.chars != line.text) {
        line.length = extracted - 1;
        return true;
    }
    return CopiedLineRead(line, extracted);
}

bool UUDecode::ReadLineCopy(DecodeLine& line) {
    line.text[0] = '\0';
    line.chars = line.text;
    const std::size_t extracted = inputFile.getline(line.text, DecodeLine::readBuffer);
    line.endOffset = inputFile.tell();
    return CopiedLineRead(line, extracted);
}

bool UUDecode::CopiedLineRead(DecodeLine& line, std::size_t extracted) {
    // The characters stored; a NUL among them (where the text ends) is found by the decoding.
    line.length = extracted > 0 && line.text[extracted - 1] == '\0' ? extracted - 1 : extracted;
    // A piece of nothing but dropped CRs extracts nothing, yet the file goes on.
    return extracted > 0 || !inputFile.fail();
}

bool UUDecode::RoomForLines() {
    // A window's four lines and the look-ahead past the last of them; one read takes at most
    // readBuffer + 1 bytes of the file.
    return inputFile.ensureAvailable((4 + lookAheadLines) * (DecodeLine::readBuffer + 2) + 64);
}

int UUDecode::EndAhead(std::size_t lines) {
    int found = 0;
    LookAhead(lines,
              [&found](const DecodeLine& line) { return found = UUDecode::KindOf(line.chars) == endLine; });
    return found;
}

unsigned UUDecode::ReadWindow(DecodeWindow& window) {
    window.linesRead = 0;
    window.allFull = false;
    // Where the buffer holds the window and its look-ahead, no refill moves the lines that stay
    // in it while the window is in use; where it cannot, the lines are copied.
    const bool views = RoomForLines();
    if (inputFile.good()) {
        for (unsigned i = 0; i < 4; ++i) {
            if (!(views ? ReadLine(window.line[i]) : ReadLineCopy(window.line[i])))
                break;
            ++window.linesRead;
            if (!inputFile.good())
                break;
        }
    }
    for (unsigned i = 0; i < window.linesRead; ++i) {
        const DecodeLine& line = window.line[i];
        // A full line as encoders write it; its characters are checked as it is decoded.
        if (line.length >= 61 && line.length <= 62 && line.chars[0] == 'M')
            continue;
        // Any other line is judged with the lines after it, read again from behind it. The window
        // ends with it: the lines after it are read again by the next window or search.
        if (i + 1 < window.linesRead) {
            inputFile.clear(inputFile.rdstate() & FileStreamState::badbit);
            inputFile.seek(line.endOffset);
        }
        return Judge(FormOf(line.chars, line.length), i > 0 || afterDataLine) == Verdict::decode ? i + 1 : i;
    }
    window.allFull = window.linesRead == 4;
    return window.linesRead;
}

void UUDecode::CheckShortLines(const DecodeWindow& window, unsigned count) {
    for (unsigned i = 0; i < count; ++i) {
        const DecodeLine& line = window.line[i];
        const bool full = line.length > 0 && line.chars[0] == 'M';
        // Only the last data line is short: data after one means a damaged line.
        if (shortLineSeen &&
            (full || (line.length > 0 && decodeTable[static_cast<unsigned char>(line.chars[0])] != 0)))
            ReportDamage();
        if (!full)
            shortLineSeen = true;
    }
}

void UUDecode::ThrowInvalidCharacter() {
    IInvalidRequest error(MessageText(messageInvalidCharacter), 0, IException::unrecoverable);
    error.addLocation({"decode", "UUDecode::Decode(ofstream&)", invalidCharacterLine});
    throw error;
}

void UUDecode::CountDecodedLine(double percentPerLine) {
    previousPercent = lastPercent;
    ++linesRead;
    // Without an estimate (lineEstimate 0) no percentage is shown, as for small inputs. The
    // percentage is worked out only from a line shortly before it can change (percentCheckAt,
    // one line early against rounding), since it changes at most once per 1/percentPerLine lines.
    if (percentPerLine > 0 && linesRead >= percentCheckAt) {
        const double percent = percentPerLine * linesRead;
        if (percent < 18446744073709551615.0)
            lastPercent = static_cast<std::uint32_t>(static_cast<std::uint64_t>(percent));
        const double nextChange = (static_cast<double>(lastPercent) + 1.0) / percentPerLine - 1.0;
        percentCheckAt =
            nextChange > 0 && nextChange < 4294967295.0 ? static_cast<std::uint32_t>(nextChange) : 0;
    }
    if (previousPercent < lastPercent && lastPercent <= 100)
        progress->ShowPercent(lastPercent);
}

void UUDecode::CountDecodedLines(std::size_t lines, double percentPerLine) {
    while (lines > 0) {
        if (percentPerLine > 0 && linesRead + 1 >= percentCheckAt) {
            CountDecodedLine(percentPerLine);
            --lines;
            continue;
        }
        // The lines before the one from which the percentage can change are counted at once (the
        // count wraps as the line number does).
        const std::size_t counted =
            percentPerLine > 0 ? std::min<std::size_t>(std::uint32_t(percentCheckAt - 1 - linesRead), lines)
                               : lines;
        previousPercent = lastPercent;
        linesRead += static_cast<std::uint32_t>(counted);
        lines -= counted;
    }
}

void UUDecode::LearnZeroCharacter(const DecodeWindow& window, unsigned count) {
    // From the first lines of data that show it. (A line that decoding completed with blanks was
    // one whose blanks were cut, so written with blanks.)
    for (unsigned i = 0; i < count && zeroCharacter == ZeroCharacter::unknown; ++i)
        zeroCharacter = ZeroCharacterOf(window.line[i]);
}

void UUDecode::DecodeLineTo(DecodeLine& line, OutFileStream& output) {
    unsigned char bytes[GroupDecodeWriteSize(21)];
    if (line.length > 0) {
        // A line that holds every group its length asks for is decoded where it lies.
        const unsigned n = decodeTable[static_cast<unsigned char>(line.chars[0])];
        const std::size_t groups = (n + 2) / 3;
        if (n <= 63 && line.length >= 1 + groups * 4 && DecodeGroups(line.chars + 1, groups, bytes)) {
            output.write(reinterpret_cast<const char*>(bytes), n);
            return;
        }
    }
    DecodeCheckedLineTo(line, output);
}

void UUDecode::DecodeCheckedLineTo(DecodeLine& line, OutFileStream& output) {
    const LineForm form = FormOf(line.chars, line.length);
    // A zero-length line (an empty one counts as a single blank) carries nothing.
    if (form.shape == LineForm::empty || (form.shape == LineForm::body && form.bytes == 0))
        return;
    const bool whole = form.bodyOrCut();
    if (!whole && !(form.shape == LineForm::damaged && form.bytes <= 45))
        throw LineOfText{}; // nothing written
    // In the line's own buffer, its groups completed with blanks: after a NUL byte (where the text
    // ends), and where trailing blanks were cut or replaced by tabs.
    if (line.chars != line.text)
        std::memcpy(line.text, line.chars, line.length);
    line.chars = line.text;
    char* text = line.text;
    const unsigned n = form.bytes;
    const std::size_t groups = (n + 2) / 3;
    const std::size_t kept = whole ? form.chars : std::min(line.length, 1 + groups * 4);
    std::memset(text + kept, ' ', 1 + groups * 4 + 32 - kept);
    unsigned char bytes[GroupDecodeWriteSize(21)];
    if (DecodeGroups(text + 1, groups, bytes)) {
        output.write(reinterpret_cast<const char*>(bytes), n);
        return;
    }
    // A character or two outside the code: the groups before the first bad one are written.
    std::size_t produced = 0;
    const char* group = text + 1;
    for (int left = static_cast<int>(n); left > 0; left -= 3, group += 4) {
        if (!DecodeGroup(group, bytes + produced)) {
            output.write(reinterpret_cast<const char*>(bytes), produced);
            ThrowInvalidCharacter();
        }
        produced += left < 3 ? static_cast<std::size_t>(left) : 3;
    }
    output.write(reinterpret_cast<const char*>(bytes), produced);
}

namespace {
// The length, line end included, of a full line as encoders write it at text: "M", the 60
// characters of its 15 groups (checked as they are decoded) and at most one more character of
// the code's range, then LF or CR LF. 0 for any other line. At least 64 bytes are readable.
std::size_t FullLineLength(const char* text) {
    if (text[0] != 'M')
        return 0;
    const char after = text[61];
    if (after == '\n')
        return 62;
    if (after == '\r')
        return text[62] == '\n' ? 63 : 0; // a carriage return of its own is dropped: left to the reader
    if (after < 0x20 || after > 0x60)
        return 0;
    if (text[62] == '\n')
        return 63;
    return text[62] == '\r' && text[63] == '\n' ? 64 : 0;
}
} // namespace

bool UUDecode::DecodeFullWindows(OutFileStream& output, double percentPerLine) {
    // What ReadWindow and Decode do with a window of four full lines, once the zero character is
    // known and no short line has come: each line's groups are decoded and written, and the lines
    // are counted. Any other window goes the way of every line, from its start. The windows are
    // taken as many at a time as lie whole in the input's buffer and fit the output's.
    if (!fullWindows || shortLineSeen || zeroCharacter == ZeroCharacter::unknown)
        return true;
    constexpr std::size_t longestWindow = 4 * 64;
    constexpr std::size_t windowBytes = 4 * 45;
    constexpr std::size_t mostWindows = 64;
    const char* lines[4 * mostWindows];
    std::size_t windowEnds[mostWindows];
    for (;;) {
        if (!inputFile.good() || !inputFile.ensureAvailable(longestWindow))
            return true;
        std::size_t available = 0;
        const char* text = inputFile.bufferedBytes(available);
        std::size_t roomSize = 0;
        auto* out =
            reinterpret_cast<unsigned char*>(output.room(windowBytes + fullLinesDecodeSlack, roomSize));
        if (!out)
            return true;
        std::size_t windows = 0;
        bool otherLine = false;
        for (std::size_t taken = 0; windows < mostWindows && taken + longestWindow <= available &&
                                    (windows + 1) * windowBytes + fullLinesDecodeSlack <= roomSize;) {
            for (std::size_t i = 0; i < 4 && !otherLine; ++i) {
                const std::size_t length = FullLineLength(text + taken);
                lines[4 * windows + i] = text + taken + 1;
                taken += length;
                otherLine = length == 0;
            }
            if (otherLine)
                break;
            windowEnds[windows++] = taken;
        }
        // A window with a character outside the code is not committed: it is read again line by line.
        const std::size_t decoded = DecodeFullLines(lines, 4 * windows, out) / 4;
        if (decoded == 0)
            return true;
        output.commit(decoded * windowBytes);
        inputFile.consume(windowEnds[decoded - 1]);
        CountDecodedLines(4 * decoded, percentPerLine);
        if (StopRequested() || output.bad())
            return false;
        if (otherLine || decoded < windows)
            return true;
    }
}

int UUDecode::Decode(OutFileStream& output) {
    const double percentPerLine = lineEstimate ? 100.0 / lineEstimate : 0.0;
    DecodeWindow window;
    std::int64_t windowStart = inputFile.tell();
    unsigned count = ReadWindow(window);
    if (count > 0)
        dataSinceBegin = afterDataLine = true;
    while (count > 0) {
        if (!window.allFull || shortLineSeen)
            CheckShortLines(window, count);
        unsigned i = 0;
        try {
            for (; i < count; ++i) {
                DecodeLineTo(window.line[i], output);
                CountDecodedLine(percentPerLine);
            }
        } catch (const LineOfText&) {
            // A line of a full line's shape that is text: left to the search, from its start.
            inputFile.clear(inputFile.rdstate() & FileStreamState::badbit);
            inputFile.seek(i == 0 ? windowStart : window.line[i - 1].endOffset);
            return 1;
        }
        if (zeroCharacter == ZeroCharacter::unknown) [[unlikely]]
            LearnZeroCharacter(window, count);
        // A stop request, or an output that can no longer be written: nothing more is decoded.
        if (StopRequested() || output.bad())
            return 0;
        if (count < window.linesRead) {
            // The lines behind the data are left to the next search (an end line, or a stray
            // line inside a body, which must not take the full lines after it with it).
            inputFile.clear(inputFile.rdstate() & FileStreamState::badbit);
            inputFile.seek(window.line[count - 1].endOffset);
            return 1;
        }
        windowStart = window.line[count - 1].endOffset;
        const std::int64_t behindWindow = inputFile.tell();
        if (!DecodeFullWindows(output, percentPerLine))
            return 0;
        if (inputFile.tell() != behindWindow)
            windowStart = inputFile.tell();
        count = ReadWindow(window);
    }
    // So is a window that decided nothing, from its first line on.
    if (window.linesRead > 0) {
        inputFile.clear(inputFile.rdstate() & FileStreamState::badbit);
        inputFile.seek(windowStart);
    }
    return 1;
}

void UUDecode::EstimateLines() {
    std::uint64_t sum = 0;
    for (const IString& part : parts) {
        // Each part is opened once, when it is claimed: the estimate takes the sizes the parts
        // had then (a part without a claim as the directory has it).
        std::uint64_t size = 0;
        if (claims.InputSize(part, size) || FileSizeOf(part, size))
            sum += size;
    }
    partsSize = sum;
    const std::uint64_t lines = sum / 62;
    // Below 50 lines the estimate wraps to a huge number, so no percentage is ever shown.
    lineEstimate = lines < 50 ? static_cast<std::uint32_t>(lines - 50)
                              : static_cast<std::uint32_t>(std::min<std::uint64_t>(lines - 50, UINT32_MAX));
}

bool UUDecode::OpenInput(const IString& path) {
    // A part is read through its claim: it is opened once, and what is read is the file claimed.
    const int claimed = claims.InputHandle(path);
    if (claimed >= 0 ? !inputFile.openHandle(claimed, FileMode::text) : !inputFile.open(path, FileMode::text))
        return false;
    SkipByteOrderMark(inputFile);
    return SeekEncodedData();
}

void UUDecode::Report(unsigned long messageId, const IString& path) {
    IAccessError error(MessageText(messageId, {FileNameOf(path)}), 0, IException::unrecoverable);
    error.addLocation({"decode", "UUDecode::DecodeAllParts()", __LINE__});
    progress->ShowError(error);
}

bool UUDecode::OpenOutput() {
    for (const IString& part : parts)
        if (!claims.AddInput(part)) {
            Report(messageInputInUse, part);
            return false;
        }
    // Whether a user's file may be replaced was settled before the job was made; a file that
    // appeared since is asked about.
    const IString asked = outputPath;
    if (!JobOutput::Open(claims, outputPath, MayOverwrite(), outputFile, FileMode::binary, questions,
                         *progress))
        return false;
    if (outputPath != asked)
        progress->SetOutputName(outputPath, true);
    return true;
}

void UUDecode::NoteBeginMode(const DecodeLine& line) {
    if (beginMode >= 0)
        return; // the first begin line names the output
    std::size_t i = 6;
    while (i < line.length && (line.chars[i] == ' ' || line.chars[i] == '\t'))
        ++i;
    unsigned mode = 0;
    bool digits = false;
    for (; i < line.length && line.chars[i] >= '0' && line.chars[i] <= '7'; ++i, digits = true)
        mode = (mode << 3 | static_cast<unsigned>(line.chars[i] - '0')) & 07777;
    if (digits)
        beginMode = static_cast<int>(mode);
}

unsigned UUDecode::OutputPermissions() const {
    const unsigned allowed = FileClaims::NewFilePermissions();
    return beginMode < 0 ? allowed : static_cast<unsigned>(beginMode) & 0666u & allowed;
}

void UUDecode::ReportBadData(const IException& error) {
    if (!badDataReported)
        progress->ShowError(error);
    badDataReported = true;
}

int UUDecode::DecodeAllParts() {
    outputCommitted = false;
    if (!OpenOutput())
        return 1;
    EstimateLines();
    // The output's buffer at once as large as the data of full lines in the parts would need.
    outputFile.reserve(partsSize / 62 * 45);
    ResetDecodeTable();
    inData = endReached = badDataReported = sizeDiffers = secondFile = holding = false;
    zeroCharacter = ZeroCharacter::unknown;
    sectionStart = 0;
    beginMode = -1;
    readFailed = false;
    const bool stopped = DecodeParts();
    int failure = stopped || readFailed ? 1 : 0;
    // Another file's data was reported where it was met.
    const bool readWhole = !stopped && !secondFile;
    if (readWhole && !endReached) {
        // The data never reached its end line (a part missing, or one too short to be taken for
        // encoded text): the output is incomplete.
        IInvalidRequest error(MessageText(messageLinesOutOfOrder), 0, IException::unrecoverable);
        error.addLocation({"decode", "UUDecode::DecodeAllParts()", __LINE__});
        ReportBadData(error);
    } else if (readWhole && sizeDiffers) {
        IInvalidRequest error(MessageText(messageSizeDiffers, {FileNameOf(outputPath), IString(decodedSize),
                                                               IString(announcedSize)}),
                              0, IException::unrecoverable);
        error.addLocation({"decode", "UUDecode::DecodeAllParts()", __LINE__});
        ReportBadData(error);
    }
    if (badDataReported)
        failure = 1;
    return FinishOutput(failure, stopped);
}

bool UUDecode::DecodeParts() {
    bool stopped = false;
    for (const IString& part : parts) {
        // A later part is searched like the first: its data may follow lines of text.
        currentPart = part;
        afterDataLine = false;
        bool found = false;
        try {
            found = OpenInput(part);
        } catch (const IException& error) {
            ReportBadData(error);
        }
        if (!inputFile.isOpen()) {
            readFailed = true;
            Report(messageNotReadable, part);
            continue;
        }
        progress->SetInputName(part);
        progress->ShowRowContents();
        while (inputFile.good() && !stopped && !secondFile) {
            const std::int64_t sectionAt = inputFile.tell();
            const bool decodingHere = found;
            try {
                if (found && Decode(outputFile) == 0)
                    stopped = true;
            } catch (const IException& error) {
                ReportBadData(error);
            }
            if (stopped || !inputFile.good() || outputFile.bad())
                break;
            try {
                found = SeekEncodedData();
            } catch (const IException& error) {
                found = false;
                ReportBadData(error);
            }
            if (decodingHere && found && inputFile.tell() == sectionAt) {
                // Nothing was taken from here: the line is passed over rather than read forever.
                DecodeLine line;
                ReadLine(line);
                found = false;
                ReportDamage();
            }
        }
        if (inputFile.bad()) {
            // A read error cut the part short: the output misses what came after it.
            readFailed = true;
            Report(messageNotReadable, part);
        }
        inputFile.close();
        // A write that failed ends the job at once: nothing after it could reach the output.
        if (outputFile.bad())
            stopped = true;
        if (stopped || secondFile)
            break;
    }
    return stopped;
}

int UUDecode::FinishOutput(int failure, bool stopped) {
    const bool writeFailed = outputFile.bad();
    if (!outputFile.close() || writeFailed) {
        JobOutput::ReportWriteFailure(*progress, outputPath, outputFile.lastError());
        claims.DiscardOutput(outputPath);
        return 1;
    }
    if (stopped) {
        // A stopped job leaves no cut output behind; a user's file it was to replace stays.
        claims.DiscardOutput(outputPath);
        return 1;
    }
    // On disk at once only when it replaces a file; before its parts go, DeleteSources sees to it.
    outputCommitted = JobOutput::Commit(claims, outputPath, OutputPermissions(), false, questions, *progress);
    return outputCommitted ? failure : 1;
}

void UUDecode::ReportPart(unsigned long messageId, const IString& part) {
    const IString text = MessageText(messageId, {FileNameOf(part)});
    if (showPartBox) {
        showPartBox(text);
        return;
    }
    IAccessError error(text, 0, IException::unrecoverable);
    error.addLocation({"decode", "UUDecode::DeleteSources()", __LINE__});
    progress->ShowError(error);
}

void UUDecode::DeleteSources() {
    if (parts.empty())
        return;
    // Each part goes only while the decoded file stands for it: whole, on disk, and still the
    // file at its name (not deleted or replaced meanwhile).
    if (claims.OutputInPlace(outputPath))
        if (const int error = claims.SyncOutput(outputPath)) {
            JobOutput::ReportWriteFailure(*progress, outputPath, error);
            return;
        }
    for (const IString& part : parts) {
        if (!claims.OutputInPlace(outputPath)) {
            ReportPart(messageOutputGone, outputPath);
            return;
        }
        if (claims.DeleteInput(part) != 0)
            ReportPart(messageNotDeleted, part);
    }
}
