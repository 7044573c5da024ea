#pragma once
// A record of a container control (IContainerControl): its text and icon. Program records derive
// from it. A record is allocated and freed through the container's record allocation
// (newRecord, deleteRecord), which is what new and delete of every record use.
//
// A container that holds a record shows it; removing a record from its container deletes it.
// User-interface thread only.

#include "ifileicon.h"
#include "istring.h"

#include <cstddef>

class IContainerControl;

class ICnrObj {
public:
    ICnrObj() = default;
    ICnrObj(const IString& text, const IFileIcon& icon = IFileIcon());
    virtual ~ICnrObj();

    static void* newRecord(std::size_t size);
    static void deleteRecord(void* record);
    static void* operator new(std::size_t size) { return newRecord(size); }
    static void operator delete(void* record) { deleteRecord(record); }

    IString iconText() const { return text_; }
    ICnrObj& setIconText(const IString& text);
    IFileIcon icon() const { return icon_; }
    ICnrObj& setIcon(const IFileIcon& icon);

    // The record was opened (Enter or a double click on it); the container handler's default
    // treatment of the open request calls it. Nothing by default.
    virtual void handleOpen(IContainerControl* container);
    // A new record like this one (the container's default drop adds such copies).
    virtual ICnrObj* objectCopy();

    // Layer-internal: the container showing the record, told when the record is added there.
    IContainerControl* container() const { return container_; }
    void setContainer(IContainerControl* container) { container_ = container; }

protected:
    ICnrObj(const ICnrObj& other);
    ICnrObj& operator=(const ICnrObj&) = delete;

private:
    IString text_;
    IFileIcon icon_;
    IContainerControl* container_ = nullptr;
};
