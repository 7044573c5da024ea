#pragma once
// Layer-private: the one event forwarder. It is installed on every widget of the layer, turns
// the Qt events the handler families care about into IEvents for the widget's window, and lets
// the widget's own processing run when no handler consumed the event. Events for a widget whose
// window is gone are left to Qt and never reach a handler.

#include "layeronly.h"

#include <QObject>

class EventForwarder : public QObject {
public:
    static EventForwarder* instance();
    bool eventFilter(QObject* watched, QEvent* event) override;
};
