#include "filepane.h"

#include "commands.h"
#include "drivecombobox.h"
#include "filedeletion.h"
#include "fileobject.h"
#include "globals.h"
#include "iexception.h"
#include "imessagebox.h"
#include "isystempointer.h"
#include "messagetext.h"
#include "paneview.h"
#include "pathhelpers.h"
#include "settingsprofile.h"
#include "uithread.h"

#include <algorithm>
#include <cerrno>
#include <deque>

using IEventIds::WM_COMMAND;

namespace {
IString TextOf(const ICommandEvent& event) {
    return event.value().isText() ? IString(event.value().asText()) : IString();
}

// One delete at a time: the menu's delete reaches both panes, the left one first, and the right
// pane would otherwise ask its question inside the left one's, over it. A pane whose delete
// comes while another runs waits its turn and asks when that one has ended.
bool deleteRunning = false;
std::deque<FilePane*> panesWaitingToDelete;
} // namespace

FilePane::FilePane(unsigned long windowId, IWindow* parentCanvas, IWindow* mainWindow,
                   DriveComboBox* comboBox, const IString& title)
    : ICnrCtl(windowId, parentCanvas, parentCanvas, IRectangle(),
              IContainerControl::defaultStyle() | IContainerControl::extendedSelection |
                  IContainerControl::tabStop),
      iconColumn(nullptr), nameColumn(nullptr), title(title), comboBox(comboBox), dragProvider(this),
      mainWindow(mainWindow) {
    ICnrHandler::handleEventsFor(this);
    menuHandler.handleEventsFor(this);
    ICommandHandler::handleEventsFor(this);
    iconColumn = new IContainerColumn(IContainerColumn::isIcon);
    nameColumn = new IContainerColumn(IContainerColumn::isText, IContainerColumn::readOnly |
                                                                    IContainerColumn::horizontalLeft |
                                                                    IContainerColumn::verticalCenter);
    addColumn(iconColumn);
    addColumn(nameColumn);
    hideDetailsViewTitles();
    setDeleteObjectsOnClose();
    enableDragDrop();
}

FilePane::~FilePane() {
    std::erase(panesWaitingToDelete, this);
    if (popupRecord && containsObject(popupRecord))
        popupRecord = nullptr;
    // The records go before the columns they are shown in.
    deleteAllObjects();
    delete nameColumn;
    delete iconColumn;
}

FilePane& FilePane::Show(bool show) {
    showMiniIcons();
    showDetailsView();
    ICnrCtl::show(show);
    return *this;
}

bool FilePane::ChangeDirectory(const IString& newDirectory) {
    IString previous = path;
    // Where the user stands stays when the same directory is read again (or the change fails);
    // a directory opened anew shows its top, with the cursor on its first line.
    PaneView shown = PaneView::Of(*this);
    ISystemPointer::showWait();
    disableUpdate();
    RemoveAllRecords();
    path = newDirectory;
    AppendBackslash(path);
    setTitle(path);
    bool changed = Fill(path);
    if (!changed) {
        path = previous;
        setTitle(path);
        // Before the first directory there is nothing to go back to: the pane stays empty.
        if (!path.isEmpty())
            Fill(path);
    }
    if (path == previous)
        shown.RestoreIn(*this);
    enableUpdate();
    refresh();
    ISystemPointer::showArrow();
    return changed;
}

bool FilePane::Fill(const IString& directory) {
    try {
        listing.SetPath(directory);
    } catch (const IException& failure) {
        IMessageBox(mainWindow).show(failure);
        return false;
    }
    for (const RDirEntry& entry : listing.Entries()) {
        auto* record = new FileObject(entry.name, directory, entry.isDirectory);
        recordedPaths.insert(record->fullPath.c_str());
        addObject(record);
    }
    return true;
}

