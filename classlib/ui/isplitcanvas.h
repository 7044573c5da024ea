#pragma once
// A canvas that shows its children side by side (vertical split bars, the default) or one above
// the other (horizontal split bars), each with a percentage of the canvas; a user can drag the
// split bars, which changes the percentages. A child without a percentage of its own gets an
// equal share. A percentage of 0 hides the child behind its split bar.

#include "iwindow.h"

#include <memory>

class ISplitCanvas : public IWindow {
public:
    enum Orientation { verticalSplit, horizontalSplit };
    enum SplitBarArea { splitBarEdge, splitBarMiddle };
    enum Style : unsigned long { visible = 0x1 };
    static constexpr unsigned long defaultStyle() { return visible; }

    ISplitCanvas(unsigned long id, IWindow* parent, IWindow* owner, const IRectangle& rect = IRectangle(),
                 unsigned long style = defaultStyle());
    ~ISplitCanvas() override;

    ISplitCanvas& setOrientation(Orientation orientation);
    Orientation orientation() const;
    ISplitCanvas& setSplitWindowPercentage(IWindow* child, unsigned long percentage);
    // The child's share now (after a user's drag too).
    unsigned long splitWindowPercentage(IWindow* child) const;
    ISplitCanvas& setSplitBarThickness(SplitBarArea area, unsigned long thickness);
    ISplitCanvas& setSplitBarColor(SplitBarArea area, const IColor& color);

    // Layer-internal: the canvas's children, shares and split bar looks.
    struct Split;

    // Passes layoutChanged on as childMinimumSizeChanged, as split canvases do.
    IWindow& setLayoutDistorted(unsigned long flagsOn, unsigned long flagsOff) override;
    // Gives the children their shares of the canvas.
    IWindow& layout() override;

protected:
    void childAdded(IWindow* child) override;

private:
    void applySplitBarStyle();
    void takePercentagesFromSizes();

    std::unique_ptr<Split> s_;
};
