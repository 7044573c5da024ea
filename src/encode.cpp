#include "encode.h"

#include "encodequestions.h"
#include "globals.h"
#include "groupencoder.h"
#include "iexception.h"
#include "jobprogress.h"
#include "jobthreads.h"
#include "messagetext.h"
#include "pathhelpers.h"
#include "settingsprofile.h"

#include <cstdio>
#include <cstring>

namespace {
constexpr std::size_t bytesPerLine = 45;
constexpr unsigned long messageStatusUnreadable = 32932;
constexpr unsigned long messageNotWritten = 5020;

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

// The previous name with its numeric extension counted up, the last digit on the last character.
IString DerivedName(const IString& previous, const IString& partNumber) {
    std::size_t dot = ExtensionDot(previous);
    if (!dot)
        return previous + partNumber;
    IString number(static_cast<long long>(previous.subString(dot + 1).asInt()) + 1);
    if (number.length() >= previous.length())
        return number;
    return previous.subString(1, previous.length() - number.length()) + number;
}

bool FileExists(const IString& path) {
    InFileStream probe;
    return probe.open(path, FileMode::text);
}
} // namespace

UUEncode::UUEncode(const IString& inputPath, const IString& targetDirectory, JobProgress* progress,
                   EncodeQuestions* questions)
    : inputPath(inputPath), targetDirectory(targetDirectory), progress(progress), questions(questions) {}

UUEncode::~UUEncode() = default;

bool UUEncode::OpenInput() {
    return inputFile.open(inputPath, FileMode::binary);
}

void UUEncode::throwFstatException() {
    IAccessError error(MessageText(messageStatusUnreadable, {FileNameOf(inputPath)}), 1,
                       IException::unrecoverable);
    error.addLocation({"encode", "UUEncode::throwFstatException()", 68});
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
    do {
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
        line[0] = static_cast<char>((n & 63) + 0x20);
        const std::size_t groups = (n + 2) / 3;
        EncodeGroups(bytes, groups, line + 1);
        const std::size_t length = 1 + 4 * groups;
        output.writeLine(line, length);
        charactersWritten += length - 1 + 3; // 4 per group, the length character and CR LF

        if (inputFile.good() && theSettings->MultiPartOutput() != 0 && partCounter < maxParts &&
            charactersWritten / (std::uint64_t(partCounter ? partCounter : 1) * 1024) >=
                theSettings->MaxPartSize())
            return 0;
        ShowPercentOfLine();
    } while (inputFile.good() && output.good() && !JobThreads::LeaveRequested());
    return 1;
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
    const double percent = static_cast<double>(static_cast<float>(bytesRead)) * static_cast<double>(percentFactor);
    lastPercent = static_cast<std::uint32_t>(static_cast<unsigned long long>(percent));
    const double nextChange = (static_cast<double>(lastPercent) + 1.0) / percentFactor * (1.0 - 1e-6) - 2 * 45.0;
    percentCheckAt = nextChange > 0 && nextChange < 1.8e19 ? static_cast<std::uint64_t>(nextChange) : 0;
    if (previousPercent < lastPercent && lastPercent <= 100)
        progress->ShowPercent(lastPercent);
}

void UUEncode::ReportWriteFailure(const IString& partName) {
    IAccessError error(MessageText(messageNotWritten, {FileNameOf(partName)}), 0, IException::unrecoverable);
    error.addLocation({"encode", "UUEncode::WriteParts(IString&)", __LINE__});
    progress->ShowError(error);
}

bool UUEncode::FinishPart(OutFileStream& output, const IString& partName) {
    if (!output.close()) {
        ReportWriteFailure(partName);
        return false;
    }
    progress->FileCreated(partName);
    return true;
}

int UUEncode::WriteParts(IString& partName) {
    progress->SetOutputName(partName, true);
    OutFileStream output;
    if (!output.open(partName, FileMode::text)) {
        ReportWriteFailure(partName);
        return 1;
    }
    try {
        WriteHeader(output);
    } catch (const IException& error) {
        // Body lines without a begin line could never be decoded: nothing more is written.
        output.close();
        progress->ShowError(error);
        return 1;
    }
    while (WriteBody(output) == 0) {
        if (!FinishPart(output, partName) || NextPartName(partName) != 0)
            return 1;
        progress->SetOutputName(partName, false);
        if (!output.open(partName, FileMode::text)) {
            ReportWriteFailure(partName);
            return 1;
        }
    }
    if (JobThreads::LeaveRequested()) {
        // The program is being left: the part stays incomplete, without a trailer, unannounced.
        output.close();
        return 1;
    }
    if (inputFile.bad()) {
        // A read error leaves the body incomplete: the part must not pass for a whole file.
        output.close();
        IAccessError error(MessageText(32933, {FileNameOf(inputPath)}), 0, IException::unrecoverable);
        progress->ShowError(error);
        return 1;
    }
    output.write("end\n");
    char sizeLine[64];
    std::snprintf(sizeLine, sizeof sizeLine, "original file size %lld bytes\n",
                  static_cast<long long>(bytesRead));
    output.write(sizeLine);
    return FinishPart(output, partName) ? 0 : 1;
}

IString UUEncode::CandidateName(const IString& previousName, const IString& partNumber, int& declined) {
    declined = 0;
    if (theSettings->AutoOutputFileName() == 1)
        return targetDirectory + AutomaticName(FileNameOf(inputPath), partNumber);
    if (deriveNames == 1) {
        IString derived = DerivedName(previousName, partNumber);
        // An extension without digits counts to the same name again: number the previous name
        // instead, so that no part replaces an earlier one of this job.
        return partNames.count(derived) ? previousName + partNumber : derived;
    }
    IString chosen;
    int autoNumber = 0;
    // A name given to an earlier part of this job would replace that part: asked again.
    do {
        if (!questions || questions->AskOutputName(chosen, autoNumber) != 1) {
            declined = 1;
            return previousName;
        }
    } while (chosen.isEmpty() || partNames.count(chosen));
    deriveNames = autoNumber;
    return chosen;
}

int UUEncode::NextPartName(IString& name) {
    const IString partNumber = PartNumber(partCounter);
    ++partCounter;
    int declined = 0;
    IString candidate = CandidateName(name, partNumber, declined);
    if (declined)
        return 1;
    for (;;) {
        // An earlier part of this job is never overwritten, whatever the settings say.
        const bool ownPart = partNames.count(candidate) != 0;
        if (!ownPart && (!FileExists(candidate) || theSettings->OverwriteEncodedFiles() != 0))
            break;
        IString newName;
        const int answer = AskOverwrite(candidate, newName);
        if (answer == 0 && !ownPart)
            break;
        if (answer == 1)
            candidate = newName;
        if (answer == 3)
            stopRequested = 1;
        if (answer >= 2)
            return 1;
    }
    partNames.insert(candidate);
    name = candidate;
    return 0;
}

int UUEncode::AskOverwrite(const IString& existingName, IString& newName) {
    if (!questions)
        return 2;
    return questions->AskOverwrite(existingName, newName);
}
