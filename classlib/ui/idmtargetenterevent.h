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

private:
    IDMTargetOperation& operation_;
    DropIndicator indicator_ = notOk;
};
