#pragma once
// The layout of a resource library: a shared object built from C++ tables that exports one
// function, OstrelResourceTable, returning the library's table. Language libraries and the
// layer's own module share this layout; every library of one build is built from this header,
// so new kinds of resources are added as new members at the end.

#include <cstddef>

namespace res {

struct String {
    unsigned long id;
    const char* text; // UTF-8; "%#" marks where a value goes
};

// One item of a menu. An item with a submenu opens the menu of that id (of the same table).
struct MenuItem {
    unsigned long menuId;  // the menu the item belongs to
    unsigned long itemId;  // the command it sends (0 for a separator or a submenu)
    const char* text;      // "~" marks the mnemonic; nullptr for a separator
    unsigned long submenu; // 0, or the id of the menu it opens
    unsigned long flags;   // menuSysCommand: the item sends WM_SYSCOMMAND; menuHelp: WM_HELP
};
inline constexpr unsigned long menuSysCommand = 0x1;
inline constexpr unsigned long menuHelp = 0x2;

// One key of an accelerator table.
struct Accelerator {
    unsigned long tableId;
    const char* key;       // in the portable form "Ctrl+P", "F5", "Del"
    unsigned long command; // the command sent
    unsigned long flags;   // menuSysCommand or menuHelp as for menu items; 0: WM_COMMAND
};

// An icon as XPM lines.
struct Icon {
    unsigned long id;
    const char* const* xpm;
};

// Control kinds of a dialog template.
enum ControlKind : unsigned long {
    staticText = 1,
    entryField,
    pushButton,
    checkBox,
    radioButton,
    groupBox,
    comboBox,
    spinButton,
    container,
    listBox,
    notebook,
    outlineBox,
};
// Style bits of controls (the meaning depends on the kind).
inline constexpr unsigned long controlDefault = 0x1;   // push button: the default button
inline constexpr unsigned long controlGroup = 0x2;     // radio button: starts a group
inline constexpr unsigned long controlReadOnly = 0x4;  // entry field, spin button: read-only
inline constexpr unsigned long controlDropDown = 0x8;  // combo box: drop-down list
inline constexpr unsigned long controlHidden = 0x10;   // created hidden
inline constexpr unsigned long controlChecked = 0x20;  // radio button, check box: chosen at first
inline constexpr unsigned long controlDisabled = 0x40; // takes no input until the program enables it

// One control of a dialog template; positions in pixels from the client's top-left corner.
struct Control {
    unsigned long dialogId;
    unsigned long kind; // ControlKind
    unsigned long id;
    const char* text;
    int x, y, width, height;
    unsigned long style;
};

// A dialog template (also the frame resource of a frame window without controls): title and
// client size in pixels; its controls are the Control entries with its id.
struct Dialog {
    unsigned long id;
    const char* title;
    int width, height;
};

// A help table: which help panel serves a window (windowId) or a control in it (controlId; 0 for
// the window itself).
struct HelpItem {
    unsigned long tableId;
    unsigned long windowId;
    unsigned long controlId;
    unsigned long panel;
};

struct Table {
    const String* strings; // sorted by id
    std::size_t stringCount;
    const MenuItem* menuItems; // grouped by menu, in display order
    std::size_t menuItemCount;
    const Accelerator* accelerators;
    std::size_t acceleratorCount;
    const Icon* icons;
    std::size_t iconCount;
    const Dialog* dialogs;
    std::size_t dialogCount;
    const Control* controls; // grouped by dialog, in creation (tab) order
    std::size_t controlCount;
    const HelpItem* helpItems;
    std::size_t helpItemCount;
};

} // namespace res

#define OSTREL_RESOURCE_ENTRY "OstrelResourceTable"
extern "C" const res::Table* OstrelResourceTable();
