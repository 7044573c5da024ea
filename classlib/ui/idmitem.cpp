/*
 * Keeps a drag item's source window, contents and renderings, with no rendering listed twice. An
 * item made from a null handle starts with no source window, no renderings and empty contents.
 */
#include "idmitem.h"

#include <algorithm>

IDMItem::IDMItem(IWindow* sourceWindow) : sourceWindow_(sourceWindow) {}

IDMItem::IDMItem(const Handle& item)
    : sourceWindow_(item ? item->sourceWindow_ : nullptr),
      renderings_(item ? item->renderings_ : std::vector<IString>{}),
      contents_(item ? item->contents_ : IString()) {}

IDMItem::~IDMItem() = default;

IDMItem& IDMItem::addRMF(const IString& rmf) {
    // A rendering already present is not added again, so addRMF can be called repeatedly.
    if (!supportsRMF(rmf))
        renderings_.push_back(rmf);
    return *this;
}

bool IDMItem::supportsRMF(const IString& rmf) const {
    return std::find(renderings_.begin(), renderings_.end(), rmf) != renderings_.end();
}

IDMItem& IDMItem::setContents(const IString& contents) {
    contents_ = contents;
    return *this;
}

bool IDMItem::sourceDiscard(IDMSourceDiscardEvent&) {
    return false;
}

bool IDMItem::targetDrop(IDMTargetDropEvent&) {
    return false;
}
