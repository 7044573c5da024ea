#include "dragsession.h"

#include "icnrctl.h"
#include "idmitemprovider.h"
#include "idmsourcediscardevent.h"
#include "idmtargetdropevent.h"
#include "idmtargetenterevent.h"

#include <algorithm>

namespace {
std::shared_ptr<IDMSourceOperation> running;

IDMItemProvider* ProviderOf(IWindow& window) {
    auto* container = dynamic_cast<IContainerControl*>(&window);
    return container ? container->itemProvider() : nullptr;
}

IDMTargetOperation TargetOperationFor(IWindow& target, ICnrObj* overRecord, const IDMSourceOperation& drag) {
    IDMTargetOperation operation(&target, overRecord, drag.container(), drag.items());
    if (IDMItemProvider* provider = ProviderOf(target))
        provider->provideTargetItems(operation);
    return operation;
}
} // namespace

std::shared_ptr<IDMSourceOperation> DragSession::begin(IContainerControl& source, ICnrObj* pointerRecord) {
    IDMItemProvider* provider = source.itemProvider();
    if (!provider || !pointerRecord || !source.containsObject(pointerRecord))
        return nullptr;
    std::vector<ICnrObj*> dragged =
        source.isSelected(pointerRecord) ? source.selectedObjects() : std::vector<ICnrObj*>{pointerRecord};
    auto drag = std::make_shared<IDMSourceOperation>(&source, std::move(dragged));
    if (!provider->provideSourceItems(*drag) || drag->numberOfItems() == 0)
        return nullptr;
    return drag;
}

bool DragSession::enter(IWindow& target, ICnrObj* overRecord, const IDMSourceOperation& drag,
                        unsigned long& operation) {
    IDMItemProvider* provider = ProviderOf(target);
    if (!provider || drag.numberOfItems() == 0)
        return false;
    IDMTargetOperation targetOperation(&target, overRecord, drag.container(), drag.items());
    IDMTargetEnterEvent event(targetOperation);
    provider->provideEnterSupport(event);
    operation = targetOperation.operation();
    return event.isDropAccepted();
}

void DragSession::drop(IWindow& target, ICnrObj* overRecord, const IDMSourceOperation& drag) {
    unsigned long operation = 0;
    if (!enter(target, overRecord, drag, operation))
        return;
    IDMTargetOperation targetOperation = TargetOperationFor(target, overRecord, drag);
    IDMTargetDropEvent event(&targetOperation);
    // The last item first; each leaves the operation once it is handled.
    while (unsigned long count = targetOperation.numberOfItems()) {
        targetOperation.item(count)->targetDrop(event);
        targetOperation.removeItem(count);
    }
}

bool DragSession::canDiscard(const IDMSourceOperation& drag) {
    return std::any_of(drag.items().begin(), drag.items().end(),
                       [](const IDMItem::Handle& item) { return item->supportsRMF(IDMItem::discardRMF); });
}

bool DragSession::discard(IDMSourceOperation& drag) {
    if (!canDiscard(drag))
        return false;
    IDMSourceDiscardEvent event(&drag);
    for (const IDMItem::Handle& item : std::vector<IDMItem::Handle>(drag.items()))
        if (item->supportsRMF(IDMItem::discardRMF))
            item->sourceDiscard(event);
    return true;
}

std::shared_ptr<IDMSourceOperation> DragSession::current() {
    return running;
}

void DragSession::setCurrent(std::shared_ptr<IDMSourceOperation> drag) {
    running = std::move(drag);
}
