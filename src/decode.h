#pragma once
// The decode job's file work: the search for runs of full lines, windows of up to four lines,
// groups through the decoding table, and the loop over the parts of one output file.
//
// The job's thread and row (decodejob.h) are attached through JobProgress, so everything here
// runs without a window. Hostile input is bounded: lines are read at most 254 characters at a time, the
// search reads at most 256 lines per call, and output goes only to the path the job was given.

#include "decodeentry.h"
#include "encodedline.h"
#include "encodequestions.h"
#include "fileclaims.h"
#include "filestream.h"
#include "jobprogress.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

class EncodeQuestions;

// One line of a window: its text (a read takes at most 254 characters; room is left to complete
// the groups with blanks), its length up to a NUL byte, and the file offset behind it.
struct DecodeLine {
    static constexpr std::size_t readBuffer = 255;
    char text[readBuffer + 96];
    // The line's characters: in the stream's buffer where the line was plain, else in text.
    // Not NUL-terminated; at least 96 readable bytes follow them.
    const char* chars = text;
    std::size_t length = 0;
    std::int64_t endOffset = 0;
};

struct DecodeWindow {
    DecodeLine line[4];
    unsigned linesRead = 0;
    bool allFull = false; // four lines to decode, each a full line
};

// What the decoder does with a line inside the data, given the lines after it.
enum class Verdict {
    decode,    // a line of data
    skip,      // text, or a line that carries nothing
    damage,    // a damaged line where the data goes on: reported
    hold,      // a short last line at the end of a part, whose end line may open the next part
    endOfData, // an end line
    beginLine, // a begin line
};

class UUDecode : public DecodeEntry {
public:
    enum LineKind { otherLine = 0, fullLine = 1, endLine = 2 };

    // progress must outlive the job; the job keeps a copy of the entry, its part set included.
    // questions (may be null: then a file that appears at the output's name is left alone) asks
    // about a user's file at the output's name that the entry may not replace.
    UUDecode(const DecodeEntry& entry, JobProgress* progress, EncodeQuestions* questions = nullptr);
    ~UUDecode();

    // Deletes every part by the panes' rule, once the output is on disk and while it is still in
    // place: a part that is write-protected, in use by another job or no longer the file that
    // was read stays, and is reported (5010); the rest go on. An output no longer in place keeps
    // them all (5173), as does one that cannot be put on disk (5170).
    void DeleteSources();

    // Decodes every part into outputPath: the decode job's whole file work (claiming the parts
    // and the output, searching and decoding each part in order, checking that the data ended
    // whole and had its size, putting the output in place), without its row or thread. The output
    // is written beside its name and put in place, complete, at the end (outputCommitted;
    // outputPath may have become a name the user gave); a stopped job or one whose output could
    // not be written leaves nothing. The output is never one of the parts, nor
    // a file another running job reads or writes, nor a user's file the entry may not replace
    // unless the user says so. Returns the failure flag: 1 when data was damaged or incomplete
    // (reported once per output), a file failed or a stop was requested, so that the parts are
    // kept.
    int DecodeAllParts();
    // The permission bits of the output: the read and write bits of the begin line's mode, within
    // the user's umask (a new file's bits when no begin line gave a mode).
    unsigned OutputPermissions() const;
    // Sums the parts' sizes into partsSize and lineEstimate.
    void EstimateLines();
    // Opens the part in text mode and searches it; true when a run of full lines was found.
    bool OpenInput(const IString& path);

