#pragma once
// The target side of one drag: the window under the pointer (a container, or a discard
// target), the record under the pointer, the window the drag started from, and the items as
// the target's provider made them. Items are counted from 1.

#include "idmoperation.h"

#include <vector>

class ICnrObj;
class IContainerControl;

class IDMTargetOperation : public IDMOperation {
public:
    // Window system operations.
    enum Operation : unsigned long { copy = 0x10, move = 0x20 };

    IDMTargetOperation(IWindow* targetWindow, ICnrObj* containerObject, IWindow* sourceWindow,
                       std::vector<IDMItem::Handle> items);

    IWindow* targetWindow() const { return target_; }
    // The target window as a container, or null.
    IContainerControl* targetContainer() const;
    // The record the drop is over, or null over empty space.
    ICnrObj* containerObject() const { return object_; }
    IWindow* sourceWindow() const { return source_; }

    unsigned long operation() const { return operation_; }
    IDMTargetOperation& setOperation(unsigned long operation);

private:
    IWindow* target_;
    ICnrObj* object_;
    IWindow* source_;
    unsigned long operation_ = copy;
};
