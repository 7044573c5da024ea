/*
 * Holds the target side of a drag; the items come in ready-made, and the operation is copy until
 * setOperation changes it.
 */
#include "idmtargetoperation.h"

#include "icnrctl.h"

IDMTargetOperation::IDMTargetOperation(IWindow* targetWindow, ICnrObj* containerObject, IWindow* sourceWindow,
                                       std::vector<IDMItem::Handle> items)
    : IDMOperation(std::move(items)), target_(targetWindow), object_(containerObject), source_(sourceWindow) {
}

IContainerControl* IDMTargetOperation::targetContainer() const {
    // Null when the target window is not a container, as with a discard target.
    return dynamic_cast<IContainerControl*>(target_);
}

IDMTargetOperation& IDMTargetOperation::setOperation(unsigned long operation) {
    operation_ = operation;
    return *this;
}
