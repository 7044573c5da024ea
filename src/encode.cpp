#include "encode.h"

#include "encodequestions.h"
#include "globals.h"
#include "groupencoder.h"
#include "iexception.h"
#include "joboutput.h"
#include "jobprogress.h"
#include "jobthreads.h"
#include "messagetext.h"
#include "pathhelpers.h"
#include "settingsprofile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
constexpr std::size_t bytesPerLine = 45;
constexpr unsigned long messageStatusUnreadable = 32932;
constexpr unsigned long messageNotCreated = 5153;
constexpr unsigned long messageNoName = 5154;
constexpr unsigned long messageInputInUse = 5155;
constexpr unsigned long messageInputChanged = 5172;
constexpr unsigned long messageNotReadable = 32933;
// The line that the location of an input whose size and mode cannot be read names: a fixed number
// rather than this file's line, so that a report names the same place however the code around it
// moves.
constexpr unsigned long statusUnreadableLine = 68;

// The digits of the number, with zeros in front up to three digits.
IString PartNumber(std::uint32_t number) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%03u", number);
    return digits;
}

// Position of the first '.' when 1 to 3 characters follow it (the name's extension), else 0.
std::size_t ExtensionDot(const IString& name) {
    std::size_t dot = name.indexOf('.');
    std::size_t after = dot ? name.length() - dot : 0;
    return after >= 1 && after <= 3 ? dot : 0;
}

IString AutomaticName(const IString& fileName, const IString& partNumber) {
    std::size_t dot = ExtensionDot(fileName);
    return dot ? fileName.subString(1, dot) + partNumber : fileName + partNumber;
}

// The decimal digits of number, with zeros in front up to width.
IString Padded(std::uint64_t number, int width) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%0*llu", width, static_cast<unsigned long long>(number));
    return digits;
}

std::uint64_t PowerOfTen(std::size_t exponent) {
    std::uint64_t power = 1;
    while (exponent--)
        power *= 10;
    return power;
}
} // namespace

UUEncode::UUEncode(const IString& inputPath, const IString& targetDirectory, JobProgress* progress,
                   EncodeQuestions* questions)
    : inputPath(inputPath), targetDirectory(targetDirectory), progress(progress), questions(questions) {}

UUEncode::~UUEncode() = default;

bool UUEncode::OpenInput() {
    if (!inputFile.open(inputPath, FileMode::binary))
        return false;
    if (claims.AddInput(inputFile))
        return true;
    // Read while another job writes it, the input would be encoded half old, half new.
    IAccessError error(MessageText(messageInputInUse, {FileNameOf(inputPath)}), 0, IException::unrecoverable);
    error.addLocation({"encode", "UUEncode::OpenInput()", __LINE__});
    progress->ShowError(error);
    return false;
}

IString UUEncode::DerivedPartName(const IString& base, std::uint32_t index) {
    const std::size_t slash = base.lastIndexOf('/');
    const IString directory = slash ? base.subString(1, slash) : IString();
    const IString fileName = slash ? base.subString(slash + 1) : base;
    const std::size_t dot = ExtensionDot(fileName);
    const IString extension = dot ? fileName.subString(dot + 1) : IString();
    if (!dot || !extension.isDigits())
        return directory + fileName + PartNumber(index);
    // The extension counts on at its own width; then one digit more takes the dot's place (all
    // those names sort after the ones with a dot); beyond that, a three-digit count follows the
    // last of them, which sorts after it.
    const IString stem = fileName.subString(1, dot - 1);
    const std::size_t width = extension.length();
    const std::uint64_t number = std::strtoull(extension.c_str(), nullptr, 10) + index;
    if (number < PowerOfTen(width))
        return directory + stem + "." + Padded(number, static_cast<int>(width));
    const std::uint64_t widest = PowerOfTen(width + 1) - 1;
    if (number <= widest)
        return directory + stem + Padded(number, static_cast<int>(width + 1));
    return directory + stem + Padded(widest, 0) + Padded(number - widest, 3);
}

void UUEncode::throwFstatException() {
    IAccessError error(MessageText(messageStatusUnreadable, {FileNameOf(inputPath)}), 1,
                       IException::unrecoverable);
    error.addLocation({"encode", "UUEncode::throwFstatException()", statusUnreadableLine});
    throw error;
}

