#pragma once
// One item of a drag: what a drag carries for one dragged object. It names the renderings it
// can be delivered in (rendering mechanism and format, as "<mechanism,format>"), a contents
// string, and the window the drag started from. The source side is asked to discard it when it
// is dropped on a discard target; the target side delivers it when it is dropped. Items are
// shared through handles: the source operation and the target operation hold them.

#include "istring.h"

#include <memory>
#include <vector>

class IWindow;
class IDMSourceDiscardEvent;
class IDMTargetDropEvent;

class IDMItem {
public:
    using Handle = std::shared_ptr<IDMItem>;

    // The rendering of a discard target: dropping the item there asks its source to delete it.
    static constexpr const char* discardRMF = "<DRM_DISCARD,DRF_UNKNOWN>";

    explicit IDMItem(IWindow* sourceWindow);
    // Made from another item (the target side's item for a source item): the same source
    // window, renderings and contents.
    explicit IDMItem(const Handle& item);
    virtual ~IDMItem();
    IDMItem(const IDMItem&) = delete;
    IDMItem& operator=(const IDMItem&) = delete;

    IWindow* sourceWindow() const { return sourceWindow_; }
    IDMItem& addRMF(const IString& rmf);
    bool supportsRMF(const IString& rmf) const;
    const std::vector<IString>& renderings() const { return renderings_; }
    IDMItem& setContents(const IString& contents);
    IString contents() const { return contents_; }

    // The source side: the item was dropped on a discard target. True when handled.
    virtual bool sourceDiscard(IDMSourceDiscardEvent& event);
    // The target side: the item was dropped. True when handled.
    virtual bool targetDrop(IDMTargetDropEvent& event);

private:
    IWindow* sourceWindow_;
    std::vector<IString> renderings_;
    IString contents_;
};
