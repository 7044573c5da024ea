/*
 * Looks up the application's user resource library and turns its menu resources into Qt menus.
 * UserResources raises IAccessError when there is no application or no library.
 * ThrowMissingResource builds its message from that same library, so when none is set it raises
 * the no-library error instead. Both FillMenu overloads run FillAny, which walks a menu's items
 * recursively, converts each text's "~" mnemonic to Qt's "&", and connects each plain item to the
 * caller's onChoose.
 */
#include "resourceaccess.h"

#include "iapplication.h"
#include "iexception.h"

#include <QMenu>
#include <QMenuBar>
#include <QVariant>
#include <string>

const IDynamicLinkLibrary& UserResources() {
    if (!IApplication::exists() || !IApplication::current().userResourceLibrary()) {
        IAccessError error("No user resource library is set.");
        error.addLocation({"resourceaccess", "UserResources()", __LINE__});
        throw error;
    }
    return *IApplication::current().userResourceLibrary();
}

void ThrowMissingResource(const char* kind, unsigned long id, const char* function) {
    IAccessError error(IString("The ") + kind + " " + IString(std::to_string(id).c_str()) +
                           " is missing from the resource library " + UserResources().baseName() + ".",
                       id);
    error.addLocation({"resourceaccess", function, __LINE__});
    throw error;
}

QString MenuText(const char* text) {
    QString qtext = QString::fromUtf8(text ? text : "");
    // Literal ampersands are doubled first so that Qt shows them as text; swapping "~" afterwards
    // keeps the new "&" from being doubled. For example, "A&B ~File" becomes "A&&B &File".
    qtext.replace(QLatin1Char('&'), QLatin1String("&&"));
    qtext.replace(QLatin1Char('~'), QLatin1Char('&'));
    return qtext;
}

namespace {
template <class MenuLike>
void FillAny(MenuLike* menu, const IDynamicLinkLibrary& library, unsigned long menuId,
             const std::function<void(const res::MenuItem&)>& onChoose, int depth) {
    auto items = library.menuItemsOf(menuId);
    // An id with no items counts as missing, so an empty menu resource also raises IAccessError.
    if (items.empty())
        ThrowMissingResource("menu", menuId, "FillMenu");
    for (const res::MenuItem* item : items) {
        // An item without text becomes a separator.
        if (!item->text) {
            menu->addSeparator();
        } else if (item->submenu) {
            // A menu that opens itself again would never end.
            if (depth < 8)
                FillAny(menu->addMenu(MenuText(item->text)), library, item->submenu, onChoose, depth + 1);
        } else {
            // The lambda holds its own copy of the item, so onChoose receives it without reaching
            // back into the library's table.
            res::MenuItem chosen = *item;
            QAction* action = menu->addAction(MenuText(item->text));
            // The item id rides on the action as its data, next to the callback.
            action->setData(QVariant::fromValue<qulonglong>(item->itemId));
            QObject::connect(action, &QAction::triggered, [onChoose, chosen] { onChoose(chosen); });
        }
    }
}
} // namespace

void FillMenu(QMenuBar* bar, const IDynamicLinkLibrary& library, unsigned long menuId,
              const std::function<void(const res::MenuItem&)>& onChoose) {
    FillAny(bar, library, menuId, onChoose, 0);
}

void FillMenu(QMenu* menu, const IDynamicLinkLibrary& library, unsigned long menuId,
              const std::function<void(const res::MenuItem&)>& onChoose) {
    FillAny(menu, library, menuId, onChoose, 0);
}
