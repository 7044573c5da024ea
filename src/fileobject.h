#pragma once
// One record of a file pane: a directory entry with its name, its icon and its full path.
// Opening a directory record (Enter or a double click) asks its pane to enter it.

#include "icnrobj.h"
#include "istring.h"

class FileObject : public ICnrObj {
public:
    // directory ends with a separator; fullPath is directory followed by name.
    FileObject(const IString& name, const IString& directory, unsigned char directoryFlag);
    ~FileObject() override;

    // A directory record posts CMD_DIRECTORY with its name to the container (its pane); a file
    // record does nothing.
    virtual void HandleOpen(IContainerControl* container);
    void handleOpen(IContainerControl* container) override { HandleOpen(container); }
    ICnrObj* objectCopy() override;

    unsigned char isDirectory;
    IString fullPath;

protected:
    FileObject(const FileObject& other);
};
