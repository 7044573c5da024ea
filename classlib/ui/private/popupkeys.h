#pragma once
// Layer-private: while a list or pop-up menu is open, the keyboard belongs to it. Qt's drop-down
// list closes itself on Esc and Enter while the key is still offered as a shortcut, so the same
// key then also worked the window's Esc or default button (the dialog closed, or OK was pressed
// with the entry). The guard claims every key offered as a shortcut while a pop-up is open: no
// window's shortcut fires, and the key goes to the pop-up as an ordinary key press.
// User-interface thread only.

#include "layeronly.h"

// Installs the guard on the running application, once.
void GuardPopupKeys();
