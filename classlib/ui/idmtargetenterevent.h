#pragma once
// A drag has entered a target window: the target's item provider tells, through the drop
// indicator, whether the items may be dropped there, and which operation the pointer shows.

#include "idmtargetoperation.h"

class IDMTargetEnterEvent {
public:
    enum DropIndicator { ok, notOk, neverOk };

    explicit IDMTargetEnterEvent(IDMTargetOperation& operation) : operation_(operation) {}

    IDMTargetOperation& targetOperation() const { return operation_; }
    IWindow* targetWindow() const { return operation_.targetWindow(); }
    IWindow* sourceWindow() const { return operation_.sourceWindow(); }
    DropIndicator dropIndicator() const { return indicator_; }
    IDMTargetEnterEvent& setDropIndicator(DropIndicator indicator) {
        indicator_ = indicator;
        return *this;
    }
    bool isDropAccepted() const { return indicator_ == ok; }
    // Whether the record under the pointer is highlighted as the target of an accepted drop
    // (it is unless the provider says otherwise: a record that the drop does not go into).
    bool hasRecordEmphasis() const { return recordEmphasis_; }
    IDMTargetEnterEvent& setRecordEmphasis(bool emphasis) {
        recordEmphasis_ = emphasis;
        return *this;
    }

private:
    IDMTargetOperation& operation_;
    DropIndicator indicator_ = notOk;
    bool recordEmphasis_ = true;
};
