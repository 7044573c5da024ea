#pragma once
// A canvas that stacks its children in the order they were created: in one column, top to
// bottom (vertical decks), or in one row (horizontal decks). Tight packing leaves no space
// between them; the children keep the heights (or widths) they need.

#include "iwindow.h"

class ISetCanvas : public IWindow {
public:
    enum DeckOrientation { horizontalDecks, verticalDecks };
    enum PackType { tight, even, expanded };
    enum Style : unsigned long { visible = 0x1 };
    static constexpr unsigned long defaultStyle() { return visible; }

    ISetCanvas(unsigned long id, IWindow* parent, IWindow* owner, const IRectangle& rect = IRectangle(),
               unsigned long style = defaultStyle());

    ISetCanvas& setDeckOrientation(DeckOrientation orientation);
    ISetCanvas& setPackType(PackType type);

protected:
    void childAdded(IWindow* child) override;
};
