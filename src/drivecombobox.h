#pragma once
// The drive/path combo box above a file pane: an entry field that shows the pane's directory
// and a drop-down list of drive entries. Its minimum size comes from its font; showing its list
// makes it tall enough for visibleRows rows below the entry field (never below the desktop's
// bottom edge); any size change, and any minimum-size calculation, closes the list.

#include "icombobox.h"
#include "icomboboxhandler.h"
#include "iresizehandler.h"

#include <cstdint>

class IFont;

class DriveComboBox : public IComboBox, public IComboBoxHandler, public IResizeHandler {
public:
    DriveComboBox(unsigned long windowId, IWindow* parent, IWindow* owner, const IRectangle& rect,
                  unsigned long style);
    ~DriveComboBox() override;

    ISize calcMinimumSize() override;
    virtual bool FitDropDownHeight(IControlEvent& event);
    virtual bool SizeChanged(IResizeEvent& event);

    // The minimum size for a font: 16 average characters and 20 more wide, one line high.
    static ISize MinimumSizeFor(const IFont& font);
    // The height with the list shown: one line for the entry field and rows for the list, but
    // no more than room (the space from the combo box's top edge down to the desktop's bottom).
    static long DropDownHeightFor(const IFont& font, std::int32_t rows, long room);

    std::int32_t visibleRows;

protected:
    bool listShown(IControlEvent& event) override { return FitDropDownHeight(event); }
    bool windowResize(IResizeEvent& event) override { return SizeChanged(event); }
};
