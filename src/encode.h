#pragma once
// The encode job's file work: the encoded text format's writer (header, body lines in blocks of
// 45 bytes, trailer), the part bound, and the names of the part files.
//
// The job's thread, row and dialogs (encodejob.h) are attached through JobProgress and
// EncodeQuestions, so everything here runs without a window. Output goes through buffered
// text-mode streams that are flushed when a part is closed: nothing reads a part before it has
// been announced.

#include "encodequestions.h"
#include "fileclaims.h"
#include "filestream.h"
#include "groupencoder.h"
#include "istring.h"
#include "jobprogress.h"

#include <cstdint>
#include <memory>
#include <vector>

class UUEncode {
public:
    // inputPath: the file to encode; targetDirectory: where automatic names put the parts (ends
    // with '/'). progress must outlive the job; questions may be null (then no prompt can be
    // answered: a name is declined and an existing file is skipped).
    UUEncode(const IString& inputPath, const IString& targetDirectory, JobProgress* progress,
             EncodeQuestions* questions = nullptr);
    ~UUEncode();

    // Opens inputFile in binary mode without creating and records it as this job's input; false
    // when it cannot be opened, or (inputFile then open) when a running job writes it.
    bool OpenInput();
    // Writes every part, the first into partOutput under partName (both settled by NextPartName),
    // the following ones under the names NextPartName gives. The parts are written beside their
    // names and put under them, each then announced, once the whole output is written; when a
    // part name is declined, once the parts before it are. An output that fails (a part that
    // cannot be made or written, an input that cannot be read or changes its size, the program
    // being left) leaves no part. partName ends as the last part's name. Returns the failure
    // flag: 1 when the output is not whole.
    int WriteParts(IString& partName);

    void WriteHeader(OutFileStream& output);
    // 0 = the part is full and the body goes on in another part; 1 = the body is complete, or
    // the input or the output failed.
    int WriteBody(OutFileStream& output);
    // Off: every body line is read and written by itself (for tests that compare the two ways).
    bool lineRuns = true;
    // One group of the body (the group encoder works on whole lines of them).
    static void EncodeGroup(const unsigned char bytes[3], char characters[4]) {
        ::EncodeGroup(bytes, characters);
    }
    [[noreturn]] void throwFstatException();
    // 0: the next part's full name is in name (on entry the previous part's name, empty before
    // the first part) and the part is created, open in partOutput and claimed for this job;
    // 1: this file is not to be written further, name unchanged. A name is never one of a file
    // that this job reads or wrote, or that another running job reads or writes.
    int NextPartName(IString& name);
    // 0 = overwrite, 1 = new name in newName, 2 = skip this file, 3 = cancel everything.
    int AskOverwrite(const IString& existingName, IString& newName);

    // The name of the part index places after base (the name chosen in the name dialog, index 1
    // the part after it): numbered from the file name alone, so that the names sort in part order
    // byte by byte and keep one length. A numeric extension counts on (data.001, data.002, ...,
    // data.999, data1000, ...); any other name gets a three-digit number (o.uue, o.uue001, ...).
    // index is at most maxParts - 1.
    static IString DerivedPartName(const IString& base, std::uint32_t index);

    // A job writes at most this many parts; the last one takes the rest of the body, so that the
    // parts' names (with three-digit numbers) keep the order in which they are decoded.
    static constexpr std::uint32_t maxParts = 1000;

    InFileStream inputFile;
    IString inputPath;
    IString targetDirectory;
    JobProgress* progress;
    EncodeQuestions* questions;
    // 64-bit counts, so that neither the part bound nor the size line wraps on inputs of 4 GiB.
    std::uint64_t charactersWritten = 0;
    std::uint64_t bytesRead = 0;
    std::uint64_t fileSize = 0;
    std::uint32_t lastPercent = 0;
    std::uint32_t previousPercent = 0;
    std::uint64_t percentCheckAt = 0; // the byte count from which the percentage can next change
    std::uint32_t partCounter = 0;
    float percentFactor = 0;
    int deriveNames = 0;
    IString deriveBase;                // the part name that following names are derived from
    std::uint32_t deriveBaseCount = 0; // partCounter when that name was given
    OutFileStream partOutput;          // the part being written
    FileClaims claims;                 // this job's input and parts in the program's record
    std::vector<IString> writtenParts; // complete parts, not yet under their names
    bool partNotCreated = false;       // the system refused to make a part (reported)

private:
    // The name to try first; false when the user declined in the name dialog. asked is set when
    // the name comes from that dialog.
    bool CandidateName(const IString& partNumber, IString& candidate, bool& asked);
    // The name dialog until it gives a name (refusing an empty one with a word); false when declined.
    bool AskName(IString& name);
    void Refuse(unsigned long messageId, const IString& name);
    enum WriteResult { whole, declined, failed };
    WriteResult WriteAllParts(IString& partName);
    // Closes a written part; a complete one waits in writtenParts, otherwise it is reported.
    bool FinishPart(OutFileStream& output, const IString& partName);
    // Puts the written parts under their names, in order, announcing each; false when one could
    // not go there (the ones after it are removed).
    bool PutPartsInPlace(IString& partName);
    // True when the input still has the size it had when its header was written and all of it
    // was read; otherwise reported.
    bool InputKeptItsSize();
    void ShowPercentOfLine();
    // Whether the part is full after the line just written (and the body goes on in another).
    bool PartFull() const;
    // Writes the run of full lines ahead whose bytes lie whole in the input's buffer and that fit
    // the output's, up to the first line after which the part is full or the percentage may
    // change; returns how many (0 when none).
    std::size_t WriteFullLines(OutFileStream& output);
};
