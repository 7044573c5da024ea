// The main window's commands and system commands: file lists for ProcessFiles, finished jobs,
// the menu's pane and help commands, and the exit question.
#include "mainwindow.h"

#include "commands.h"
#include "decodejob.h"
#include "encodejob.h"
#include "finishjob.h"
#include "globals.h"
#include "ieventids.h"
#include "iexception.h"
#include "imessagebox.h"
#include "jobthreads.h"
#include "messagetext.h"
#include "outputname.h"
#include "processfiles.h"
#include "settingsnotebook.h"
#include "settingsprofile.h"

#include <chrono>
#include <cstdint>

namespace {
constexpr unsigned long messageExit = 3008;
constexpr unsigned long messageExitWithJobs = 3007;
constexpr unsigned long helpKeysPanel = 308;
} // namespace

// Long enough for every job to see its stop and remove what it left incomplete.
std::chrono::milliseconds MainWindow::jobStopLimit{30000};

bool MainWindow::command(ICommandEvent& event) {
    return Command(event);
}

bool MainWindow::systemCommand(ICommandEvent& event) {
    return SystemCommand(event);
}

bool MainWindow::Command(ICommandEvent& event) {
    const unsigned long commandId = event.commandId() & 0xFFFF;
    switch (commandId) {
    case CMD_ADD_FILE:
    case CMD_SET_TARGET_DIRECTORY:
    case CMD_PROCESS_FILES: {
        IString text = event.value().isText() ? IString(event.value().asText()) : IString();
        if (processingFiles)
            heldFileCommands.emplace_back(commandId, text);
        else
            FileListCommand(commandId, text);
        return true;
    }
    case CMD_DECODE_DONE:
        FinishJob(aUUDecodeSet, static_cast<DecodeJob*>(event.value().asPointer()));
        return true;
    case CMD_ENCODE_DONE:
        FinishJob(aUUEncodeList, static_cast<EncodeJob*>(event.value().asPointer()));
        return true;
    case CMD_PROCESS_SELECTED:
    case CMD_DELETE_SELECTED:
    case CMD_REFRESH:
        PassToPanes(commandId);
        return true;
    case CMD_USING_HELP:
        helpWindow.show(IHelpWindow::usingHelp);
        return true;
    case CMD_SETTINGS:
        ShowSettings();
        return true;
    default:
        return false;
    }
}

void MainWindow::ShowSettings() {
    try {
        // A notebook that cannot be built is reported like one that cannot be shown; the next
        // command tries again.
        if (!settingsDialog)
            settingsDialog = new SettingsNotebook(this);
        CentreOnOwner(*settingsDialog, this);
        settingsDialog->showModally();
    } catch (const IException& error) {
        IMessageBox(this).show(error);
    }
}

void MainWindow::FileListCommand(unsigned long commandId, const IString& text) {
    switch (commandId) {
    case CMD_ADD_FILE:
        droppedFiles.insert(text);
        break;
    case CMD_SET_TARGET_DIRECTORY:
        targetDirectory = text;
        break;
    default:
        ProcessDroppedFiles();
        // A list that arrived while the questions were open is a batch of its own, run now.
        while (!processingFiles && !heldFileCommands.empty()) {
            auto [heldId, heldText] = heldFileCommands.front();
            heldFileCommands.pop_front();
            FileListCommand(heldId, heldText);
        }
        break;
    }
}

void MainWindow::ProcessDroppedFiles() {
    processingFiles = true;
    IWindow* container = ChooseContainer();
    try {
        if (!droppedFiles.empty())
            ProcessFiles(droppedFiles, &ProgressSetCanvas, this, container, aUUDecodeSet, aUUEncodeList);
    } catch (const IException& error) {
        IMessageBox box(nullptr);
        box.setTitle(
            "ProcessFiles( droppedFiles, &ProgressSetCanvas, this, container, aUUDecodeSet, aUUEncodeList )");
        box.show(error.text(), IMessageBox::okButton | IMessageBox::noIcon);
    }
    droppedFiles.clear();
    processingFiles = false;
}

IWindow* MainWindow::ChooseContainer() {
    if (rightPane.IContainerControl::title() == targetDirectory)
        return &rightPane;
    return &leftPane;
}

void MainWindow::PassToPanes(unsigned long commandId) {
    for (FilePane* pane : {&leftPane, &rightPane})
        pane->postEvent(IEventIds::WM_COMMAND, commandId, 0ul);
}

bool MainWindow::SystemCommand(ICommandEvent& event) {
    switch (event.commandId() & 0xFFFF) {
    case IEventIds::SC_CLOSE:
        return !QueryExit();
    case IEventIds::SC_HELPKEYS:
        helpWindow.show(helpKeysPanel);
        return true;
    case IEventIds::SC_HELPEXTENDED:
        helpWindow.show(IHelpWindow::contents);
        return true;
    default:
        return false;
    }
}

bool MainWindow::QueryExit() {
    const auto decodeJobs = static_cast<std::int16_t>(aUUDecodeSet.size());
    const unsigned mode = theSettings->ConfirmExit();
    bool allowed = true;
    if (mode == 2) {
        allowed = true;
    } else if (mode == 0 && decodeJobs == 0) {
        allowed = IMessageBox(this).show(MessageText(messageExit),
                                         IMessageBox::yesNoButton | IMessageBox::defButton1 |
                                             IMessageBox::queryIcon) == IMessageBox::yes;
    } else if (decodeJobs > 0) {
        allowed = IMessageBox(this).show(
                      MessageText(messageExitWithJobs, {IString(static_cast<long long>(decodeJobs))}),
                      IMessageBox::yesNoButton | IMessageBox::defButton1 | IMessageBox::warningIcon) ==
                  IMessageBox::yes;
    } else {
        return true; // mode 1 without decode jobs: no question, the flag stays
    }
    if (allowed) {
        RequestStop();
        JobThreads::RequestLeave();
    }
    return allowed;
}

bool MainWindow::StopJobs() {
    if (aUUDecodeSet.empty() && aUUEncodeList.empty() && JobThreads::Running() == 0)
        return true;
    // Decode jobs stop at their next window, encode jobs at their next line, and each removes
    // what it left incomplete; their window calls are dropped once the loop has ended, so none
    // of them waits for this thread.
    RequestStop();
    JobThreads::RequestLeave();
    if (!JobThreads::WaitForAll(jobStopLimit))
        return false; // a job still runs: its object must outlive it
    for (DecodeJob* job : aUUDecodeSet)
        delete job;
    for (EncodeJob* job : aUUEncodeList)
        delete job;
    aUUDecodeSet.clear();
    aUUEncodeList.clear();
    return true;
}
