#pragma once
// A combo box: an entry field with a list of entries below it. Entries are counted from 0.
//
// Notices to the combo box's own handlers, then its owner (WM_CONTROL, IControlEvent codes):
// showList just before the list is shown (the list does not count as shown yet, so a size
// change made then leaves it open); enter when Enter is pressed in the entry field or an entry
// of the list is chosen with the keyboard. Mouse buttons released or double-clicked on the
// combo box's button or its list (the clicks that open or close the list; not those in the
// entry field, which only edit it) reach its mouse-click handlers once the combo box has handled
// them itself, so isListShowing() then tells whether the click opened the list. Choosing an entry with the
// mouse selects it without changing the entry field: the program decides what the entry field shows.
//
// The window's height is that of the entry field while the list is closed; a taller window
// gives the list the rows below the entry field.

#include "isize.h"
#include "iwindow.h"

class IBaseComboBox : public IWindow {
public:
    static constexpr unsigned long notFound = static_cast<unsigned long>(-1);
    enum SearchType { exactMatch, prefix, substring };

    ~IBaseComboBox() override;

    unsigned long addAsLast(const IString& text);
    // Inserts at position 0; the entry field keeps its text.
    unsigned long addAsFirst(const IString& text);
    // Empties the list; the entry field keeps its text.
    IBaseComboBox& removeAll();
    unsigned long count() const;
    IString itemText(unsigned long index) const;
    // The selected entry, or notFound.
    unsigned long selection() const;
    IBaseComboBox& select(unsigned long index, bool selected = true);
    IBaseComboBox& deselectAll();
    // The first entry from startIndex on (from the first when notFound) whose text matches.
    unsigned long locateText(const IString& text, bool caseSensitive = true, SearchType search = prefix,
                             unsigned long startIndex = notFound) const;

    // The entry field's text. A drop-down list (a template's controlDropDown) has no entry field
    // and cannot be typed into: its text is the chosen entry's, and setText chooses the entry
    // with exactly that text (when the list has none, the choice stays as it is).
    IString text() const override;
    IWindow& setText(const IString& text) override;

    bool isListShowing() const;
    IBaseComboBox& showList(bool show = true);
    IBaseComboBox& hideList() { return showList(false); }

    // The fewest list rows the layout keeps room for; a change tells the parent canvas that the
    // minimum size has changed.
    IBaseComboBox& setMinimumRows(unsigned long rows);
    unsigned long minimumRows() const { return minimumRows_; }

    // The minimum size the layout asks for; by default the entry field's own.
    virtual ISize calcMinimumSize();

protected:
    IBaseComboBox();
    void createCombo(unsigned long id, IWindow* parent, IWindow* owner, const IRectangle& rect, bool editable,
                     bool visible);
    // Takes the place (and position) of the combo box control with that id that a dialog
    // template built under parent; IAccessError naming function when there is none.
    void replaceTemplateControl(unsigned long id, IWindow* parent, const char* function);

private:
    // The combo box's widget, not yet given to a window. User-interface thread only.
    QWidget* buildCombo(bool editable);

    unsigned long minimumRows_ = 0;
};
