#pragma once
// The item provider of a file pane's container: only file records are dragged, each as a
// FileDragItem, their images stacked; a pane never accepts a drag of its own records, and
// shows a move over the other pane.

#include "filedragitem.h"
#include "idmitemprovider.h"

class IContainerControl;

class FileDragProvider : public IDMItemProviderFor<FileDragItem> {
public:
    // Registers itself as the container's item provider.
    explicit FileDragProvider(IContainerControl* container);
    ~FileDragProvider() override;

    virtual bool ProvideSourceItems(IDMSourceOperation& operation);
    virtual bool ProvideEnterSupport(IDMTargetEnterEvent& event);
    bool provideSourceItems(IDMSourceOperation& operation) override { return ProvideSourceItems(operation); }
    bool provideEnterSupport(IDMTargetEnterEvent& event) override { return ProvideEnterSupport(event); }
};
