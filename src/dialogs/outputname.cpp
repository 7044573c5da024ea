/*
 * Helpers for the output-name dialogs that take a typed name from shaping to a verdict. A name is
 * completed with a directory and stripped of slashes, checked against the file system, and refused
 * by message box when it cannot be used. Other helpers fill the entry field from a save-as dialog
 * and centre a dialog on its owner. They keep no state between calls.
 */
#include "outputname.h"

#include "ientryfield.h"
#include "ifiledialog.h"
#include "imessagebox.h"
#include "ipathinfo.h"
#include "iwindow.h"
#include "messagetext.h"

namespace {
constexpr unsigned long messageIsDirectory = 32962;
constexpr unsigned long messageNoDirectory = 32964;
constexpr unsigned long messageBrowseTitle = 3010;

// The product is truncated toward zero, so an odd size drops its half: 301 gives 150.
long HalfOf(long size) {
    return static_cast<long>(size * 0.5);
}
} // namespace

IString CompleteName(const IString& name, const IString& directory) {
    // indexOf counts from 1 and gives 0 when there is no '/', so only a name without any slash
    // takes the directory: "out.uue" with "/tmp/" becomes "/tmp/out.uue".
    return name.indexOf('/') ? name : directory + name;
}

IString WithoutTrailingSlashes(const IString& name) {
    std::size_t length = name.length();
    while (length > 0 && name[length] == '/')
        --length;
    return name.subString(1, length);
}

unsigned long RefusalOf(const IString& name) {
    bool isDirectory = false;
    unsigned long rc = IPathInfo::query(name, isDirectory);
    // Any other query result, including a failure other than a missing path, gives 0 and lets the
    // name through.
    if (rc == IPathInfo::noError && isDirectory)
        return messageIsDirectory;
    if (rc == IPathInfo::pathNotFound)
        return messageNoDirectory;
    return 0;
}

bool CanBeFileName(const IString& name) {
    if (name.isEmpty())
        return false;
    bool isDirectory = false;
    return IPathInfo::query(name, isDirectory) != IPathInfo::noError || !isDirectory;
}

void ShowRefusal(IWindow* dialog, unsigned long message) {
    IMessageBox box(dialog);
    if (message == messageNoDirectory)
        box.setTitle(" ");
    box.show(MessageText(message), IMessageBox::okButton | IMessageBox::errorIcon);
}

void BrowseForName(IWindow* dialog, IEntryField& field, const IString& directory) {
    IFileDialog::Settings settings;
    settings.setSaveAsDlg().setTitle(MessageText(messageBrowseTitle)).setFileName(directory);
    IFileDialog fileDialog(IWindow::desktopWindow(), dialog, settings);
    if (fileDialog.pressedOK())
        field.setText(fileDialog.fileName());
}

void CentreOnOwner(IWindow& dialog, IWindow* owner) {
    if (!owner || owner == IWindow::desktopWindow())
        return;
    const IPoint position = owner->position();
    const ISize ownerSize = owner->size();
    const ISize size = dialog.size();
    dialog.moveTo(IPoint(position.x() + HalfOf(ownerSize.width()) - HalfOf(size.width()),
                         position.y() + HalfOf(ownerSize.height()) - HalfOf(size.height())));
}
