#pragma once
// The drag item of one container record. It offers the layer's in-process rendering, through
// which another container of the program receives the record. The record stays in its source
// container; object() gives it while that container still holds it, else null.
//
// Its default drop adds a copy of the record (ICnrObj::objectCopy) to the target container.

#include "idmitem.h"

class ICnrObj;
class IContainerControl;

class IDMCnrItem : public IDMItem {
public:
    // The rendering through which records travel between the program's containers.
    static constexpr const char* inProcessRMF = "<DRM_INPROCESS,DRF_CNROBJECT>";

    // The item of a record of a container (the source side).
    IDMCnrItem(IContainerControl* container, ICnrObj* object);
    // Bound to the same record as the given item (a provider's replacement or target item).
    explicit IDMCnrItem(const Handle& item);
    ~IDMCnrItem() override;

    ICnrObj* object() const;
    IContainerControl* sourceContainer() const { return container_; }

    bool targetDrop(IDMTargetDropEvent& event) override;

private:
    IContainerControl* container_ = nullptr;
    ICnrObj* object_ = nullptr;
};
