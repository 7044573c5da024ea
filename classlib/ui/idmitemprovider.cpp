/*
 * Gives a container's default drag behaviour: the operation generates the source items, and target
 * items stay as they came.
 */
#include "idmitemprovider.h"

#include "idmcnritem.h"
#include "idmsourceoperation.h"
#include "idmtargetenterevent.h"

IDMItemProvider::~IDMItemProvider() = default;

bool IDMItemProvider::provideSourceItems(IDMSourceOperation& operation) {
    return operation.generateSourceItems();
}

bool IDMItemProvider::provideEnterSupport(IDMTargetEnterEvent& event) {
    IDMTargetOperation& operation = event.targetOperation();
    bool usable = operation.targetContainer() && operation.numberOfItems() > 0;
    // Items are numbered from 1. Having no items, or any single item without the in-process
    // rendering, makes the drop never acceptable.
    for (unsigned long i = 1; usable && i <= operation.numberOfItems(); ++i)
        usable = operation.item(i)->supportsRMF(IDMCnrItem::inProcessRMF);
    event.setDropIndicator(usable ? IDMTargetEnterEvent::ok : IDMTargetEnterEvent::neverOk);
    if (usable)
        operation.setOperation(IDMTargetOperation::copy);
    return true;
}

bool IDMItemProvider::provideTargetItems(IDMTargetOperation&) {
    return true;
}
