/*
 * Turns a style word into a Qt message box: the low four bits pick the buttons, the next four the
 * icon, and bits 8 and 9 the default button. Each clicked button maps back to its Response. show
 * builds a Record and either gives it to an installed test answerer or runs the box modally on the
 * user-interface thread and waits for it. The answerer is a file-wide variable under a mutex,
 * copied under the lock before use.
 */
#include "imessagebox.h"

#include "iapplication.h"
#include "iexception.h"
#include "ihelpwindow.h"
#include "iwindow.h"
#include "keyboardreturn.h"
#include "qtconvert.h"
#include "uithread.h"

#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <mutex>
#include <vector>

namespace {
// show copies the answerer under this lock and calls the copy outside it, so a concurrent
// setTestAnswerer never changes a call already under way.
std::mutex answererMutex;
IMessageBox::Answerer answerer;

// Text ids of the button captions in the user resource library (English fallbacks).
struct ButtonInfo {
    IMessageBox::Response response;
    unsigned long textId;
    const char* fallback;
    QMessageBox::ButtonRole role;
};
const ButtonInfo okInfo{IMessageBox::ok, 40001, "OK", QMessageBox::AcceptRole};
const ButtonInfo cancelInfo{IMessageBox::cancel, 40002, "Cancel", QMessageBox::RejectRole};
const ButtonInfo abortInfo{IMessageBox::abort, 40003, "Abort", QMessageBox::RejectRole};
const ButtonInfo retryInfo{IMessageBox::retry, 40004, "Retry", QMessageBox::AcceptRole};
const ButtonInfo ignoreInfo{IMessageBox::ignore, 40005, "Ignore", QMessageBox::AcceptRole};
const ButtonInfo yesInfo{IMessageBox::yes, 40006, "Yes", QMessageBox::YesRole};
const ButtonInfo noInfo{IMessageBox::no, 40007, "No", QMessageBox::NoRole};
const ButtonInfo enterInfo{IMessageBox::enter, 40009, "Enter", QMessageBox::AcceptRole};

// Button values 9 to 15, like okButton, give a single OK button.
std::vector<ButtonInfo> buttonsOf(unsigned long style) {
    switch (style & IMessageBox::buttonMask) {
    case IMessageBox::okCancelButton:
        return {okInfo, cancelInfo};
    case IMessageBox::retryCancelButton:
        return {retryInfo, cancelInfo};
    case IMessageBox::abortRetryIgnoreButton:
        return {abortInfo, retryInfo, ignoreInfo};
    case IMessageBox::yesNoButton:
        return {yesInfo, noInfo};
    case IMessageBox::yesNoCancelButton:
        return {yesInfo, noInfo, cancelInfo};
    case IMessageBox::cancelButton:
        return {cancelInfo};
    case IMessageBox::enterButton:
        return {enterInfo};
    case IMessageBox::enterCancelButton:
        return {enterInfo, cancelInfo};
    default:
        return {okInfo};
    }
}

// Any other icon value, such as 0x50, gives no icon.
QMessageBox::Icon iconOf(unsigned long style) {
    switch (style & IMessageBox::iconMask) {
    case IMessageBox::queryIcon:
        return QMessageBox::Question;
    case IMessageBox::warningIcon:
        return QMessageBox::Warning;
    case IMessageBox::informationIcon:
        return QMessageBox::Information;
    case IMessageBox::errorIcon:
        return QMessageBox::Critical;
    default:
        return QMessageBox::NoIcon;
    }
}

// Builds and runs the QMessageBox, so it must run on the user-interface thread.
IMessageBox::Response showOnUiThread(const IMessageBox::Record& record) {
    QWidget* parent = record.owner ? record.owner->qtWidget() : nullptr;
    QMessageBox box(iconOf(record.style), toQt(record.title), toQt(record.text), QMessageBox::NoButton,
                    parent);
    std::vector<std::pair<QAbstractButton*, IMessageBox::Response>> buttons;
    for (const ButtonInfo& info : buttonsOf(record.style)) {
        // Captions come from the application's layer text by id, or from the English fallback when
        // no application exists.
        IString caption = IApplication::exists()
                              ? IApplication::current().layerText(info.textId, info.fallback)
                              : IString(info.fallback);
        buttons.emplace_back(box.addButton(toQt(caption), info.role), info.response);
    }
    // Bits 8 and 9 give a zero-based index: defButton2 (0x100) >> 8 = 1, the second button.
    // defButton3 on a box with two buttons is past the end and is ignored, leaving Qt's choice.
    std::size_t defaultIndex = (record.style & IMessageBox::defButtonMask) >> 8;
    if (defaultIndex < buttons.size())
        box.setDefaultButton(static_cast<QPushButton*>(buttons[defaultIndex].first));
    // Escape answers Cancel where the box has one, like the window system's boxes.
    for (auto& [button, response] : buttons)
        if (response == IMessageBox::cancel)
            box.setEscapeButton(button);
    // A box with a help panel has a Help button; it shows the panel through the help window that
    // serves the owner, beside the box, and leaves the box open.
    IHelpWindow* helpWindow = record.helpId && record.owner ? IHelpWindow::helpWindow(record.owner) : nullptr;
    // The Help button is added after the response buttons and kept out of their list. It therefore
    // neither shifts the default index nor counts as an answer. It needs a helpId, an owner and a
    // help window serving that owner.
    if (helpWindow) {
        const IString caption =
            IApplication::exists() ? IApplication::current().layerText(40010, "Help") : IString("Help");
        QAbstractButton* help = box.addButton(toQt(caption), QMessageBox::HelpRole);
        // Every button of the box ends it; this one only shows help.
        if (auto* buttonBox = box.findChild<QDialogButtonBox*>())
            QObject::disconnect(help, &QAbstractButton::clicked, buttonBox, nullptr);
        // The box already runs on the user-interface thread, so show runs the help window's work
        // directly.
        QObject::connect(help, &QAbstractButton::clicked, &box,
                         [helpWindow, panel = record.helpId] { helpWindow->show(panel); });
    }
    // Blocks input to the application's other windows while the box is open.
    box.setWindowModality(Qt::ApplicationModal);
    KeyboardReturn keyboard(parent);
    box.exec();
    keyboard.Give(&box);
    for (auto& [button, response] : buttons)
        if (box.clickedButton() == button)
            return response;
    // Reached when the clicked button is none of the listed ones, for example when no button was
    // clicked.
    return IMessageBox::cancel;
}
} // namespace

