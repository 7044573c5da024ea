#pragma once
// The item provider of a container: it makes the items of a drag that starts in the container,
// decides whether a drag that enters the container may be dropped there, and makes the target
// items of a drop. IDMItemProviderFor<T> makes every arriving item a T bound to the dragged
// record, so that the drop reaches T::targetDrop.

#include "idmitem.h"

class IDMSourceOperation;
class IDMTargetOperation;
class IDMTargetEnterEvent;

class IDMItemProvider {
public:
    IDMItemProvider() = default;
    virtual ~IDMItemProvider();
    IDMItemProvider(const IDMItemProvider&) = delete;
    IDMItemProvider& operator=(const IDMItemProvider&) = delete;

    // A drag starts: by default one container item per dragged record. True when there is
    // something to drag.
    virtual bool provideSourceItems(IDMSourceOperation& operation);
    // A drag is over the container: by default the drop is accepted when the target is a
    // container and every item offers the in-process rendering, with the copy operation.
    virtual bool provideEnterSupport(IDMTargetEnterEvent& event);
    // Items arrive at the container: by default they stay as they came.
    virtual bool provideTargetItems(IDMTargetOperation& operation);
};

template <class Item> class IDMItemProviderFor : public IDMItemProvider {
public:
    bool provideTargetItems(IDMTargetOperation& operation) override;
};

#include "idmtargetoperation.h"

template <class Item> bool IDMItemProviderFor<Item>::provideTargetItems(IDMTargetOperation& operation) {
    for (unsigned long i = 1; i <= operation.numberOfItems(); ++i)
        operation.replaceItem(i, std::make_shared<Item>(operation.item(i)));
    return true;
}
