#include "pageframe.h"

#include "childhelp.h"
#include "ihelpwindow.h"

// Lets help reach one settings page's frame, through the notebook parent's help window and the
// page's handler.
void ConnectPageHelp(IFrameWindow& frame, ChildFrameHelpHandler& help, const IWindow* notebook) {
    if (IHelpWindow* helpWindow = IHelpWindow::helpWindow(notebook->parent()))
        helpWindow->setAssociatedWindow(&frame);
    help.handleEventsFor(&frame);
}
