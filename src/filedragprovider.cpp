/*
 * Shapes the drags of the container it registers with. After the base class lists a drag's items,
 * only file records stay, each rewrapped as a FileDragItem. Over a target, a drop onto the drag's
 * own window is refused, and anywhere else it becomes a move.
 */
#include "filedragprovider.h"

#include "fileobject.h"
#include "icnrctl.h"
#include "idmsourceoperation.h"
#include "idmtargetenterevent.h"

FileDragProvider::FileDragProvider(IContainerControl* container) {
    if (container)
        container->setItemProvider(this);
}

FileDragProvider::~FileDragProvider() = default;

bool FileDragProvider::ProvideSourceItems(IDMSourceOperation& operation) {
    bool result = IDMItemProvider::provideSourceItems(operation);
    // Items are numbered from 1, and a removal shifts the next item into place i, so i advances
    // only past a kept item.
    for (unsigned long i = 1; i <= operation.numberOfItems();) {
        IDMItem::Handle item = operation.item(i);
        auto* cnrItem = dynamic_cast<IDMCnrItem*>(item.get());
        auto* record = cnrItem ? dynamic_cast<FileObject*>(cnrItem->object()) : nullptr;
        // Items that are not container records of a FileObject are removed too, not only
        // directories.
        if (!record || record->isDirectory) {
            operation.removeItem(i);
        } else {
            operation.replaceItem(i, std::make_shared<FileDragItem>(item));
            ++i;
        }
    }
    operation.setStackingPercentage(25, 25);
    return result;
}

bool FileDragProvider::ProvideEnterSupport(IDMTargetEnterEvent& event) {
    IDMItemProvider::provideEnterSupport(event);
    if (event.isDropAccepted() && event.targetWindow() == event.sourceWindow())
        event.setDropIndicator(IDMTargetEnterEvent::neverOk);
    else
        event.targetOperation().setOperation(IDMTargetOperation::move);
    // Only a directory record receives the drop; over a file it goes into the pane's directory.
    auto* over = dynamic_cast<FileObject*>(event.targetOperation().containerObject());
    event.setRecordEmphasis(over && over->isDirectory);
    return true;
}
