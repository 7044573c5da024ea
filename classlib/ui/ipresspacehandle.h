#pragma once
// The presentation space of a paint or draw-item event, to build an IGraphicContext on. Valid
// while the event is handled.

struct PaintSpace;

class IPresSpaceHandle {
public:
    explicit IPresSpaceHandle(PaintSpace* space = nullptr) : space_(space) {}
    PaintSpace* space() const { return space_; }

private:
    PaintSpace* space_;
};
