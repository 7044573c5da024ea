#pragma once
// The pop-up menu of a file pane's records (menu 4006). Opened over a record that is not
// selected, its command acts on that record alone (popupRecord); over a selected record, on the
// selection. The record is forgotten once the menu's command has been handled or the menu has
// closed without one.

#include "icnrmenuhandler.h"

class FileObject;

// The record the pop-up menu acts on, or null (then the command acts on the selection).
extern FileObject* popupRecord;

class PaneMenuHandler : public ICnrMenuHandler {
public:
    ~PaneMenuHandler() override;

protected:
    virtual bool MakePopUpMenu(IMenuEvent& event);
    bool makePopUpMenu(IMenuEvent& event) override { return MakePopUpMenu(event); }
    bool menuEnded(IMenuEvent& event) override;
};
