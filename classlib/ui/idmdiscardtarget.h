#pragma once
// A discard target (a shredder): dropping dragged items on it asks their source to delete
// them. It accepts a drag when an item offers the discard rendering.

#include "iwindow.h"

class IDMDiscardTarget : public IWindow {
public:
    IDMDiscardTarget(unsigned long id, IWindow* parent, IWindow* owner,
                     const IRectangle& rect = IRectangle());
    ~IDMDiscardTarget() override;
};
