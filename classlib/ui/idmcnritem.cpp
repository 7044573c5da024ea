/*
 * Binds a drag item to one container record and, on a drop, adds a copy of that record to the
 * target container. An item built from a handle takes over the container and record only when the
 * handle's item is itself an IDMCnrItem.
 */
#include "idmcnritem.h"

#include "icnrctl.h"
#include "icnrobj.h"
#include "idmtargetdropevent.h"
#include "idmtargetoperation.h"

IDMCnrItem::IDMCnrItem(IContainerControl* container, ICnrObj* object)
    : IDMItem(container), container_(container), object_(object) {
    addRMF(inProcessRMF);
}

IDMCnrItem::IDMCnrItem(const Handle& item) : IDMItem(item) {
    if (auto* cnrItem = dynamic_cast<IDMCnrItem*>(item.get())) {
        container_ = cnrItem->container_;
        object_ = cnrItem->object_;
    }
}

IDMCnrItem::~IDMCnrItem() = default;

ICnrObj* IDMCnrItem::object() const {
    // A record the source container no longer holds (a re-read in the meantime) is gone.
    return container_ && object_ && container_->containsObject(object_) ? object_ : nullptr;
}

bool IDMCnrItem::targetDrop(IDMTargetDropEvent& event) {
    IDMTargetOperation* operation = event.targetOperation();
    ICnrObj* record = object();
    // If the record is gone or there is no target container, nothing is added, yet the drop still
    // counts as handled.
    if (operation && operation->targetContainer() && record)
        operation->targetContainer()->addObject(record->objectCopy());
    return true;
}
