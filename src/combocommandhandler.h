#pragma once
// Shows a pane's new directory in its drive/path combo box: the pane posts CMD_DIRECTORY with
// the directory it entered to the combo box, and this handler, attached to the combo box, sets
// the entry field to it without the trailing separators.

#include "icommandhandler.h"

class DriveComboBox;
class FilePane;

class ComboCommandHandler : public ICommandHandler {
public:
    ComboCommandHandler(DriveComboBox* combo, FilePane* pane);
    ~ComboCommandHandler() override;

protected:
    bool command(ICommandEvent& event) override;

private:
    DriveComboBox* combo;
    FilePane* pane; // the pane of the same side (kept with the combo box)
};