bool FilePane::Command(ICommandEvent& event) {
    switch (event.commandId() & 0xFFFF) {
    case CMD_DIRECTORY:
        EnterDirectory(TextOf(event));
        return true;
    case CMD_ADD_FILE:
        if (mainWindow)
            mainWindow->postEvent(WM_COMMAND, CMD_ADD_FILE, TextOf(event));
        return true;
    case CMD_PROCESS_FILES:
        if (mainWindow)
            mainWindow->postEvent(WM_COMMAND, CMD_PROCESS_FILES, 0UL);
        return true;
    case CMD_SET_TARGET_DIRECTORY:
        if (mainWindow)
            mainWindow->sendEvent(WM_COMMAND, CMD_SET_TARGET_DIRECTORY, TextOf(event));
        return true;
    case CMD_FILE_CREATED:
        AddCreatedFile(TextOf(event));
        return true;
    case CMD_PROCESS_SELECTED:
        ProcessSelected();
        return true;
    case CMD_DELETE_SELECTED:
        AskAndDeleteSelected();
        return true;
    case CMD_REFRESH: {
        IString shown = path;
        // Only a pane whose first directory could not be read ends elsewhere (on the root):
        // its combo box follows.
        if (ChangeDirectory(shown) && path != shown && comboBox)
            comboBox->postEvent(WM_COMMAND, CMD_DIRECTORY, path);
        return true;
    }
    default:
        return false;
    }
}

void FilePane::EnterDirectory(const IString& name) {
    if (name.isEmpty())
        return;
    IString newDirectory = path;
    if (name == "..") {
        while (newDirectory[newDirectory.length()] == '/')
            newDirectory.remove(newDirectory.length(), 1);
        std::size_t last = newDirectory.lastIndexOf('/');
        newDirectory = last ? newDirectory.subString(1, last - 1) : IString();
    } else {
        newDirectory += name;
    }
    if (ChangeDirectory(newDirectory) && comboBox)
        comboBox->postEvent(WM_COMMAND, CMD_DIRECTORY, path);
}

void FilePane::AddCreatedFile(const IString& fullPath) {
    std::size_t last = fullPath.lastIndexOf('/');
    if (!last || last == fullPath.length())
        return;
    if (fullPath.subString(1, last) != path)
        return;
    createdWaiting.push_back(fullPath);
    if (addingDue)
        return;
    const auto since = std::chrono::steady_clock::now() - lastAdding;
    if (since >= addingPace) {
        AddWaitingFiles();
        return;
    }
    addingDue = true;
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(addingPace - since);
    UiThread::postAfter(static_cast<int>(wait.count()), [alive = std::weak_ptr<FilePane*>(lifetime)] {
        if (auto pane = alive.lock())
            (*pane)->AddWaitingFiles();
    });
}

void FilePane::AddWaitingFiles() {
    addingDue = false;
    lastAdding = std::chrono::steady_clock::now();
    std::vector<IString> files;
    files.swap(createdWaiting);
    for (const IString& fullPath : files)
        AddRecordOf(fullPath);
}

void FilePane::AddRecordOf(const IString& fullPath) {
    // The pane may have gone to another directory while the record waited.
    std::size_t last = fullPath.lastIndexOf('/');
    if (fullPath.subString(1, last) != path)
        return;
    if (!recordedPaths.insert(fullPath.c_str()).second)
        for (ICnrObj* object : objects())
            if (static_cast<FileObject*>(object)->fullPath == fullPath)
                return;
    addObject(new FileObject(fullPath.subString(last + 1), path, 0));
}

FileObject* FilePane::PendingPopupRecord() const {
    return popupRecord && containsObject(popupRecord) ? popupRecord : nullptr;
}

FilePane::Targets FilePane::TakeTargets() {
    Targets targets;
    if (FileObject* record = PendingPopupRecord()) {
        // The pop-up record serves this command alone, to its end: the menu's end notice may
        // arrive while the command asks its question, and must not turn it to the selection.
        popupRecord = nullptr;
        if (!record->isDirectory)
            targets.files.push_back(record->fullPath);
    } else {
        for (FileObject* record : SelectedFiles())
            targets.files.push_back(record->fullPath);
    }
    return targets;
}

std::vector<FileObject*> FilePane::SelectedFiles() const {
    std::vector<FileObject*> files;
    for (ICnrObj* object : selectedObjects())
        if (auto* record = static_cast<FileObject*>(object); !record->isDirectory)
            files.push_back(record);
    return files;
}