void UUEncode::WriteHeader(OutFileStream& output) {
    const IString fileName = FileNameOf(inputPath);
    std::uint64_t size = 0;
    unsigned permissions = 0;
    if (!inputFile.fileStatus(size, permissions))
        throwFstatException();
    output.write("Created with Ostrel\n\n");
    fileSize = size;
    percentFactor = 100.0f / static_cast<float>(fileSize);
    const unsigned mode = (permissions | 044u) & 0777u;
    output.write("table\n");
    charactersWritten += 5 + 19;
    output.write(" !\"#$%&'()*+,-./0123456789:;<=>?\n");
    charactersWritten += 33;
    output.write("@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_\n");
    charactersWritten += 33;
    char modeText[16];
    std::snprintf(modeText, sizeof modeText, "%o", mode);
    const IString beginLine = IString("begin ") + modeText + " " + fileName + "\n";
    output.write(beginLine);
    charactersWritten += beginLine.length();
}

int UUEncode::WriteBody(OutFileStream& output) {
    unsigned char block[GroupEncodeReadSize(bytesPerLine / 3)] = {};
    char line[1 + GroupEncodeWriteSize(bytesPerLine / 3)];
    // The output's buffer at once as large as the lines ahead need, within the part's bound.
    std::uint64_t ahead = (fileSize > bytesRead ? fileSize - bytesRead : 0) / bytesPerLine * 63 + 128;
    if (theSettings->MultiPartOutput() != 0)
        ahead = std::min<std::uint64_t>(ahead, std::uint64_t(theSettings->MaxPartSize()) * 1024 + 128);
    output.reserve(ahead);
    do {
        if (lineRuns && WriteFullLines(output) > 0) {
            // Only the run's last line can have filled the part or changed the percentage.
            if (PartFull())
                return 0;
            ShowPercentOfLine();
            continue;
        }
        // A whole line is encoded where it lies in the stream's buffer; a short last one is
        // copied so that filler bytes complete its last group (readers never use them).
        std::size_t n = 0;
        const char* view = inputFile.readView(bytesPerLine, n);
        const unsigned char* bytes = reinterpret_cast<const unsigned char*>(view);
        if (n < bytesPerLine) {
            if (n)
                std::memcpy(block, view, n);
            block[n] = block[n + 1] = 0;
            bytes = block;
        }
        bytesRead += n;
        const char lengthCharacter = static_cast<char>((n & 63) + 0x20);
        const std::size_t groups = (n + 2) / 3;
        const std::size_t length = 1 + 4 * groups;
        // The line is encoded straight into the output's buffer where there is room for it.
        if (char* room = output.room(1 + GroupEncodeWriteSize(groups) + 2)) {
            room[0] = lengthCharacter;
            EncodeGroups(bytes, groups, room + 1);
            output.commitLine(length);
        } else {
            line[0] = lengthCharacter;
            EncodeGroups(bytes, groups, line + 1);
            output.writeLine(line, length);
        }
        charactersWritten += length - 1 + 3; // 4 per group, the length character and CR LF
        if (PartFull())
            return 0;
        ShowPercentOfLine();
    } while (inputFile.good() && output.good() && !JobThreads::LeaveRequested());
    return 1;
}

bool UUEncode::PartFull() const {
    return inputFile.good() && theSettings->MultiPartOutput() != 0 && partCounter < maxParts &&
           charactersWritten / (std::uint64_t(partCounter ? partCounter : 1) * 1024) >=
               theSettings->MaxPartSize();
}

std::size_t UUEncode::WriteFullLines(OutFileStream& output) {
    if (!inputFile.good() || !inputFile.ensureAvailable(bytesPerLine))
        return 0;
    std::size_t available = 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(inputFile.bufferedBytes(available));
    std::size_t lines = available / bytesPerLine;
    if (lines == 0)
        return 0;
    const bool crLf = output.mode() == FileMode::text;
    const std::size_t lineSize = FullLineSize(crLf);
    std::size_t roomSize = 0;
    char* out = output.room(lineSize + fullLinesWriteSlack, roomSize);
    if (!out)
        return 0;
    lines = std::min(lines, (roomSize - fullLinesWriteSlack) / lineSize);
    // Each line counts 63 characters (CR LF counted in either mode) toward the part's bound.
    constexpr std::uint64_t counted = 63;
    if (theSettings->MultiPartOutput() != 0 && partCounter < maxParts) {
        const std::uint64_t bound =
            std::uint64_t(theSettings->MaxPartSize()) * (std::uint64_t(partCounter ? partCounter : 1) * 1024);
        const std::uint64_t left = bound > charactersWritten ? bound - charactersWritten : 0;
        lines = static_cast<std::size_t>(
            std::min<std::uint64_t>(lines, std::max<std::uint64_t>(1, (left + counted - 1) / counted)));
    }
    if (fileSize != 0) {
        const std::uint64_t left = percentCheckAt > bytesRead ? percentCheckAt - bytesRead : 0;
        lines = static_cast<std::size_t>(std::min<std::uint64_t>(
            lines, std::max<std::uint64_t>(1, (left + bytesPerLine - 1) / bytesPerLine)));
    }
    EncodeFullLines(bytes, lines, out, crLf);
    output.commit(lines * lineSize);
    inputFile.consume(lines * bytesPerLine);
    bytesRead += lines * bytesPerLine;
    charactersWritten += lines * counted;
    return lines;
}

