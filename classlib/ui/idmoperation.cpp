/*
 * Holds an operation's items in a vector addressed from 1; each mutator ignores an index out of
 * range or a null item and returns the operation so that calls chain.
 */
#include "idmoperation.h"

IDMItem::Handle IDMOperation::item(unsigned long index) const {
    return index >= 1 && index <= items_.size() ? items_[index - 1] : nullptr;
}

IDMOperation& IDMOperation::addItem(const IDMItem::Handle& item) {
    if (item)
        items_.push_back(item);
    return *this;
}

IDMOperation& IDMOperation::replaceItem(unsigned long index, const IDMItem::Handle& item) {
    if (index >= 1 && index <= items_.size() && item)
        items_[index - 1] = item;
    return *this;
}

IDMOperation& IDMOperation::removeItem(unsigned long index) {
    if (index >= 1 && index <= items_.size())
        items_.erase(items_.begin() + static_cast<long>(index - 1));
    return *this;
}

IDMOperation& IDMOperation::removeAllItems() {
    items_.clear();
    return *this;
}
