// The main window's commands and system commands. The command handling proper (file lists,
// finished jobs, menu commands, exit question) plugs in at Command and SystemCommand; until it
// does, every command goes on to the default processing (a close closes the window).
#include "mainwindow.h"

bool MainWindow::command(ICommandEvent& event) {
    return Command(event);
}

bool MainWindow::systemCommand(ICommandEvent& event) {
    return SystemCommand(event);
}

bool MainWindow::Command(ICommandEvent&) {
    return false;
}

bool MainWindow::SystemCommand(ICommandEvent&) {
    return false;
}
