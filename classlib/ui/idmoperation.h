#pragma once
// What the two sides of a drag have in common: the items, counted from 1.

#include "idmitem.h"

#include <vector>

class IDMOperation {
public:
    unsigned long numberOfItems() const { return static_cast<unsigned long>(items_.size()); }
    // The item at index, or null.
    IDMItem::Handle item(unsigned long index) const;
    IDMOperation& addItem(const IDMItem::Handle& item);
    IDMOperation& replaceItem(unsigned long index, const IDMItem::Handle& item);
    IDMOperation& removeItem(unsigned long index);
    IDMOperation& removeAllItems();
    const std::vector<IDMItem::Handle>& items() const { return items_; }

protected:
    IDMOperation() = default;
    explicit IDMOperation(std::vector<IDMItem::Handle> items) : items_(std::move(items)) {}

private:
    std::vector<IDMItem::Handle> items_;
};
