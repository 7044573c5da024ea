#pragma once
// Layer-private: the user resource library and the resources the windows load from it, with the
// IAccessError that a missing resource raises.

#include "layeronly.h"

#include "idynamiclinklibrary.h"

#include <QString>
#include <functional>

class QMenu;
class QMenuBar;
class QWidget;

// The user resource library; IAccessError when none is set.
const IDynamicLinkLibrary& UserResources();
// IAccessError naming the kind of resource and its id.
[[noreturn]] void ThrowMissingResource(const char* kind, unsigned long id, const char* function);
// A menu text of the library ("~" marks the mnemonic) in Qt's form ("&").
QString MenuText(const char* text);
// Fills a menu bar or menu with the menu of that id (submenus included); onChoose is called with
// the item a user chooses. IAccessError when the library has no such menu.
void FillMenu(QMenuBar* bar, const IDynamicLinkLibrary& library, unsigned long menuId,
              const std::function<void(const res::MenuItem&)>& onChoose);
void FillMenu(QMenu* menu, const IDynamicLinkLibrary& library, unsigned long menuId,
              const std::function<void(const res::MenuItem&)>& onChoose);