void UUEncode::ShowPercentOfLine() {
    previousPercent = lastPercent;
    if (fileSize == 0)
        return; // an empty input has no percentage: the row keeps its 0%
    // The percentage changes at most once per 1/percentFactor bytes: it is worked out again only
    // from shortly before that (with a margin far wider than single-precision rounding).
    if (bytesRead < percentCheckAt)
        return;
    // The product of two single-precision values is exact in double precision, as in extended.
    const double percent =
        static_cast<double>(static_cast<float>(bytesRead)) * static_cast<double>(percentFactor);
    lastPercent = static_cast<std::uint32_t>(static_cast<unsigned long long>(percent));
    const double nextChange =
        (static_cast<double>(lastPercent) + 1.0) / percentFactor * (1.0 - 1e-6) - 2 * 45.0;
    percentCheckAt = nextChange > 0 && nextChange < 1.8e19 ? static_cast<std::uint64_t>(nextChange) : 0;
    if (previousPercent < lastPercent && lastPercent <= 100)
        progress->ShowPercent(lastPercent);
}

bool UUEncode::FinishPart(OutFileStream& output, const IString& partName) {
    const bool writeFailed = output.bad();
    if (!output.close() || writeFailed) {
        JobOutput::ReportWriteFailure(*progress, partName, output.lastError());
        return false;
    }
    writtenParts.push_back(partName);
    return true;
}

int UUEncode::WriteParts(IString& partName) {
    writtenParts.clear();
    const int result = WriteAllParts(partName);
    if (result == failed) {
        // Nothing of an output that failed or was stopped is left: no part of it looks finished.
        partOutput.close();
        claims.DiscardOutputs();
        writtenParts.clear();
        return 1;
    }
    return PutPartsInPlace(partName) && result == whole ? 0 : 1;
}

bool UUEncode::PutPartsInPlace(IString& partName) {
    // The parts go under their names in order, each announced once it is there; one that cannot
    // go ends the set there.
    const unsigned permissions = FileClaims::NewFilePermissions();
    for (std::size_t i = 0; i < writtenParts.size(); ++i) {
        IString name = writtenParts[i];
        if (!JobOutput::Commit(claims, name, permissions, false, questions, *progress)) {
            for (std::size_t j = i + 1; j < writtenParts.size(); ++j)
                claims.DiscardOutput(writtenParts[j]);
            return false;
        }
        progress->FileCreated(name);
        partName = name;
    }
    return true;
}

UUEncode::WriteResult UUEncode::WriteAllParts(IString& partName) {
    progress->SetOutputName(partName, true);
    OutFileStream& output = partOutput;
    if (!output.isOpen()) {
        JobOutput::ReportWriteFailure(*progress, partName, output.lastError());
        return failed;
    }
    try {
        WriteHeader(output);
    } catch (const IException& error) {
        // Body lines without a begin line could never be decoded: nothing more is written.
        progress->ShowError(error);
        return failed;
    }
    while (WriteBody(output) == 0) {
        if (!FinishPart(output, partName))
            return failed;
        // A part name declined: the parts written so far stay as they are. A part that could
        // not be made fails the whole output.
        if (NextPartName(partName) != 0)
            return partNotCreated ? failed : declined;
        progress->SetOutputName(partName, false);
    }
    if (JobThreads::LeaveRequested())
        return failed; // the program is being left: the output stays incomplete and goes
    if (output.bad()) {
        JobOutput::ReportWriteFailure(*progress, partName, output.lastError());
        return failed;
    }
    if (inputFile.bad()) {
        // A read error leaves the body incomplete: the output must not pass for a whole file.
        IAccessError error(MessageText(messageNotReadable, {FileNameOf(inputPath)}), 0,
                           IException::unrecoverable);
        progress->ShowError(error);
        return failed;
    }
    if (!InputKeptItsSize())
        return failed;
    output.write("end\n");
    char sizeLine[64];
    std::snprintf(sizeLine, sizeof sizeLine, "original file size %lld bytes\n",
                  static_cast<long long>(bytesRead));
    output.write(sizeLine);
    return FinishPart(output, partName) ? whole : failed;
}

