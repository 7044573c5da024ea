#pragma once
// The container control: a window that shows records (ICnrObj) one a line in its details view,
// each with the columns added to it (an icon column, a text column). It owns the records it
// holds. Records are selected with the mouse and keyboard (extended selection: several at
// once); Enter or a double click on a record is an open request, and the pop-up menu key,
// Shift+F10 or the second mouse button asks for a pop-up menu. Both reach the container's own
// handlers as control notices (ICnrHandler, ICnrMenuHandler), then its owner.
//
// The keys as list views have them on a desktop: the cursor keys, Home, End, Page Up and Page
// Down move the cursor line and the selection with it; typing the first letters of a record's
// text moves there (cnrnavigation.h). While the container does not have the focus, its selection
// is drawn in the desktop's inactive selection colour (grey when the desktop has none), so that
// the one with the focus can be told.
//
// With drag and drop enabled, records are dragged through the container's item provider
// (IDMItemProvider, see idmitemprovider.h), which also decides whether a drag may be dropped on
// the container.
//
// The title is kept with the container; the details view does not show it.
// User-interface thread (the calls are carried there from any other thread).

#include "icontainercolumn.h"
#include "iwindow.h"

#include <memory>
#include <vector>

class ICnrObj;
class IDMItemProvider;

class IContainerControl : public IWindow {
public:
    enum Style : unsigned long {
        visible = 0x1,
        tabStop = 0x2,
        singleSelection = 0x0,
        extendedSelection = 0x10,
        multipleSelection = 0x20,
    };
    static constexpr unsigned long defaultStyle() { return visible | singleSelection; }

    IContainerControl(unsigned long id, IWindow* parent, IWindow* owner,
                      const IRectangle& rect = IRectangle(), unsigned long style = defaultStyle());
    ~IContainerControl() override;

    IContainerControl& setTitle(const IString& title);
    IString title() const;

    // Columns are not owned; they must live as long as the container shows them.
    IContainerControl& addColumn(IContainerColumn* column);
    IContainerControl& hideDetailsViewTitles();
    bool areDetailsViewTitlesVisible() const;
    IContainerControl& showDetailsView();
    IContainerControl& showMiniIcons(bool mini = true);
    bool isDetailsView() const;

    // Adds the record at the end; the container owns it from now on. The first record that a
    // container without records gets has the cursor, and the view shows it at the top.
    IContainerControl& addObject(ICnrObj* object);
    // Takes the record out of the view and deletes it.
    IContainerControl& deleteObject(ICnrObj* object);
    // Takes many records out of the view at once and deletes them; far quicker than one
    // deleteObject each when thousands go (records not held are left alone).
    IContainerControl& deleteObjects(const std::vector<ICnrObj*>& objects);
    // Removes and deletes every record.
    IContainerControl& deleteAllObjects();
    // Whether the container deletes the records it still holds when it is destroyed (it does
    // unless told otherwise; records it does not delete are left to their owner).
    IContainerControl& setDeleteObjectsOnClose(bool deleteObjects = true);

    // The records in display order, and the selected ones in display order.
    std::vector<ICnrObj*> objects() const;
    std::vector<ICnrObj*> selectedObjects() const;
    unsigned long objectCount() const;
    bool containsObject(const ICnrObj* object) const;
    bool isSelected(const ICnrObj* object) const;
    IContainerControl& setSelected(ICnrObj* object, bool selected = true);
    // The cursor is the line that the keys move from (the current line); putting it on a record
    // selects nothing and scrolls the record into view. Null when no line has it.
    IContainerControl& setCursor(ICnrObj* object);
    ICnrObj* cursoredObject() const;
    // The record shown on the view's first line, or null; scrolling a record to the first line
    // (as far as the records below it allow).
    ICnrObj* firstVisibleObject() const;
    IContainerControl& scrollToObject(const ICnrObj* object);
    // Marks one record with its own emphasis (a dotted frame, apart from the selection), as the
    // record a pop-up menu is for; null takes the mark away.
    IContainerControl& showSourceEmphasis(ICnrObj* object);
    ICnrObj* sourceEmphasis() const;
    // The record highlighted as the target of a drag over the container, or null.
    ICnrObj* targetEmphasis() const;
    // The record at a point in the container's coordinates (from its bottom-left corner), or null.
    ICnrObj* objectAt(const IPoint& point) const;
    // Where a record is shown: a point inside its line (bottom-left coordinates).
    IPoint positionOf(const ICnrObj* object) const;

    // Drag and drop of records through the item provider (not owned; null for none).
    IContainerControl& setItemProvider(IDMItemProvider* provider);
    IDMItemProvider* itemProvider() const;
    IContainerControl& enableDragDrop(bool enable = true);

    // Layer-internal: a record's text or icon has changed.
    void refreshObject(ICnrObj* object);

    // The container's notices (WM_CONTROL, code in the high half of the first parameter); the
    // event's layer detail is a Notice.
    enum Notification : unsigned short { enterNotice = 9, contextMenuNotice = 10 };
    struct Notice {
        ICnrObj* object = nullptr; // the record concerned, or null
        IPoint position;           // the pointer, in the container's bottom-left coordinates
    };

private:
    struct Records;
    std::unique_ptr<Records> r_;
};

// The short name the program uses.
using ICnrCtl = IContainerControl;