void FilePane::ProcessSelected() {
    Targets targets = TakeTargets();
    if (!mainWindow)
        return;
    mainWindow->postEvent(WM_COMMAND, CMD_SET_TARGET_DIRECTORY, path);
    for (const IString& file : targets.files)
        mainWindow->postEvent(WM_COMMAND, CMD_ADD_FILE, file);
    mainWindow->postEvent(WM_COMMAND, CMD_PROCESS_FILES, 0UL);
}

void FilePane::AskAndDeleteSelected() {
    if (deleteRunning) {
        if (std::find(panesWaitingToDelete.begin(), panesWaitingToDelete.end(), this) ==
            panesWaitingToDelete.end())
            panesWaitingToDelete.push_back(this);
        return;
    }
    struct Turn {
        Turn() { deleteRunning = true; }
        ~Turn() {
            deleteRunning = false;
            if (panesWaitingToDelete.empty())
                return;
            FilePane* next = panesWaitingToDelete.front();
            panesWaitingToDelete.pop_front();
            next->postEvent(WM_COMMAND, CMD_DELETE_SELECTED, 0UL);
        }
    } turn;
    AskAndDelete();
}

void FilePane::AskAndDelete() {
    Targets targets = TakeTargets();
    // Without settings the question is asked: deleting is never the quiet default.
    bool ask = !(theSettings && theSettings->ConfirmFileDelete() == 0);
    if (ask && !targets.files.empty()) {
        IMessageBox box(this);
        box.setTitle(title);
        IString count(static_cast<unsigned long>(targets.files.size()));
        if (box.show(MessageText(3014, {count}), IMessageBox::okCancelButton | IMessageBox::warningIcon |
                                                     IMessageBox::defButton2 |
                                                     IMessageBox::applicationModal) != IMessageBox::ok)
            return;
    }
    DeleteTargets(targets);
}

void FilePane::DeleteSelected() {
    DeleteTargets(TakeTargets());
}

void FilePane::DeleteTargets(const Targets& targets) {
    if (targets.files.empty())
        return;
    ISystemPointer::showWait();
    // By path, not by record: while the question was up the records may have changed.
    std::unordered_map<std::string, FileObject*> records;
    for (ICnrObj* object : objects())
        if (auto* record = static_cast<FileObject*>(object); !record->isDirectory)
            records.emplace(record->fullPath.str(), record);
    std::vector<ICnrObj*> deleted;
    std::vector<std::pair<IString, int>> failures;
    for (const IString& file : targets.files) {
        auto found = records.find(file.str());
        if (found == records.end())
            continue;
        if (int error = DeleteUserFile(file); error != 0)
            failures.emplace_back(file, error);
        else
            deleted.push_back(found->second);
    }
    // The records go together: one at a time costs more than the files themselves.
    if (PendingPopupRecord() && std::find(deleted.begin(), deleted.end(), popupRecord) != deleted.end())
        popupRecord = nullptr;
    deleteObjects(deleted);
    ISystemPointer::showArrow();
    for (const auto& [file, error] : failures)
        ReportDeleteFailure(file, error);
}

void FilePane::DeleteFile(FileObject* record) {
    if (!record || record->isDirectory || !containsObject(record))
        return;
    const int error = DeleteUserFile(record->fullPath);
    if (error == 0) {
        if (popupRecord == record)
            popupRecord = nullptr;
        deleteObject(record);
        return;
    }
    ReportDeleteFailure(record->fullPath, error);
}

void FilePane::ReportDeleteFailure(const IString& fullPath, int error) {
    // A file that a running job reads or writes is kept while the job runs, and the box says so.
    const IString text =
        error == EBUSY ? MessageText(5171, {fullPath}) : MessageText(32875, {fullPath, IString(error)});
    IMessageBox(this).show(text,
                           IMessageBox::okButton | IMessageBox::errorIcon | IMessageBox::applicationModal);
}

void FilePane::RemoveAllRecords() {
    if (PendingPopupRecord())
        popupRecord = nullptr;
    deleteAllObjects();
    recordedPaths.clear();
}