IMessageBox::IMessageBox(IWindow* owner) : owner_(owner) {}

IMessageBox& IMessageBox::setTitle(const IString& title) {
    title_ = title;
    titleSet_ = true;
    return *this;
}

// With an answerer, no box is shown and the answer comes back on the calling thread. The title
// moves to the user-interface thread only when it must be read from the owner's title bar.
IMessageBox::Response IMessageBox::show(const IString& text, unsigned long style, unsigned long helpId) {
    Record record;
    record.text = text;
    record.style = style;
    record.helpId = helpId;
    record.owner = owner_;
    // Recorded so that tests can tell which thread asked.
    record.onUiThread = UiThread::isUiThread();
    Answerer testAnswerer;
    {
        std::lock_guard lock(answererMutex);
        testAnswerer = answerer;
    }
    auto takeTitle = [&] {
        record.title = titleSet_ ? title_ : (owner_ ? owner_->titleBarText() : IString());
    };
    if (testAnswerer) {
        if (owner_ && !titleSet_)
            UiThread::run(takeTitle);
        else
            takeTitle();
        return testAnswerer(record);
    }
    Response response = cancel;
    UiThread::run([&] {
        takeTitle();
        response = showOnUiThread(record);
    });
    return response;
}

// Severities above catastrophic take catastrophic's style. For example, warning gives Enter and
// Cancel with the warning icon.
IMessageBox::Response IMessageBox::show(const IString& text, Severity severity) {
    static const unsigned long styles[] = {
        okButton | informationIcon,      // information
        enterCancelButton | warningIcon, // warning
        retryCancelButton | queryIcon,   // actionable
        retryCancelButton | errorIcon,   // critical
        okButton | errorIcon,            // catastrophic
    };
    return show(text, styles[severity <= catastrophic ? severity : catastrophic]);
}

// Passes no helpId, so the box has no Help button.
IMessageBox::Response IMessageBox::show(const IException& exception) {
    return show(exception.text(),
                exception.isRecoverable() ? retryCancelButton | errorIcon : okButton | errorIcon);
}

// A box already running its copy of the old answerer keeps that copy.
void IMessageBox::setTestAnswerer(Answerer newAnswerer) {
    std::lock_guard lock(answererMutex);
    answerer = std::move(newAnswerer);
}
