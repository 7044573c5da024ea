/*
 * Opens the file pane's pop-up menu over a record and keeps in popupRecord the record its command
 * should act on.
 */
#include "panemenuhandler.h"

#include "fileobject.h"
#include "iexception.h"
#include "imessagebox.h"
#include "ipopupmenu.h"

// Shared by every pane; only one pop-up menu is open at a time.
FileObject* popupRecord = nullptr;

namespace {
constexpr unsigned long paneMenuId = 4006;
}

PaneMenuHandler::~PaneMenuHandler() = default;

bool PaneMenuHandler::MakePopUpMenu(IMenuEvent& event) {
    ICnrObj* record = popupMenuObject();
    IContainerControl* pane = container();
    if (!record || !pane)
        return false;
    try {
        auto* menu = new IPopUpMenu(paneMenuId, pane);
        menu->setAutoDeleteObject();
        menu->show(event.mousePosition());
    } catch (const IException& failure) {
        IMessageBox(pane).show(failure);
        return false;
    }
    // Set only once the menu is showing; a failed menu leaves the previous value.
    popupRecord = pane->isSelected(record) ? nullptr : dynamic_cast<FileObject*>(record);
    return true;
}

bool PaneMenuHandler::menuEnded(IMenuEvent&) {
    // Reset here so that a later command acts on the selection again.
    popupRecord = nullptr;
    return true;
}
