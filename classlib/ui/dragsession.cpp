/*
 * Drives a drag of container records through the containers' item providers. begin builds the
 * source operation from the record under the pointer, enter asks the target's provider whether it
 * accepts, drop passes the drop event to each target item, and discard lets the items that support
 * it discard themselves. The drag in progress is kept in one shared pointer that current and
 * setCurrent read and replace. image draws the dragged items' icons stacked as the picture under
 * the pointer.
 */
#include "dragsession.h"

#include "icnrctl.h"
#include "idmitemprovider.h"
#include "idmsourcediscardevent.h"
#include "idmtargetdropevent.h"
#include "idmtargetenterevent.h"

#include "icnrobj.h"
#include "idmcnritem.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QString>
#include <QStyle>
#include <algorithm>

namespace {
// The drag under way in this process, or null. Holders of a copy keep it alive after it is
// replaced.
std::shared_ptr<IDMSourceOperation> running;

IDMItemProvider* ProviderOf(IWindow& window) {
    auto* container = dynamic_cast<IContainerControl*>(&window);
    // Only a container control has an item provider, so enter refuses any other window as a
    // target.
    return container ? container->itemProvider() : nullptr;
}

// The provider adds the target items that drop hands the event to.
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
    // Pressing on a selected record drags the whole selection; pressing on any other record drags
    // that record alone.
    std::vector<ICnrObj*> dragged =
        source.isSelected(pointerRecord) ? source.selectedObjects() : std::vector<ICnrObj*>{pointerRecord};
    auto drag = std::make_shared<IDMSourceOperation>(&source, std::move(dragged));
    // The provider may refuse the drag or give no items, and then no drag starts.
    if (!provider->provideSourceItems(*drag) || drag->numberOfItems() == 0)
        return nullptr;
    return drag;
}

bool DragSession::enter(IWindow& target, ICnrObj* overRecord, const IDMSourceOperation& drag,
                        unsigned long& operation, bool* recordEmphasis) {
    IDMItemProvider* provider = ProviderOf(target);
    if (!provider || drag.numberOfItems() == 0)
        return false;
    IDMTargetOperation targetOperation(&target, overRecord, drag.container(), drag.items());
    IDMTargetEnterEvent event(targetOperation);
    provider->provideEnterSupport(event);
    operation = targetOperation.operation();
    // Emphasis is shown only over a record, and only when the drop is accepted and the provider
    // asks for it.
    if (recordEmphasis)
        *recordEmphasis = overRecord && event.isDropAccepted() && event.hasRecordEmphasis();
    return event.isDropAccepted();
}

void DragSession::drop(IWindow& target, ICnrObj* overRecord, const IDMSourceOperation& drag) {
    unsigned long operation = 0;
    // The target is asked again at the drop, so one that refuses now gets nothing. The operation
    // value found here is not used.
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
    // A single item that supports discarding is enough to make the whole drag discardable.
    return std::any_of(drag.items().begin(), drag.items().end(),
                       [](const IDMItem::Handle& item) { return item->supportsRMF(IDMItem::discardRMF); });
}

bool DragSession::discard(IDMSourceOperation& drag) {
    if (!canDiscard(drag))
        return false;
    IDMSourceDiscardEvent event(&drag);
    // The loop runs over a copy of the item list, so a handler that changes the drag's items does
    // not disturb it.
    for (const IDMItem::Handle& item : std::vector<IDMItem::Handle>(drag.items()))
        if (item->supportsRMF(IDMItem::discardRMF))
            item->sourceDiscard(event);
    return true;
}

QString DragSession::mimeFormat() {
    return QStringLiteral("application/x-ostrel-records");
}

QPixmap DragSession::image(const IDMSourceOperation& drag) {
    const int side = 16;
    // Each further icon is shifted by a share of the 16-pixel side. At 50 percent that is 8
    // pixels, so three icons make a 32 by 32 picture.
    const int dx = static_cast<int>(side * drag.stackingPercentX() / 100);
    const int dy = static_cast<int>(side * drag.stackingPercentY() / 100);
    std::vector<QIcon> icons;
    for (const IDMItem::Handle& item : drag.items()) {
        auto* cnrItem = dynamic_cast<IDMCnrItem*>(item.get());
        const ICnrObj* object = cnrItem ? cnrItem->object() : nullptr;
        const auto* icon = object ? static_cast<const QIcon*>(object->icon().iconData()) : nullptr;
        // An item that is not a container item, or whose object has no icon data, is shown with
        // the style's file icon.
        icons.push_back(icon ? *icon : QApplication::style()->standardIcon(QStyle::SP_FileIcon));
        // At most eight icons are drawn, however many items are dragged.
        if (icons.size() == 8)
            break;
    }
    const int count = static_cast<int>(icons.size());
    QPixmap picture(side + dx * std::max(0, count - 1), side + dy * std::max(0, count - 1));
    // The picture starts transparent, so only the icons show under the pointer.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    for (int i = 0; i < count; ++i)
        painter.drawPixmap(i * dx, i * dy, icons[static_cast<std::size_t>(i)].pixmap(side, side));
    return picture;
}

std::shared_ptr<IDMSourceOperation> DragSession::current() {
    return running;
}

void DragSession::setCurrent(std::shared_ptr<IDMSourceOperation> drag) {
    running = std::move(drag);
}
