// The decode job's searches: where the data of a part begins, and what the lines between
// sections of data tell (begin lines, end lines, size lines, damaged lines).
//
// Outside the data (before a begin line, after an end line) a search looks for a begin line or a
// run of eight full lines. Inside the data (after a begin line, at the top of a later part, after
// a line that ended a section) it looks for the next body line, so that nothing between the
// begin line and the data, and no header lines at the top of a later part, cost a line of data.
// Lines skipped inside the data that carried data, or that stood between data lines of the same
// part, are reported as damaged data (once per output).
#include "decode.h"

#include "iexception.h"
#include "messagetext.h"

#include <cstring>

namespace {
constexpr unsigned long messageLinesOutOfOrder = 5001;
constexpr unsigned runLength = 8;
constexpr std::uint32_t searchLimit = 256;
constexpr unsigned largestLineLength = 45;
constexpr std::size_t fullLineLength = 61;
constexpr char sizeLinePrefix[] = "original file size ";
constexpr char sizeLineSuffix[] = " bytes";

bool StartsWith(const DecodeLine& line, const char* prefix, std::size_t length) {
    return line.length >= length && std::memcmp(line.chars, prefix, length) == 0;
}
} // namespace

bool UUDecode::CodeCharacters(const DecodeLine& line, std::size_t from) const {
    for (std::size_t i = from; i < line.length; ++i)
        if (decodeTable[static_cast<unsigned char>(line.chars[i])] > 63)
            return false;
    return true;
}

bool UUDecode::IsBodyLine(const DecodeLine& line) const {
    if (line.length == 0)
        return false;
    const unsigned n = decodeTable[static_cast<unsigned char>(line.chars[0])];
    // One character more than the groups take is allowed; fewer, where trailing blanks were cut.
    return n <= largestLineLength && line.length <= 2 + (n + 2) / 3 * 4 && CodeCharacters(line, 1);
}

bool UUDecode::IsFullBodyLine(const DecodeLine& line) const {
    return line.length >= fullLineLength && line.length <= fullLineLength + 1 && line.chars[0] == 'M' &&
           CodeCharacters(line, 1);
}

bool UUDecode::IsEndLine(const DecodeLine& line) const {
    return KindOf(line.chars) == endLine;
}

bool UUDecode::IsBodyOrEndLine(const DecodeLine& line) const {
    return IsBodyLine(line) || IsEndLine(line);
}

bool UUDecode::LooksLikeData(const DecodeLine& line) const {
    // A body line, or one whose length character alone was damaged.
    return line.length > 0 && CodeCharacters(line, 1) &&
           (decodeTable[static_cast<unsigned char>(line.chars[0])] <= 63 ||
            (line.length >= fullLineLength && line.length <= fullLineLength + 1));
}

void UUDecode::SkipRestOfLine() {
    DecodeLine piece;
    while (!inputFile.lineEnded() && inputFile.good())
        if (!ReadLine(piece))
            break;
}

void UUDecode::StartSection() {
    if (inData)
        ReportDamage(); // the data before this begin line never reached its end line
    inData = true;
    endReached = false;
    partHasData = false;
    strayLines = shortLineSeen = false;
    sectionStart = outputFile.bytesWritten();
}

void UUDecode::EndSection() {
    if (strayLines)
        ReportDamage();
    inData = false;
    endReached = true;
    strayLines = false;
    // The size line that may follow the end line says how long the output must be.
    if (!inputFile.good())
        return;
    const std::int64_t lineStart = inputFile.tell();
    DecodeLine line;
    if (!ReadLine(line))
        return;
    const std::size_t prefix = sizeof sizeLinePrefix - 1, suffix = sizeof sizeLineSuffix - 1;
    std::size_t i = prefix;
    std::uint64_t size = 0;
    for (; i < line.length && i < prefix + 19 && line.chars[i] >= '0' && line.chars[i] <= '9'; ++i)
        size = size * 10 + static_cast<unsigned>(line.chars[i] - '0');
    const bool sizeLine = StartsWith(line, sizeLinePrefix, prefix) && i > prefix && line.length == i + suffix &&
                          std::memcmp(line.chars + i, sizeLineSuffix, suffix) == 0;
    if (!sizeLine) {
        inputFile.seek(lineStart); // any other line is left to the search
        return;
    }
    ++linesRead;
    const std::uint64_t decoded = outputFile.bytesWritten() - sectionStart;
    if (size != decoded && !sizeDiffers) {
        sizeDiffers = true;
        announcedSize = size;
        decodedSize = decoded;
    }
}

