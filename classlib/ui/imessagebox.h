#pragma once
// Message boxes. show() may be called from any thread: the box is shown on the user-interface
// thread and the caller waits for the answer. Styles and answers use the window system's
// numbers (OK 1, Cancel 2, Yes 6, No 7, ...). A box with a help panel has a Help button, which
// shows the panel beside the box and leaves the box open. When the box closes, the window that
// had the keyboard before (else the owner) has it again.
//
// Tests install an answerer: every box is then recorded and answered by it, on the calling
// thread, and no window is shown.

#include "istring.h"

#include <functional>

class IWindow;
class IException;

class IMessageBox {
public:
    enum Style : unsigned long {
        okButton = 0x0000,
        okCancelButton = 0x0001,
        retryCancelButton = 0x0002,
        abortRetryIgnoreButton = 0x0003,
        yesNoButton = 0x0004,
        yesNoCancelButton = 0x0005,
        cancelButton = 0x0006,
        enterButton = 0x0007,
        enterCancelButton = 0x0008,
        buttonMask = 0x000F,

        noIcon = 0x0000,
        queryIcon = 0x0010,
        warningIcon = 0x0020,
        informationIcon = 0x0030,
        errorIcon = 0x0040,
        iconMask = 0x00F0,

        defButton1 = 0x0000,
        defButton2 = 0x0100,
        defButton3 = 0x0200,
        defButtonMask = 0x0300,

        applicationModal = 0x0000,
        systemModal = 0x1000,
        helpButton = 0x2000,
        moveable = 0x4000,
    };
    enum Response {
        unknown = 0,
        ok = 1,
        cancel = 2,
        abort = 3,
        retry = 4,
        ignore = 5,
        yes = 6,
        no = 7,
        enter = 9
    };
    // The class library's display of an exception by severity.
    enum Severity { information = 0, warning = 1, actionable = 2, critical = 3, catastrophic = 4 };

    // owner may be null: the box then has no owner.
    explicit IMessageBox(IWindow* owner = nullptr);

    // A title set here is used as it stands (also an empty one); without one, the box takes its
    // owner's title bar text (empty without an owner or title bar).
    IMessageBox& setTitle(const IString& title);
    Response show(const IString& text, unsigned long style, unsigned long helpId = 0);
    Response show(const IString& text, Severity severity);
    // An exception's newest text: the error icon with OK when it is unrecoverable, with Retry
    // and Cancel when it is recoverable.
    Response show(const IException& exception);

    // What a test answerer sees of one box.
    struct Record {
        IString text;
        IString title;
        unsigned long style = 0;
        unsigned long helpId = 0;
        IWindow* owner = nullptr;
        bool onUiThread = false;
    };
    using Answerer = std::function<Response(const Record&)>;
    // Installs (or, with an empty function, removes) the test answerer. Thread-safe.
    static void setTestAnswerer(Answerer answerer);

private:
    IWindow* owner_;
    IString title_;
    bool titleSet_ = false;
};
