#pragma once
// The system's standard file dialog: shown modally by the constructor, on the user-interface
// thread (the caller, on any thread, waits for it). The result is read afterwards with
// pressedOK() and fileName() (the chosen file's full path). When it closes, the window that had
// the keyboard before (else the owner) has it again.
//
// Tests install an answerer: each dialog is then recorded and answered by it on the calling
// thread, and no window is shown.

#include "istring.h"

#include <functional>

class IWindow;

class IFileDialog {
public:
    class Settings {
    public:
        // An open dialog by default; save-as lets the user name a file that does not exist.
        Settings& setSaveAsDlg() {
            saveAs_ = true;
            return *this;
        }
        Settings& setOpenDlg() {
            saveAs_ = false;
            return *this;
        }
        // An open dialog that chooses a directory instead of a file.
        Settings& setDirectoryDlg() {
            saveAs_ = false;
            directory_ = true;
            return *this;
        }
        Settings& setTitle(const IString& title) {
            title_ = title;
            return *this;
        }
        // Where the dialog starts: a file (its directory, with the file chosen) or a directory;
        // empty for the current directory.
        Settings& setFileName(const IString& fileName) {
            fileName_ = fileName;
            return *this;
        }
        bool isSaveAsDlg() const { return saveAs_; }
        bool isDirectoryDlg() const { return directory_; }
        const IString& title() const { return title_; }
        const IString& fileName() const { return fileName_; }

    private:
        bool saveAs_ = false;
        bool directory_ = false;
        IString title_;
        IString fileName_;
    };

    // parent is the desktop for a dialog of its own; owner is blocked while it is shown.
    IFileDialog(IWindow* parent, IWindow* owner, const Settings& settings);

    bool pressedOK() const { return pressedOK_; }
    IString fileName() const { return fileName_; }

    // What a test answerer sees of one dialog.
    struct Record {
        IString title;
        bool saveAs = false;
        bool directory = false;
        IWindow* owner = nullptr;
        IString startName; // where the dialog starts (Settings::setFileName)
    };
    // Returns true for OK with the chosen path in fileName, false for Cancel.
    using Answerer = std::function<bool(const Record&, IString& fileName)>;
    // Installs (or with an empty function removes) the test answerer. Thread-safe.
    static void setTestAnswerer(Answerer answerer);

private:
    bool pressedOK_ = false;
    IString fileName_;
};