void UUDecode::ReportDamage() {
    IInvalidRequest error(MessageText(messageLinesOutOfOrder), 0, IException::unrecoverable);
    error.addLocation({"decode", "UUDecode::SeekEncodedData()", 413});
    ReportBadData(error);
}

bool UUDecode::SeekEncodedData() {
    return inData ? SeekBodyLine() : SeekRun();
}

bool UUDecode::SeekBodyLine() {
    DecodeLine line;
    for (std::uint32_t read = 0; read < searchLimit && inputFile.good(); ++read) {
        ++linesRead;
        const std::int64_t lineStart = inputFile.tell();
        if (!ReadLine(line))
            break;
        if (KindOf(line.chars) == endLine) {
            EndSection();
            return false; // what follows is searched outside the data
        }
        if (StartsWith(line, "begin ", 6)) {
            NoteBeginMode(line);
            SkipRestOfLine();
            StartSection();
            continue;
        }
        // Where a window will take the line: a full line, or a body line that an end line
        // follows within the window's other three places. A full line whose trailing blanks
        // were cut (a mailer or an editor did it) is shorter; a body line after it tells.
        if (IsFullBodyLine(line) ||
            (IsBodyLine(line) && (EndAhead(3) || (line.chars[0] == 'M' && LineAhead(1, &UUDecode::IsBodyOrEndLine))))) {
            if (strayLines)
                ReportDamage();
            strayLines = false;
            inputFile.seek(lineStart);
            return true;
        }
        if (line.length == 0)
            continue; // an empty line carries nothing
        if (LooksLikeData(line))
            ReportDamage();
        else if (partHasData)
            strayLines = true; // damage only if more data of this part follows
    }
    return false;
}

bool UUDecode::SeekRun() {
    unsigned recorded = 0;
    std::uint32_t index[runLength] = {};
    std::uint32_t lineIndex = 0;
    std::int64_t runStart = 0;
    DecodeLine line;
    do {
        ++linesRead;
        const std::int64_t lineStart = inputFile.tell();
        ReadLine(line);
        if (StartsWith(line, "begin ", 6)) {
            // The data follows, after whatever lines stand between: searched as data.
            NoteBeginMode(line);
            SkipRestOfLine();
            StartSection();
            return SeekBodyLine();
        }
        // Table lines are passed over: every file is decoded with the standard table.
        if (std::strncmp(line.chars, "table", 5) != 0 && KindOf(line.chars) == fullLine) {
            if ((recorded == 1 && index[0] != lineIndex - 1) || (recorded == 2 && index[1] != lineIndex - 1))
                recorded = 0;
            if (recorded == 0)
                runStart = lineStart;
            index[recorded++] = lineIndex;
        }
        ++lineIndex;
    } while (inputFile.good() && recorded < runLength && lineIndex < searchLimit);

    auto consecutive = [&] {
        for (unsigned k = 1; k < recorded; ++k)
            if (index[k] != index[0] + k)
                return false;
        return true;
    };
    if (recorded < runLength) {
        // A run still growing when the search stops at its limit is searched again from its
        // first line, so that none of its lines is lost.
        if (recorded > 0 && inputFile.good() && index[recorded - 1] == lineIndex - 1 && consecutive())
            inputFile.seek(runStart);
        return false;
    }
    if (!consecutive()) {
        IInvalidRequest error(MessageText(messageLinesOutOfOrder), 0, IException::unrecoverable);
        error.addLocation({"decode", "UUDecode::SeekEncodedData()", 413});
        throw error;
    }
    // Back to the run's first line by the offset recorded there: right for CR LF and LF alike.
    StartSection();
    inputFile.seek(runStart);
    return true;
}
