#pragma once
// The source side of one drag: the container it started from, the records the user drags (the
// selection when the record under the pointer is selected, else that record alone), and the
// items that the container's item provider made for them. Items are counted from 1.

#include "idmoperation.h"

#include <vector>

class ICnrObj;
class IContainerControl;

class IDMSourceOperation : public IDMOperation {
public:
    IDMSourceOperation(IContainerControl* container, std::vector<ICnrObj*> draggedObjects);

    IContainerControl* container() const { return container_; }
    const std::vector<ICnrObj*>& draggedObjects() const { return dragged_; }

    // One IDMCnrItem per dragged record, in order (the container's default source items).
    bool generateSourceItems();

    // The drag image: the items' images stacked, each moved by these percentages of an image's
    // width and height from the one before.
    IDMSourceOperation& setStackingPercentage(unsigned long xPercent, unsigned long yPercent);
    unsigned long stackingPercentX() const { return stackX_; }
    unsigned long stackingPercentY() const { return stackY_; }

private:
    IContainerControl* container_;
    std::vector<ICnrObj*> dragged_;
    unsigned long stackX_ = 0;
    unsigned long stackY_ = 0;
};
