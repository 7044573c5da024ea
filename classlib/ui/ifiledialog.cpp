/*
 * Shows a file dialog modally, or, when a test answerer is installed, hands the settings to it on
 * the calling thread instead; either way the constructor leaves pressedOK_ and fileName_ set. The
 * answerer is a process-wide function guarded by a mutex.
 */
#include "ifiledialog.h"

#include "iwindow.h"
#include "keyboardreturn.h"
#include "qtconvert.h"
#include "uithread.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <mutex>

namespace {
std::mutex answererMutex;
IFileDialog::Answerer answerer;
} // namespace

IFileDialog::IFileDialog(IWindow*, IWindow* owner, const Settings& settings) {
    // Copied under the lock and called outside it, so an answerer can install another answerer
    // without blocking on the mutex.
    Answerer testAnswerer;
    {
        std::lock_guard lock(answererMutex);
        testAnswerer = answerer;
    }
    if (testAnswerer) {
        Record record{settings.title(), settings.isSaveAsDlg(), settings.isDirectoryDlg(), owner,
                      settings.fileName()};
        pressedOK_ = testAnswerer(record, fileName_);
        // A Cancel answer discards whatever name the answerer wrote.
        if (!pressedOK_)
            fileName_ = IString();
        return;
    }
    UiThread::run([&] {
        QWidget* ownerWidget = owner ? owner->qtWidget() : nullptr;
        // Parented to the owner's top-level window, or to none when there is no owner.
        QFileDialog dialog(ownerWidget ? ownerWidget->window() : nullptr, toQt(settings.title()));
        if (settings.isSaveAsDlg()) {
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.setFileMode(QFileDialog::AnyFile);
            // The caller asks about an existing file itself.
            dialog.setOption(QFileDialog::DontConfirmOverwrite);
        } else if (settings.isDirectoryDlg()) {
            dialog.setFileMode(QFileDialog::Directory);
            dialog.setOption(QFileDialog::ShowDirsOnly);
        } else {
            dialog.setFileMode(QFileDialog::ExistingFile);
        }
        if (!settings.fileName().isEmpty()) {
            QFileInfo start(toQt(settings.fileName()));
            // A directory opens the dialog inside it; a file path opens the file's directory with
            // that file chosen.
            if (start.isDir())
                dialog.setDirectory(start.absoluteFilePath());
            else
                dialog.selectFile(start.absoluteFilePath());
        }
        KeyboardReturn keyboard(ownerWidget);
        const bool accepted = dialog.exec() == QDialog::Accepted;
        keyboard.Give(&dialog);
        // An accepted dialog with no selection leaves pressedOK_ false, as Cancel does.
        if (accepted && !dialog.selectedFiles().isEmpty()) {
            pressedOK_ = true;
            fileName_ = fromQt(dialog.selectedFiles().first());
        }
    });
}

void IFileDialog::setTestAnswerer(Answerer newAnswerer) {
    std::lock_guard lock(answererMutex);
    answerer = std::move(newAnswerer);
}