    void ResetDecodeTable();
    // Searches for where data begins; on success the stream stands at its first line and the
    // result is true. Outside the data: a begin line (then the first line of data after it) or
    // eight consecutive full lines, at most 256 lines per call; throws IInvalidRequest (5001) for
    // eight recorded full lines that are not consecutive. Inside the data: the next line of data;
    // an end line (with the size line after it) ends the data and the result is false. Data of
    // another file after the output's own (a second begin line, or data after its end line) is
    // reported (5201) and ends the job's reading: it is never written into this output.
    bool SeekEncodedData();
    // Decodes windows until one has no line to decode (1), or a stop was requested (0). Throws
    // IInvalidRequest (5002) at an invalid character; the bytes before it are written. The lines
    // from the first one not decoded on are left to the next search.
    int Decode(OutFileStream& output);
    // Reads up to four lines; returns how many of them, from the first, are to be decoded.
    unsigned ReadWindow(DecodeWindow& window);
    // Decodes the windows ahead that hold four full lines as encoders write them, where they lie
    // in the input's buffer, straight into the output's; stops in front of the first window that
    // holds any other line, leaving it to ReadWindow. False when a stop request or an output that
    // can no longer be written ends decoding.
    bool DecodeFullWindows(OutFileStream& output, double percentPerLine);
    // Off: every window is read line by line (for tests that compare the two ways).
    bool fullWindows = true;
    // Counts a decoded line, and shows the percentage where it grew.
    void CountDecodedLine(double percentPerLine);
    // As many calls of CountDecodedLine, the lines between the percentage's changes counted at once.
    void CountDecodedLines(std::size_t lines, double percentPerLine);
    // 1 when one of the next lines (four, or as many as asked) is an end line; the stream is left
    // as it was.
    int EndAhead(std::size_t lines = 4);
    // What to do with a line of the data (of that form) that is not a full line; the stream must
    // stand right behind the line, and is left there. Reads up to lookAheadLines lines ahead.
    // afterData: the line before it was a line of data or the begin line.
    Verdict Judge(const LineForm& form, bool afterData);
    int DecodeGroup(const char characters[4], unsigned char bytes[3]) const {
        const unsigned p = decodeTable[static_cast<unsigned char>(characters[0])];
        const unsigned q = decodeTable[static_cast<unsigned char>(characters[1])];
        const unsigned r = decodeTable[static_cast<unsigned char>(characters[2])];
        const unsigned s = decodeTable[static_cast<unsigned char>(characters[3])];
        if ((p | q | r | s) > 63)
            return 0;
        bytes[0] = static_cast<unsigned char>(p << 2 | q >> 4);
        bytes[1] = static_cast<unsigned char>(q << 4 | r >> 2);
        bytes[2] = static_cast<unsigned char>(r << 6 | s);
        return 1;
    }
    static LineKind KindOf(const char* text);
    // stopRequested is 1, or a stop was requested since the job was made (while it waited for its
    // turn, perhaps): the job stops at its next test.
    bool StopRequested() const;

    unsigned char decodeTable[256];
    OutFileStream outputFile;
    InFileStream inputFile;
    JobProgress* progress;
    std::uint32_t linesRead = 0;
    std::uint32_t lineEstimate = 0;
    std::uint64_t partsSize = 0; // the parts' sizes together, as the directory has them
    std::uint32_t lastPercent = 0;
    std::uint32_t percentCheckAt = 0; // the line from which the percentage can next change
    std::uint32_t previousPercent = 0;
    unsigned stopRequestsAtStart = 0; // stopRequests when the decode was made
    bool inData = false;              // a begin line (or run) was met and its end line not yet
    bool endReached = false;          // an end line closed the latest data
    bool dataSinceBegin = false;      // lines were decoded since the latest begin line (or run)
    bool shortLineSeen = false;       // a line of fewer than 45 bytes ended the latest data
    bool afterDataLine = false;       // the last line read was decoded data or a begin line
    bool secondFile = false;          // another file's data followed this output's: reading ended
    // How the text writes the value 0 in its data: the backquote leaves no blank that a mailer
    // could cut from a line's end. Learnt from the first data lines that show it.
    enum class ZeroCharacter { unknown, blank, backquote } zeroCharacter = ZeroCharacter::unknown;
    bool holding = false; // heldLine waits for its end line at the top of the next part
    DecodeLine heldLine;
    IString currentPart;            // the part being read
    std::uint64_t sectionStart = 0; // the output's length at the latest begin line
    // The first size line that disagreed with the length of its data.
    bool sizeDiffers = false;
    std::uint64_t announcedSize = 0, decodedSize = 0;
    bool badDataReported = false; // one report of damaged data per output
    bool readFailed = false;      // a part could not be read (to its end)
    FileClaims claims;            // the parts and the output in the program's record of jobs' files
    bool outputCommitted = false; // the output is in place under outputPath
    int beginMode = -1;           // the mode of the output's first begin line, once met
    EncodeQuestions* questions = nullptr;
    // Shows a box about a part that stays (by the job's main window); unset, the progress's box.
    std::function<void(const IString& text)> showPartBox;

