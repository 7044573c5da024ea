#pragma once
// A pop-up menu made from a menu resource of the user resource library, shown at a point of its
// owner. A chosen item posts WM_COMMAND (item id, CMDSRC_MENU) to the owner; when the menu has
// closed, with or without a choice, WM_MENUEND is posted to the owner after that command. With
// setAutoDeleteObject the menu object deletes itself once it has closed.
//
// Tests install an answerer: the menu is then not shown; the answerer sees it and returns the
// id of the item to choose (0: the menu is closed without a choice).

#include "ipoint.h"

#include <functional>
#include <vector>

class IWindow;
class QMenu;

class IPopUpMenu {
public:
    static constexpr unsigned long WM_MENUEND = 0x0035;

    // IAccessError when the library has no such menu.
    IPopUpMenu(unsigned long menuResourceId, IWindow* owner);
    ~IPopUpMenu();
    IPopUpMenu(const IPopUpMenu&) = delete;
    IPopUpMenu& operator=(const IPopUpMenu&) = delete;

    IPopUpMenu& setAutoDeleteObject(bool autoDelete = true);
    // Shows the menu at a point of the owner (from its bottom-left corner) and returns at once.
    IPopUpMenu& show(const IPoint& position);

    struct Record {
        unsigned long menuId = 0;
        std::vector<unsigned long> itemIds;
        IWindow* owner = nullptr;
        IPoint position;
    };
    using Answerer = std::function<unsigned long(const Record&)>;
    static void setTestAnswerer(Answerer answerer);

private:
    void finish(unsigned long chosen);

    unsigned long menuId_;
    IWindow* owner_;
    QMenu* menu_ = nullptr;
    std::vector<unsigned long> itemIds_;
    bool autoDelete_ = false;
    bool shown_ = false;
};
