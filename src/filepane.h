#pragma once
// One of the main window's two directory panes: a container that lists one directory as file
// records, directories first. It enters a directory or goes up when a directory record is
// opened, re-reads its directory, deletes files, hands files to the main window for processing
// (by the process command or a drop from the other pane), adds a record when a job reports a
// file written into its directory, and offers a pop-up menu over its records.
//
// The main window is reached by commands: file lists are posted to it, and the target
// directory of a drop is sent to it at once, so that it is in place before the file list. The
// container's title is always the directory shown (ending with a separator).
// User-interface thread only.

#include "directory.h"
#include "filedragprovider.h"
#include "icnrctl.h"
#include "icnrhandler.h"
#include "icommandhandler.h"
#include "icontainercolumn.h"
#include "panemenuhandler.h"

#include <chrono>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

class DriveComboBox;
class FileObject;

class FilePane : public ICnrHandler, public ICommandHandler, public ICnrCtl {
public:
    // mainWindow receives the file lists and owns the error box of a failed read; comboBox
    // (may be null) is told each directory the pane enters; title heads the delete question.
    FilePane(unsigned long windowId, IWindow* parentCanvas, IWindow* mainWindow, DriveComboBox* comboBox,
             const IString& title);
    ~FilePane() override;

    // Details view with small icons, then shown or hidden.
    virtual FilePane& Show(bool show = true);
    IWindow& show(bool visible = true) override { return Show(visible); }

    // Shows newDirectory (a separator is appended when missing). False when it cannot be read:
    // the failure has been reported and the pane shows its previous directory again.
    bool ChangeDirectory(const IString& newDirectory);
    // Reads directory and adds its records; false after a failed read, which it has reported.
    bool Fill(const IString& directory);
    virtual bool Command(ICommandEvent& event);
    // Deletes the pop-up record's file, or every selected file.
    void DeleteSelected();
    // Deletes one file; its record goes when the file is gone, else message 32875 tells why.
    void DeleteFile(FileObject* record);

    const IString& Path() const { return path; }

protected:
    bool command(ICommandEvent& event) override { return Command(event); }

private:
    void ProcessSelected();
    // Deletes after the question, when no other pane's delete runs; else waits for its turn.
    void AskAndDeleteSelected();
    void AskAndDelete();
    // A file a job has written: its record is added at once when the pane has added none for
    // addingPace, else with the others that come meanwhile, together at its end. Each addition
    // lays the whole list out anew: thousands of outputs of one action, one by one, would cost
    // the user-interface thread more than their jobs.
    void AddCreatedFile(const IString& fullPath);
    void AddWaitingFiles();
    void AddRecordOf(const IString& fullPath);
    void EnterDirectory(const IString& name);
    // The files a command acts on, by full path: the pop-up record's file (none for a directory
    // record), or every selected file. Taking them forgets the pop-up record.
    struct Targets {
        std::vector<IString> files;
    };
    Targets TakeTargets();
    // Deletes the files under the wait pointer, their records together, then says which could
    // not be deleted (message 32875 each).
    void DeleteTargets(const Targets& targets);
    void ReportDeleteFailure(const IString& fullPath, int error);
    // The pop-up record when it is one of this pane's records, else null.
    FileObject* PendingPopupRecord() const;
    std::vector<FileObject*> SelectedFiles() const;
    void RemoveAllRecords();

    IContainerColumn* iconColumn;
    IContainerColumn* nameColumn;
    RDirectory listing;
    IString path;
    IString title;
    DriveComboBox* comboBox;
    FileDragProvider dragProvider;
    PaneMenuHandler menuHandler;
    IWindow* mainWindow;
    // The full paths of the records added since the pane was last emptied: a file not among them
    // has no record, so a new output (one of thousands, in a large action) is added without
    // looking through every record first. A record deleted since may still be named here.
    std::unordered_set<std::string> recordedPaths;
    static constexpr std::chrono::milliseconds addingPace{100};
    std::vector<IString> createdWaiting;
    bool addingDue = false;
    std::chrono::steady_clock::time_point lastAdding;
    // Expires with the pane: a paced addition due after it has gone does nothing.
    std::shared_ptr<FilePane*> lifetime = std::make_shared<FilePane*>(this);
};
