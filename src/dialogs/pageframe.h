#pragma once
// What the settings notebook's pages share: the style of the frame each page loads from its
// dialog template, and tying that frame to the help window that serves the notebook.

#include "iframewindow.h"

class ChildFrameHelpHandler;

// A frame inside the page window: no title bar, no border, the template's size.
inline constexpr unsigned long pageFrameStyle = IFrameWindow::dialogResource;

// Associates frame with the help window that serves the notebook's parent window (when there is
// one) and attaches the page's help handler to frame.
void ConnectPageHelp(IFrameWindow& frame, ChildFrameHelpHandler& help, const IWindow* notebook);
