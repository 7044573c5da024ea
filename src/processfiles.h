#pragma once
// Classification of the files of one drop or process command, and their dispatch to jobs: pass 1
// sorts the files into outputs to decode (grouping continuation parts with the begin part before
// them in name order) and files to encode, pass 2 asks the questions and starts one decode job
// per output, pass 3 one encode job per other file. All the work is done by the constructor, on
// the user-interface thread; a cancel ends the whole action and sets stopRequested when decode
// jobs run.

#include "decodeentry.h"
#include "istring.h"

#include <map>
#include <set>
#include <vector>

class ISetCanvas;
class IWindow;
class JobHost;
class DecodeJob;
class EncodeJob;

class ProcessFiles {
public:
    // Creates and starts the jobs of droppedFiles into the main window's target directory, adding
    // them to decodeSet and encodeList. Returns normally also when the user cancels; an
    // IException (a text or a row that cannot be made) leaves it with the jobs made so far
    // running and in their sets.
    ProcessFiles(const std::set<IString>& droppedFiles, ISetCanvas* progressCanvas, JobHost* mainWindow,
                 IWindow* container, std::set<DecodeJob*>& decodeSet, std::set<EncodeJob*>& encodeList);
    ProcessFiles(const ProcessFiles&) = delete;
    ProcessFiles& operator=(const ProcessFiles&) = delete;

    // 1 = leave the continuation part out, 2 = cancel the action (message 5007).
    int AskContinuation(const IString& path);
    // A begin part whose name cannot serve as a file name: says why it is not decoded.
    // 1 = leave it out, 2 = cancel the action (message 5200).
    int AskRefusedName(const IString& path, const IString& name);
    // A begin part whose name an earlier begin part of the action has already: says that it is
    // not decoded. 1 = leave it out, 2 = cancel the action (message 5202).
    int AskNameTaken(const IString& path, const IString& name);
    // 1 = go on, 2 = cancel the action (message 3009).
    int AskFileOrder();
    // 0 = overwrite, 1 = use newPath, 2 = skip this output, 3 = cancel the action.
    int AskExistingOutput(const IString& outputPath, IString& newPath);
    // One box (message 5101) naming the files left out because they are not regular files.
    void TellSpecialFilesLeftOut(const std::vector<IString>& paths);

    enum CheckResult {
        encodedWithBegin = 0,
        encodedContinuation = 1,
        notEncoded = 2,
        encodedRefusedName = 3
    };

    // Reads at most the first 512 lines (pieces of up to 510 characters) of the file in text
    // mode, after a byte-order mark. Encoded text holds eight consecutive full lines, or a begin
    // line followed by a full line, or the last lines of a set (body lines that reach an end
    // line). 0: encoded text with a begin line; 1: without one (a later part); 2: anything else,
    // a file that cannot be read included. For 0, name receives the begin line's name (the rest
    // of the line after its mode, without trailing blanks) as a plain file name. 3: as 0, but the
    // name cannot serve as a file name (empty, ".", "..", longer than a file name may be); name
    // receives it as the line has it.
    static int CheckEncoded(const IString& path, IString& name);
    // The begin line's name as a file name in the target directory: every directory part (up to
    // a '/' or a backslash) dropped; empty when nothing usable is left.
    static IString SafeOutputName(const IString& word);

private:
    // Pass 1; false when the user cancelled.
    bool Classify(const std::set<IString>& droppedFiles, const IString& targetDirectory);
    // Pass 2; false when the user cancelled.
    bool StartDecodeJobs(ISetCanvas* progressCanvas, IWindow* container, std::set<DecodeJob*>& decodeSet);
    void Cancel(const std::set<DecodeJob*>& decodeSet);
    // Shows text with OK and Cancel; 1 = leave the file out, 2 = cancel the action.
    int AskSkipOrCancel(const IString& text);

    std::map<IString, DecodeEntry> aDecodeEntrySet;
    std::set<IString> aUUEncodeFileSet;
    JobHost* mainWindow = nullptr;
};
