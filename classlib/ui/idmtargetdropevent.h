#pragma once
// Items were dropped on a target window; delivered to each target item in turn.

#include "idmtargetoperation.h"

class IDMTargetDropEvent {
public:
    explicit IDMTargetDropEvent(IDMTargetOperation* operation) : operation_(operation) {}

    // The target operation, or null when the drop has none.
    IDMTargetOperation* targetOperation() const { return operation_; }
    // The container under the drop, or null.
    IContainerControl* targetContainer() const {
        return operation_ ? operation_->targetContainer() : nullptr;
    }

private:
    IDMTargetOperation* operation_;
};
