#pragma once
// Items of a drag were dropped on a discard target: the source side is asked to delete them.

#include "idmsourceoperation.h"

class IDMSourceDiscardEvent {
public:
    explicit IDMSourceDiscardEvent(IDMSourceOperation* operation) : operation_(operation) {}

    IDMSourceOperation* sourceOperation() const { return operation_; }
    // The container the drag started from, or null.
    IContainerControl* sourceContainer() const { return operation_ ? operation_->container() : nullptr; }

private:
    IDMSourceOperation* operation_;
};
