/*
 * Stores a drag's source container and dragged records, rebuilds the items from those records on
 * request, and keeps the stacking percentages for the drag image.
 */
#include "idmsourceoperation.h"

#include "idmcnritem.h"

IDMSourceOperation::IDMSourceOperation(IContainerControl* container, std::vector<ICnrObj*> draggedObjects)
    : container_(container), dragged_(std::move(draggedObjects)) {}

bool IDMSourceOperation::generateSourceItems() {
    // Cleared first so that a second call does not double the items; the result is false when no
    // records were dragged.
    removeAllItems();
    for (ICnrObj* object : dragged_)
        addItem(std::make_shared<IDMCnrItem>(container_, object));
    return numberOfItems() > 0;
}

IDMSourceOperation& IDMSourceOperation::setStackingPercentage(unsigned long xPercent,
                                                              unsigned long yPercent) {
    stackX_ = xPercent;
    stackY_ = yPercent;
    return *this;
}
