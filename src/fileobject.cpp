/*
 * Builds a pane's records from directory entries, loading each one's icon by its full path, and
 * copies them through the protected copy constructor. Opening a directory record posts
 * CMD_DIRECTORY to its container.
 */
#include "fileobject.h"

#include "commands.h"
#include "icnrctl.h"

FileObject::FileObject(const IString& name, const IString& directory, unsigned char directoryFlag)
    : ICnrObj(name), isDirectory(directoryFlag), fullPath(directory + name) {
    IFileIcon fileIcon = IFileIcon::load(fullPath);
    // An icon that fails to load leaves the default one.
    if (fileIcon.isValid())
        setIcon(fileIcon);
}

FileObject::FileObject(const FileObject& other)
    : ICnrObj(other), isDirectory(other.isDirectory), fullPath(other.fullPath) {}

FileObject::~FileObject() = default;

void FileObject::HandleOpen(IContainerControl* container) {
    if (isDirectory && container)
        container->postEvent(IEventIds::WM_COMMAND, CMD_DIRECTORY, iconText());
}

ICnrObj* FileObject::objectCopy() {
    return new FileObject(*this);
}