    // Lines that a search or a window reads past the one it judges: a refill of the stream's
    // buffer while they are read must not move the lines still in use (see RoomForLines).
    static constexpr std::size_t lookAheadLines = 16;

private:
    // Records the parts as read and opens the output; false, reported, when refused.
    bool OpenOutput();
    // The decoding loop over the parts; true when it was stopped (a stop request, or the output
    // could not be written).
    bool DecodeParts();
    // Closes the output and puts it in place, or removes it; the failure flag as DecodeAllParts.
    int FinishOutput(int failure, bool stopped);
    // Keeps the mode of the first begin line met (the line of a begin line).
    void NoteBeginMode(const DecodeLine& line);
    // A box about a part, owned by the main window when the job has one.
    void ReportPart(unsigned long messageId, const IString& part);
    // Reads a line, or a piece of a longer one; false only at the end of the file (or an error).
    // A plain line is left where it lies in the stream's buffer (valid until the next refill).
    bool ReadLine(DecodeLine& line);
    // The same, the line copied into its own text.
    bool ReadLineCopy(DecodeLine& line);
    // The end of a read into the line's own text: its length; false at the end of the file.
    bool CopiedLineRead(DecodeLine& line, std::size_t extracted);
    // Makes sure that the next lines (a window and its look-ahead) can be read without a refill,
    // so that their views stay valid; false when the buffer is too small, and lines are copied.
    bool RoomForLines();
    bool SeekRun();
    bool SeekBodyLine();
    void SkipRestOfLine();
    void StartSection();
    void EndSection();
    // A begin line met inside the data: a restart where nothing was decoded since the last one,
    // else another file (reported). False when reading ends.
    bool BeginInsideData();
    void SecondFile();
    // Reads up to lines lines ahead, handing each to visit until it returns true; the stream is
    // left as it was found (position and state). Each line is visited before the next is read.
    template <typename Visit> void LookAhead(std::size_t lines, Visit visit);
    struct Ahead {
        bool atEnd = false; // the part ends before any line that carries something
        LineForm next;      // else the first such line (text when none within four lines)
    };
    // The next line that is neither empty nor a zero-length line.
    Ahead NextLineAhead();
    // A damaged line is reported only where data goes on after it (or the part ends).
    Verdict DamageIfDataGoesOn();
    Verdict AfterShortLine(const LineForm& form);
    // Whether the backquote writes 0 in this output's data (learnt so far, or seen ahead).
    bool ZeroIsBackquote();
    // The character that writes 0 among the groups of a line of data, if any stands there.
    static ZeroCharacter ZeroCharacterOf(const DecodeLine& line);
    // Sets zeroCharacter from the window's first count lines, which were decoded.
    [[gnu::noinline]] void LearnZeroCharacter(const DecodeWindow& window, unsigned count);
    void Hold(const DecodeLine& line);
    // The held line at its end line: decoded; anything else after it: it was damage.
    void SettleHeldLine(Verdict next);
    void ReportDamage();
    // Shows the first report of damaged data of the output; later ones only count as failure.
    void ReportBadData(const IException& error);
    // Decodes the line into output; throws LineOfText (nothing written) when a line that the
    // window took by its shape alone (M, a full line's length) turns out to be text. That is rare:
    // the window's lines are not tested one by one for it.
    struct LineOfText {};
    void DecodeLineTo(DecodeLine& line, OutFileStream& output);
    // The slow road of a line that is not a whole plain line of the code: exact to the group.
    void DecodeCheckedLineTo(DecodeLine& line, OutFileStream& output);
    // Reports data after a short line (the last line of data is the only short one).
    void CheckShortLines(const DecodeWindow& window, unsigned count);
    [[noreturn]] void ThrowInvalidCharacter();
    void Report(unsigned long messageId, const IString& path);
};

template <typename Visit> void UUDecode::LookAhead(std::size_t lines, Visit visit) {
    if (!inputFile.good())
        return; // nothing more can be read
    const std::int64_t position = inputFile.tell();
    const unsigned state = inputFile.rdstate();
    DecodeLine line;
    for (std::size_t i = 0; i < lines; ++i) {
        if (!ReadLine(line) || visit(static_cast<const DecodeLine&>(line)) || !inputFile.good())
            break;
    }
    inputFile.clear();
    inputFile.seek(position);
    inputFile.clear(state);
}
