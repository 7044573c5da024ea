/*
 * Turns a file record of a pane into a drag item whose contents carry its path and directory flag.
 * A discard deletes the file through DeleteUserFile, and a drop posts commands to the target pane
 * rather than acting at once.
 */
#include "filedragitem.h"

#include "commands.h"
#include "filedeletion.h"
#include "fileobject.h"
#include "icnrctl.h"
#include "idmsourcediscardevent.h"
#include "idmtargetdropevent.h"
#include "panemenuhandler.h"

using IEventIds::WM_COMMAND;

FileDragItem::FileDragItem(const IDMItem::Handle& item) : IDMCnrItem(item) {
    addRMF(discardRMF);
    if (auto* record = dynamic_cast<FileObject*>(object()))
        setContents(record->fullPath + '\x01' + IString(static_cast<unsigned>(record->isDirectory)));
}

FileDragItem::~FileDragItem() = default;

bool FileDragItem::SourceDiscard(IDMSourceDiscardEvent& event) {
    IContainerControl* container = event.sourceContainer();
    auto* record = dynamic_cast<FileObject*>(object());
    if (container && record && !record->isDirectory && DeleteUserFile(record->fullPath) == 0) {
        // Cleared before deleteObject so that popupRecord no longer names the record being
        // removed.
        if (popupRecord == record)
            popupRecord = nullptr;
        container->deleteObject(record);
    }
    // True even when the deletion was refused; the record then stays in the pane.
    return true;
}

bool FileDragItem::TargetDrop(IDMTargetDropEvent& event) {
    IDMTargetOperation* operation = event.targetOperation();
    IContainerControl* target = event.targetContainer();
    if (!operation || !target || operation->numberOfItems() == 0)
        return true;
    // The item at index numberOfItems() is the operation's last item, and its file is the one
    // added.
    auto* item = dynamic_cast<IDMCnrItem*>(operation->item(operation->numberOfItems()).get());
    if (auto* record = item ? dynamic_cast<FileObject*>(item->object()) : nullptr)
        target->postEvent(WM_COMMAND, CMD_ADD_FILE, record->fullPath);
    // Only a one-item drop sets the target directory and starts processing: the pane's title, plus
    // the directory record's icon text and a slash when the drop lands on a directory.
    if (operation->numberOfItems() == 1) {
        IString targetDirectory = target->title();
        auto* over = dynamic_cast<FileObject*>(operation->containerObject());
        if (over && over->isDirectory)
            targetDirectory += over->iconText() + "/";
        target->postEvent(WM_COMMAND, CMD_SET_TARGET_DIRECTORY, targetDirectory);
        target->postEvent(WM_COMMAND, CMD_PROCESS_FILES, 0UL);
    }
    return true;
}
