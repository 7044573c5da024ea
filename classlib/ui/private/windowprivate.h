#pragma once
// Layer-private: what an IWindow keeps about its widget.

#include "layeronly.h"

#include "iwindow.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

struct IWindow::Data {
    QPointer<QWidget> widget;
    unsigned long id = 0;
    IWindow* parent = nullptr;
    IWindow* owner = nullptr;
    bool ownsWidget = true;
    // Newest first.
    std::vector<IHandler*> handlers;
    // Posted events hold a weak reference; it dies with the window, so late events are dropped.
    std::shared_ptr<IWindow*> self;
};

// The widget property that leads from a widget back to its window, and the one with its id.
inline constexpr const char* windowProperty = "ostrelWindow";
inline constexpr const char* idProperty = "ostrelId";
