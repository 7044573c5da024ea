// The decode job's searches: where the data of a part begins, and what the lines between
// sections of data tell (begin lines, end lines, size lines, damaged lines).
//
// Outside the data (before a begin line, after an end line) a search looks for a begin line or a
// run of eight full lines. Inside the data (after a begin line, at the top of a later part, after
// a line that ended a section) it looks for the next line of data, so that nothing between the
// begin line and the data, and no header lines at the top of a later part, cost a line of data.
//
// Which lines are data: a full line always; a shorter body line (the last line of the data) when
// an end line follows it within the look-ahead; a line whose trailing blanks were cut where data
// goes on after it, unless the text writes 0 as the backquote (then no blank was ever there to be
// cut). A line whose length disagrees with its length character is text (a signature, a ruler, a
// part header, a quoted reply). Only a line that nearly is a body line, standing where data goes
// on, is reported as damaged data (once per output).
#include "decode.h"

#include "iexception.h"
#include "messagetext.h"
#include "pathhelpers.h"

#include <cstring>

namespace {
constexpr unsigned long messageLinesOutOfOrder = 5001;
constexpr unsigned long messageAnotherFile = 5201;
// The line that the location of a report of damaged data or lines out of order names, wherever
// the decoder meets them: a fixed number rather than this file's line, so that every such report
// names the same place however the code around it moves.
constexpr unsigned long linesOutOfOrderLine = 413;
constexpr unsigned runLength = 8;
constexpr std::uint32_t searchLimit = 256;
constexpr unsigned largestLineBytes = 45;
constexpr char sizeLinePrefix[] = "original file size ";
constexpr char sizeLineSuffix[] = " bytes";

bool StartsWith(const DecodeLine& line, const char* prefix, std::size_t length) {
    return line.length >= length && std::memcmp(line.chars, prefix, length) == 0;
}
} // namespace

void UUDecode::SkipRestOfLine() {
    DecodeLine piece;
    while (!inputFile.lineEnded() && inputFile.good())
        if (!ReadLine(piece))
            break;
}

void UUDecode::StartSection() {
    inData = true;
    endReached = false;
    dataSinceBegin = false;
    shortLineSeen = holding = false;
    afterDataLine = true; // the line after a begin line stands where data begins
    sectionStart = outputFile.bytesWritten();
}

void UUDecode::EndSection() {
    inData = false;
    endReached = true;
    afterDataLine = false;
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
    const bool sizeLine = StartsWith(line, sizeLinePrefix, prefix) && i > prefix &&
                          line.length == i + suffix &&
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
    error.addLocation({"decode", "UUDecode::SeekEncodedData()", linesOutOfOrderLine});
    ReportBadData(error);
}

void UUDecode::SecondFile() {
    // Never merged into this output: the user is told, and the parts are kept.
    IInvalidRequest error(MessageText(messageAnotherFile, {FileNameOf(currentPart), FileNameOf(outputPath)}),
                          0, IException::unrecoverable);
    error.addLocation({"decode", "UUDecode::SeekEncodedData()", __LINE__});
    ReportBadData(error);
    secondFile = true;
    inData = false;
}

bool UUDecode::BeginInsideData() {
    if (dataSinceBegin) {
        SecondFile();
        return false;
    }
    // Nothing was decoded since the data began: the data begins again here.
    SkipRestOfLine();
    StartSection();
    return true;
}

UUDecode::Ahead UUDecode::NextLineAhead() {
    Ahead ahead;
    bool found = false;
    std::size_t lines = 0;
    // Up to four lines are looked at; a fifth only tells that the part goes on after them.
    LookAhead(5, [&](const DecodeLine& line) {
        if (++lines == 5)
            return true;
        const LineForm form = FormOf(line.chars, line.length);
        if (form.shape == LineForm::empty || (form.shape == LineForm::body && form.bytes == 0))
            return false;
        ahead.next = form;
        return found = true;
    });
    ahead.atEnd = !found && lines < 5;
    return ahead;
}

bool UUDecode::ZeroIsBackquote() {
    if (zeroCharacter != ZeroCharacter::unknown)
        return zeroCharacter == ZeroCharacter::backquote;
    // Nothing decoded shows it yet: the data lines ahead may.
    bool backquote = false;
    LookAhead(lookAheadLines, [&backquote](const DecodeLine& line) {
        const LineForm form = FormOf(line.chars, line.length);
        if (form.shape == LineForm::end || form.shape == LineForm::begin)
            return true;
        if (!form.bodyOrCut() || form.bytes == 0)
            return false;
        backquote = form.backquote;
        return form.backquote || form.blank;
    });
    return backquote;
}

UUDecode::ZeroCharacter UUDecode::ZeroCharacterOf(const DecodeLine& line) {
    const std::size_t end = std::min<std::size_t>(line.length, 61);
    for (std::size_t i = 1; i < end; ++i) {
        if (line.chars[i] == '`')
            return ZeroCharacter::backquote;
        if (line.chars[i] == ' ')
            return ZeroCharacter::blank;
    }
    return ZeroCharacter::unknown;
}

Verdict UUDecode::DamageIfDataGoesOn() {
    const Ahead ahead = NextLineAhead();
    const LineForm::Shape next = ahead.next.shape;
    const bool dataGoesOn =
        next == LineForm::body || next == LineForm::cut || next == LineForm::damaged || next == LineForm::end;
    return ahead.atEnd || dataGoesOn ? Verdict::damage : Verdict::skip;
}

