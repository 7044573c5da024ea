// The passes of ProcessFiles: the files of one action sorted into outputs to decode and files to
// encode, then the decode jobs started after their questions, then the encode jobs. The questions
// themselves are in processfilesquestions.cpp, recognition in processfilesrecognition.cpp.
#include "processfiles.h"

#include "decodejob.h"
#include "encodejob.h"
#include "filestream.h"
#include "globals.h"
#include "ipathinfo.h"
#include "jobhost.h"
#include "pathhelpers.h"
#include "settingsprofile.h"

namespace {
bool Exists(const IString& path) {
    InFileStream probe;
    return probe.open(path, FileMode::text);
}
} // namespace

ProcessFiles::ProcessFiles(const std::set<IString>& droppedFiles, ISetCanvas* progressCanvas,
                           JobHost* mainWindow, IWindow* container, std::set<DecodeJob*>& decodeSet,
                           std::set<EncodeJob*>& encodeList)
    : mainWindow(mainWindow) {
    IString targetDirectory = mainWindow->TargetDirectory();
    AppendBackslash(targetDirectory);
    if (!Classify(droppedFiles, targetDirectory) || !StartDecodeJobs(progressCanvas, container, decodeSet))
        return;
    for (const IString& path : aUUEncodeFileSet)
        encodeList.insert(new EncodeJob(path, progressCanvas, mainWindow, container, targetDirectory));
}

bool ProcessFiles::Classify(const std::set<IString>& droppedFiles, const IString& targetDirectory) {
    IString currentBeginOutput;
    std::vector<IString> specialFiles;
    for (const IString& path : droppedFiles) {
        // A named pipe or device is never opened: reading one could wait for good.
        if (IPathInfo::isSpecialFile(path)) {
            specialFiles.push_back(path);
            continue;
        }
        IString name;
        switch (CheckEncoded(path, name)) {
        case encodedWithBegin: {
            const IString outputPath = targetDirectory + name;
            if (aDecodeEntrySet.count(outputPath)) {
                // A second set under the name of one already grouped (another file posted under
                // the same name, or a second copy): neither it nor its continuation parts ever
                // join the first one's output.
                currentBeginOutput = IString();
                if (AskNameTaken(path, name) == 2)
                    return false;
                break;
            }
            currentBeginOutput = outputPath;
            aDecodeEntrySet.emplace(outputPath, DecodeEntry(outputPath, PartSet{path}));
            break;
        }
        case encodedRefusedName:
            // Not decoded, so its continuation parts have no begin part: they must never join
            // the output of a begin part before it.
            currentBeginOutput = IString();
            if (AskRefusedName(path, name) == 2)
                return false;
            break;
        case encodedContinuation: {
            auto entry = aDecodeEntrySet.find(currentBeginOutput);
            if (entry != aDecodeEntrySet.end())
                entry->second.AddPart(path);
            else if (AskContinuation(path) == 2)
                return false;
            break;
        }
        default:
            aUUEncodeFileSet.insert(path);
            break;
        }
    }
    if (!specialFiles.empty())
        TellSpecialFilesLeftOut(specialFiles);
    return true;
}

bool ProcessFiles::StartDecodeJobs(ISetCanvas* progressCanvas, IWindow* container,
                                   std::set<DecodeJob*>& decodeSet) {
    // Every entry left in the set is still to be examined; one leaves it when it gets its job, is
    // skipped or dropped. The outputs of the jobs started so far still count for a new path.
    std::set<IString> startedOutputs;
    while (!aDecodeEntrySet.empty()) {
        IString outputPath = aDecodeEntrySet.begin()->first;
        PartSet parts = aDecodeEntrySet.begin()->second.Parts();
        bool settled = false;
        bool dropped = false;
        bool mayOverwrite = theSettings->OverwriteDecodedFiles() != 0;
        while (!settled) {
            if (theSettings->ConfirmFileOrder() != 0 && parts.size() > 1 && AskFileOrder() == 2) {
                Cancel(decodeSet);
                return false;
            }
            settled = true;
            if (!Exists(outputPath) || theSettings->OverwriteDecodedFiles() != 0)
                break;
            IString newPath;
            switch (AskExistingOutput(outputPath, newPath)) {
            case 0:
                mayOverwrite = true;
                break;
            case 1:
                aDecodeEntrySet.erase(outputPath);
                if (aDecodeEntrySet.count(newPath) || startedOutputs.count(newPath)) {
                    // Another output has that path already: it keeps it, this one is dropped.
                    dropped = true;
                    break;
                }
                outputPath = newPath;
                aDecodeEntrySet.emplace(outputPath, DecodeEntry(outputPath, parts));
                settled = false;
                break;
            case 2:
                aDecodeEntrySet.erase(outputPath);
                dropped = true;
                break;
            default:
                Cancel(decodeSet);
                return false;
            }
        }
        if (dropped)
            continue;
        decodeSet.insert(new DecodeJob(DecodeEntry(outputPath, std::move(parts), mayOverwrite),
                                       progressCanvas, mainWindow, container));
        startedOutputs.insert(outputPath);
        aDecodeEntrySet.erase(outputPath); // the job holds its own entry now
    }
    return true;
}

void ProcessFiles::Cancel(const std::set<DecodeJob*>& decodeSet) {
    if (!decodeSet.empty())
        RequestStop();
}