bool UUEncode::InputKeptItsSize() {
    // An input that shrank or grew while it was read gives neither its old nor its new bytes.
    std::uint64_t size = 0;
    if (bytesRead == fileSize && inputFile.fileSize(size) && size == fileSize)
        return true;
    IAccessError error(MessageText(messageInputChanged,
                                   {FileNameOf(inputPath), IString(static_cast<unsigned long long>(fileSize)),
                                    IString(static_cast<unsigned long long>(bytesRead))}),
                       0, IException::unrecoverable);
    error.addLocation({"encode", "UUEncode::WriteParts(IString&)", __LINE__});
    progress->ShowError(error);
    return false;
}

void UUEncode::Refuse(unsigned long messageId, const IString& name) {
    if (questions)
        questions->ShowRefusal(MessageText(messageId, {FileNameOf(name)}));
}

bool UUEncode::AskName(IString& name) {
    int autoNumber = 0;
    for (;;) {
        if (!questions || questions->AskOutputName(name, autoNumber) != 1)
            return false;
        if (!name.isEmpty())
            break;
        questions->ShowRefusal(MessageText(messageNoName));
    }
    deriveNames = autoNumber;
    return true;
}

bool UUEncode::CandidateName(const IString& partNumber, IString& candidate, bool& asked) {
    asked = false;
    if (theSettings->AutoOutputFileName() == 1) {
        candidate = targetDirectory + AutomaticName(FileNameOf(inputPath), partNumber);
        return true;
    }
    if (deriveNames == 1 && !deriveBase.isEmpty()) {
        candidate = DerivedPartName(deriveBase, partCounter - deriveBaseCount);
        return true;
    }
    asked = true;
    return AskName(candidate);
}

int UUEncode::NextPartName(IString& name) {
    const IString partNumber = PartNumber(partCounter);
    ++partCounter;
    IString candidate;
    bool asked = false;
    if (!CandidateName(partNumber, candidate, asked))
        return 1;
    const bool fromNameDialog = asked;
    bool overwriteAnswered = false;
    for (;;) {
        const bool mayOverwrite = overwriteAnswered || theSettings->OverwriteEncodedFiles() != 0;
        int error = 0;
        const FileClaims::Outcome outcome =
            claims.OpenOutput(candidate, mayOverwrite, partOutput, FileMode::text, error);
        if (outcome == FileClaims::opened)
            break;
        if (outcome == FileClaims::notOpened) {
            partNotCreated = true;
            IAccessError failure(MessageText(messageNotCreated, {FileNameOf(candidate), SystemReason(error)}),
                                 0, IException::unrecoverable);
            failure.addLocation({"encode", "UUEncode::NextPartName(IString&)", __LINE__});
            progress->ShowError(failure);
            return 1;
        }
        overwriteAnswered = false;
        if (outcome != FileClaims::existsAlready) {
            // Never this job's input or earlier part, nor another job's file: say so, then let
            // the user choose again where the name came from.
            Refuse(FileClaims::RefusalMessage(outcome), candidate);
            if (asked) {
                if (!AskName(candidate))
                    return 1;
                continue;
            }
        }
        IString newName;
        const int answer = AskOverwrite(candidate, newName);
        if (answer == 0)
            overwriteAnswered = true;
        if (answer == 1) {
            candidate = newName;
            asked = false;
        }
        if (answer == 3)
            RequestStop();
        if (answer >= 2)
            return 1;
    }
    if (fromNameDialog) {
        // Following parts are derived from the name this part was given in the end.
        deriveBase = candidate;
        deriveBaseCount = partCounter;
    }
    name = candidate;
    return 0;
}

int UUEncode::AskOverwrite(const IString& existingName, IString& newName) {
    if (!questions)
        return 2;
    return questions->AskOverwrite(existingName, newName);
}