Verdict UUDecode::AfterShortLine(const LineForm& form) {
    if (form.uniform)
        return Verdict::skip; // a ruler of the right length
    const Ahead ahead = NextLineAhead();
    if (ahead.atEnd)
        return Verdict::hold; // the part was cut after it (its end line may open the next part)
    const LineForm::Shape next = ahead.next.shape;
    // Data after a short line: a full line whose length character was damaged.
    return next == LineForm::body || next == LineForm::cut || next == LineForm::damaged ? Verdict::damage
                                                                                        : Verdict::skip;
}

Verdict UUDecode::Judge(const LineForm& form, bool afterData) {
    switch (form.shape) {
    case LineForm::end:
        return Verdict::endOfData;
    case LineForm::begin:
        return Verdict::beginLine;
    case LineForm::body:
        if (form.bytes == largestLineBytes)
            return Verdict::decode;
        if (form.bytes == 0)
            return Verdict::skip; // a zero-length line carries nothing
        return EndAhead() ? Verdict::decode : AfterShortLine(form);
    case LineForm::cut: {
        if (form.uniform)
            return Verdict::skip;
        const bool backquote = form.backquote || ZeroIsBackquote();
        // Where the backquote writes 0 no blank was there to be cut: a line with a blank is text
        // ("MORE FOLLOWS", "MD5: ..."), one without is a data line cut short.
        if (backquote && form.blank)
            return Verdict::skip;
        if (form.bytes == largestLineBytes) {
            if (backquote)
                return DamageIfDataGoesOn();
            // A full line whose trailing blanks were cut, where data goes on after it.
            const LineForm::Shape next = NextLineAhead().next.shape;
            return next == LineForm::body || next == LineForm::cut || next == LineForm::end ? Verdict::decode
                                                                                            : Verdict::skip;
        }
        // A shorter line cut so is the last line of the data (in text that writes 0 as the blank
        // most of them are: the filler of their last group is blanks): it follows a line of data
        // or the begin line, and nothing but a zero-length line stands between it and the end
        // line. A part header or a signature ("(3/3)", "-- ") atop a last part that holds the
        // zero-length line alone stands after text; where no blank was cut it is text in any
        // case.
        if (backquote || !afterData || NextLineAhead().next.shape != LineForm::end)
            return Verdict::skip;
        return Verdict::decode;
    }
    case LineForm::damaged:
        // A full line with a character outside the code is decoded up to it, and reported there.
        if (form.bytes == largestLineBytes && form.fullLength)
            return Verdict::decode;
        return DamageIfDataGoesOn();
    default:
        return Verdict::skip;
    }
}

void UUDecode::Hold(const DecodeLine& line) {
    std::memcpy(heldLine.text, line.chars, line.length);
    heldLine.chars = heldLine.text;
    heldLine.length = line.length;
    holding = true;
}

void UUDecode::SettleHeldLine(Verdict next) {
    if (next == Verdict::skip)
        return; // text or empty lines between the parts: still waiting
    holding = false;
    if (next == Verdict::endOfData) {
        // The last line of the data, whose end line opened this part.
        ++linesRead;
        DecodeLineTo(heldLine, outputFile);
        shortLineSeen = dataSinceBegin = true;
    } else if (next != Verdict::beginLine) {
        ReportDamage(); // data went on after a short line
    }
}

bool UUDecode::SeekEncodedData() {
    if (secondFile)
        return false;
    return inData ? SeekBodyLine() : SeekRun();
}

bool UUDecode::SeekBodyLine() {
    DecodeLine line;
    for (std::uint32_t read = 0; read < searchLimit && inputFile.good(); ++read) {
        ++linesRead;
        // The line stays in use while the lines after it are looked at.
        const bool view = RoomForLines();
        const std::int64_t lineStart = inputFile.tell();
        if (!(view ? ReadLine(line) : ReadLineCopy(line)))
            break;
        const Verdict verdict = Judge(FormOf(line.chars, line.length), afterDataLine);
        if (holding)
            SettleHeldLine(verdict);
        if (verdict != Verdict::decode)
            afterDataLine = false;
        switch (verdict) {
        case Verdict::endOfData:
            EndSection();
            return false; // what follows is searched outside the data
        case Verdict::beginLine:
            if (!dataSinceBegin)
                NoteBeginMode(line); // the data begins again here, under this line's mode
            if (!BeginInsideData())
                return false;
            break;
        case Verdict::decode:
            inputFile.seek(lineStart);
            return true;
        case Verdict::damage:
            ReportDamage();
            break;
        case Verdict::hold:
            Hold(line);
            break;
        case Verdict::skip:
            break;
        }
    }
    return false;
}

bool UUDecode::SeekRun() {
    unsigned recorded = 0;
    std::uint32_t index[runLength] = {};
    std::uint32_t lineIndex = 0;
    std::int64_t runStart = 0;
    bool afterBodyLine = false; // the line before was a body line that carries bytes
    DecodeLine line;
    do {
        ++linesRead;
        const std::int64_t lineStart = inputFile.tell();
        ReadLine(line);
        const LineForm form = FormOf(line.chars, line.length);
        if (form.shape == LineForm::begin) {
            if (endReached) {
                SecondFile(); // another file after this output's end
                return false;
            }
            // The data follows, after whatever lines stand between: searched as data.
            NoteBeginMode(line);
            SkipRestOfLine();
            StartSection();
            return SeekBodyLine();
        }
        // After the output's end, a full line or the last lines of a set are another file's.
        if (endReached && (form.full() || (form.shape == LineForm::end && afterBodyLine))) {
            SecondFile();
            return false;
        }
        afterBodyLine = form.shape == LineForm::body && form.bytes > 0;
        if (form.full()) {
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
        error.addLocation({"decode", "UUDecode::SeekEncodedData()", linesOutOfOrderLine});
        throw error;
    }
    // Back to the run's first line by the offset recorded there: right for CR LF and LF alike.
    StartSection();
    inputFile.seek(runStart);
    return true;
}
