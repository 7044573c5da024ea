#include "ipushbutton.h"

IPushButton::IPushButton(unsigned long id, IWindow* parent) {
    adoptTemplateControl(id, parent, "IPushButton::IPushButton");
}
