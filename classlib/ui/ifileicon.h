#pragma once
// The small icon the desktop shows for a file or directory (the window system's file-icon
// service, here Qt's file icon provider). A handle is cheap to copy; an invalid one means the
// service had no icon for the file.

#include "istring.h"

#include <memory>

class IFileIcon {
public:
    IFileIcon() = default;
    // The icon for the file or directory at path; invalid when the service gives none. Icons are
    // shared: files of one kind get one icon object.
    static IFileIcon load(const IString& path);

    bool isValid() const { return data_ != nullptr; }

    // Layer-internal: the icon's data (a QIcon).
    const void* iconData() const;

private:
    struct Data;
    std::shared_ptr<const Data> data_;
};
