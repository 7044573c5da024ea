// The questions and notices of ProcessFiles: a part left out or the whole action cancelled, the
// order of the parts, an output's name that is taken, files that are not regular files.
#include "processfiles.h"

#include "existingfiledialog.h"
#include "imessagebox.h"
#include "jobhost.h"
#include "messagetext.h"
#include "pathhelpers.h"

#include <vector>

namespace {
// Text numbers handed to MessageText; the arguments at each call fill in the named message.
constexpr unsigned long messageContinuation = 5007;
constexpr unsigned long messageFileOrder = 3009;
constexpr unsigned long messageSpecialFilesLeftOut = 5101;
constexpr unsigned long messageRefusedName = 5200;
constexpr unsigned long messageNameTaken = 5202;
// Passed as the help argument of both kinds of OK/Cancel box: skip-or-cancel and file order.
constexpr unsigned long helpMultiPart = 340;
} // namespace

// Joins the file names into one text so that every left-out file shares a single box. The box has
// only OK, so nothing comes back and the action goes on.
void ProcessFiles::TellSpecialFilesLeftOut(const std::vector<IString>& paths) {
    IString names;
    for (const IString& path : paths) {
        // Separators go only between names: three files give three lines and no trailing newline.
        if (!names.isEmpty())
            names += '\n';
        names += FileNameOf(path);
    }
    IMessageBox(mainWindow->HostWindow())
        .show(MessageText(messageSpecialFilesLeftOut, {names}),
              IMessageBox::okButton | IMessageBox::warningIcon | IMessageBox::applicationModal);
}

int ProcessFiles::AskContinuation(const IString& path) {
    const IString name = path.subString(path.lastIndexOf('/'));
    return AskSkipOrCancel(MessageText(messageContinuation, {name}));
}

int ProcessFiles::AskRefusedName(const IString& path, const IString& name) {
    return AskSkipOrCancel(MessageText(messageRefusedName, {FileNameOf(path), name}));
}

int ProcessFiles::AskNameTaken(const IString& path, const IString& name) {
    return AskSkipOrCancel(MessageText(messageNameTaken, {FileNameOf(path), name}));
}

// Continuation, refused-name and name-taken questions all end here; any answer but Cancel (OK is
// the default button) leaves the file out.
int ProcessFiles::AskSkipOrCancel(const IString& text) {
    IMessageBox box(mainWindow->HostWindow());
    IMessageBox::Response answer = box.show(text,
                                            IMessageBox::okCancelButton | IMessageBox::defButton1 |
                                                IMessageBox::warningIcon | IMessageBox::applicationModal,
                                            helpMultiPart);
    return answer == IMessageBox::cancel ? 2 : 1;
}

// The caller asks this only when the order setting is on and an output has more than one part; any
// answer but Cancel goes on.
int ProcessFiles::AskFileOrder() {
    IMessageBox box(mainWindow->HostWindow());
    IMessageBox::Response answer = box.show(MessageText(messageFileOrder),
                                            IMessageBox::okCancelButton | IMessageBox::defButton1 |
                                                IMessageBox::informationIcon | IMessageBox::applicationModal,
                                            helpMultiPart);
    return answer == IMessageBox::cancel ? 2 : 1;
}

// The dialog's answer comes back unchanged, and newPath is filled through it.
int ProcessFiles::AskExistingOutput(const IString& outputPath, IString& newPath) {
    return AskExistingFile(mainWindow->HostWindow(), outputPath, outputPath, newPath);
}
