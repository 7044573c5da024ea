#pragma once
// The drag item of one file record. Besides the in-process rendering it offers the discard
// rendering, so that a discard target deletes the file. Dropped on the other pane, it hands the
// file to that pane; the last item of a drop adds the target directory and the process command.

#include "idmcnritem.h"

class FileDragItem : public IDMCnrItem {
public:
    explicit FileDragItem(const IDMItem::Handle& item);
    ~FileDragItem() override;

    // Deletes the file, without a question, by the pane's delete rule (a write-protected file is
    // kept); its record goes only when the deletion succeeded.
    virtual bool SourceDiscard(IDMSourceDiscardEvent& event);
    virtual bool TargetDrop(IDMTargetDropEvent& event);
    bool sourceDiscard(IDMSourceDiscardEvent& event) override { return SourceDiscard(event); }
    bool targetDrop(IDMTargetDropEvent& event) override { return TargetDrop(event); }
};
