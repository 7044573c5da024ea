#include "combocommandhandler.h"

#include "commands.h"
#include "drivecombobox.h"

ComboCommandHandler::ComboCommandHandler(DriveComboBox* combo, FilePane* pane) : combo(combo), pane(pane) {}

ComboCommandHandler::~ComboCommandHandler() = default;

bool ComboCommandHandler::command(ICommandEvent& event) {
    if ((event.commandId() & 0xFFFF) != CMD_DIRECTORY)
        return false;
    if (combo && event.value().isText()) {
        IString directory(event.value().asText());
        // The root keeps its one separator: an empty entry field would name no directory.
        while (directory.length() > 1 && directory[directory.length()] == '/')
            directory.remove(directory.length(), 1);
        combo->setText(directory);
    }
    return true;
}
