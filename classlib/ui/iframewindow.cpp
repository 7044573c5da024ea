/*
 * Builds frame windows on the user-interface thread from the user resource library. build lays out
 * a Qt widget whose vertical layout puts a stretching client slot above the extensions, then adds
 * the menu, shortcuts, title and geometry before handing the widget to initialize. Menu items,
 * accelerators and template buttons send command events, which defaultProcedure turns into
 * dismissal, closing or help. showModally runs a nested event loop kept in Frame::modalLoop, which
 * dismiss, SC_CLOSE and the destructor end; an installed test answerer replaces that loop. Most
 * public calls carry their work to the user-interface thread through UiThread::run or
 * UiThread::call.
 */
#include "iframewindow.h"

#include "iapplication.h"
#include "iexception.h"
#include "ihelpwindow.h"
#include "keyboardreturn.h"
#include "popupkeys.h"
#include "qtconvert.h"
#include "resourceaccess.h"
#include "templatecontrols.h"
#include "uithread.h"

#include <QApplication>
#include <QEventLoop>
#include <QFrame>
#include <QKeySequence>
#include <QMenuBar>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>
#include <mutex>
#include <set>

using namespace IEventIds;

namespace {
// Guards answerer, which setTestAnswerer writes and showModally reads, possibly from different
// threads.
std::mutex answererMutex;
IFrameWindow::DialogAnswerer answerer;
// Frames without an owner that are alive; the loop ends when the last visible one closes.
std::set<IFrameWindow*> primaryFrames;

// A null parent and the desktop window both mean a top-level frame.
bool isTopLevel(const IWindow* parent) {
    return !parent || parent == IWindow::desktopWindow();
}
} // namespace

// Per-frame state kept out of the header. modalLoop is set while showModally's loop runs, and
// dismiss, SC_CLOSE and the destructor test it to choose between quitting that loop and hiding.
struct IFrameWindow::Frame {
    QVBoxLayout* layout = nullptr;
    QWidget* clientSlot = nullptr; // holds the client; extensions go below it
    IWindow* client = nullptr;
    // Each extension paired with the one-pixel separator line created above it.
    std::vector<std::pair<IWindow*, QFrame*>> extensions;
    QEventLoop* modalLoop = nullptr;
    // The last dismiss value; showModally sets it to 2 before its loop starts and returns it
    // afterwards.
    unsigned long result = 0;
    // True for a top-level frame without a real owner; it is then listed in primaryFrames.
    bool primary = false;
};

IFrameWindow::IFrameWindow(unsigned long id, IWindow* parent, IWindow* owner, const IRectangle& rect,
                           unsigned long style)
    : f_(std::make_unique<Frame>()) {
    // Built on the user-interface thread; a failure there is thrown again on the caller's thread.
    std::exception_ptr failure;
    UiThread::run([&] {
        try {
            build(id, parent, owner, rect, style);
        } catch (...) {
            failure = std::current_exception();
        }
    });
    if (failure)
        std::rethrow_exception(failure);
}

// Leaves primaryFrames so hideAndMaybeQuit no longer looks at this frame, and quits a running
// modal loop so showModally's exec can return.
IFrameWindow::~IFrameWindow() {
    UiThread::run([this] {
        primaryFrames.erase(this);
        if (f_->modalLoop)
            f_->modalLoop->quit();
    });
}

void IFrameWindow::build(unsigned long id, IWindow* parent, IWindow* owner, const IRectangle& rect,
                         unsigned long style) {
    GuardPopupKeys();
    const IDynamicLinkLibrary& library = UserResources();
    // A missing template throws before any widget exists; the message says "dialog template" or
    // "frame" according to the style.
    const res::Dialog* frameResource = library.findDialog(id);
    if (!frameResource)
        ThrowMissingResource(style & dialogResource ? "dialog template" : "frame", id,
                             "IFrameWindow::IFrameWindow");
    // An accelerator table is required only for non-template frames with the accelerator style,
    // and is checked before anything is built.
    if ((style & accelerator) && !(style & dialogResource) && library.acceleratorsOf(id).empty())
        ThrowMissingResource("accelerator table", id, "IFrameWindow::IFrameWindow");

    // The unique_ptr deletes the widget, and the children parented to it, if anything throws
    // before it is released to initialize.
    auto widget = std::make_unique<QWidget>();
    f_->layout = new QVBoxLayout(widget.get());
    f_->layout->setContentsMargins(0, 0, 0, 0);
    f_->layout->setSpacing(0);
    f_->clientSlot = new QWidget(widget.get());
    auto* slotLayout = new QVBoxLayout(f_->clientSlot);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    // Stretch factor 1 gives spare height to the client slot, so extensions keep their own
    // heights.
    f_->layout->addWidget(f_->clientSlot, 1);

    if ((style & menuBar) && !(style & dialogResource)) {
        auto* bar = new QMenuBar(widget.get());
        // The item's flags choose the event: menuSysCommand gives WM_SYSCOMMAND, menuHelp gives
        // WM_HELP, anything else WM_COMMAND. It is posted with the item id and CMDSRC_MENU.
        FillMenu(bar, library, id, [this](const res::MenuItem& item) {
            unsigned long event = item.flags & res::menuSysCommand ? WM_SYSCOMMAND
                                  : item.flags & res::menuHelp     ? WM_HELP
                                                                   : WM_COMMAND;
            postEvent(event, item.itemId, CMDSRC_MENU);
        });
        f_->layout->setMenuBar(bar);
    }
    if ((style & accelerator) && !(style & dialogResource))
        for (const res::Accelerator* key : library.acceleratorsOf(id)) {
            auto* shortcut = new QShortcut(QKeySequence(QString::fromUtf8(key->key)), widget.get());
            // The accelerator is copied into the slot's lambda, so the slot keeps its own flags
            // and command.
            res::Accelerator chosen = *key;
            QObject::connect(shortcut, &QShortcut::activated, [this, chosen] {
                unsigned long event = chosen.flags & res::menuSysCommand ? WM_SYSCOMMAND
                                      : chosen.flags & res::menuHelp     ? WM_HELP
                                                                         : WM_COMMAND;
                postEvent(event, chosen.command, CMDSRC_ACCELERATOR);
            });
        }

    // Keys of a frame inside another window would clash with the same keys of the window around it.
    const bool topLevel = isTopLevel(parent);
    if (topLevel) {
        auto* help = new QShortcut(QKeySequence(Qt::Key_F1), widget.get());
        // Walks up from the focused widget to the first one with an IWindow and sends WM_HELP with
        // that window's id, or with the frame's id when none is found.
        QObject::connect(help, &QShortcut::activated, [this] {
            IWindow* focus = nullptr;
            for (QWidget* w = QApplication::focusWidget(); w && !focus; w = w->parentWidget())
                focus = windowOf(w);
            sendEvent(WM_HELP, focus ? focus->id() : this->id(), CMDSRC_ACCELERATOR);
        });
    }

    QString title;
    if (style & dialogResource) {
        title = QString::fromUtf8(frameResource->title ? frameResource->title : "");
        // A push button posts WM_COMMAND with its id, which defaultProcedure turns into a
        // dismissal with that id while the frame is modal.
        BuildTemplateControls(f_->clientSlot, library.controlsOf(id), [this](unsigned long buttonId) {
            postEvent(WM_COMMAND, buttonId, CMDSRC_PUSHBUTTON);
        });
        if (topLevel) {
            // Escape posts WM_COMMAND 2, the same value a closed modal frame returns.
            auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), widget.get());
            QObject::connect(escape, &QShortcut::activated,
                             [this] { postEvent(WM_COMMAND, 2, CMDSRC_ACCELERATOR); });
        }
    } else if (const char* text = library.findString(id)) {
        title = QString::fromUtf8(text);
    }
    widget->setWindowTitle(title);

    if (topLevel) {
        Qt::WindowFlags flags = Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
        if (style & systemMenu)
            flags |= Qt::WindowSystemMenuHint;
        if (style & minimizeButton)
            flags |= Qt::WindowMinimizeButtonHint;
        if (style & maximizeButton)
            flags |= Qt::WindowMaximizeButtonHint;
        // A frame owned by another window stays above it, as owned windows do.
        if (QWidget* ownerWidget = owner ? owner->qtWidget() : nullptr) {
            widget->setParent(ownerWidget->window(), flags | Qt::Dialog);
        } else {
            widget->setWindowFlags(flags);
        }
    }
    // A rectangle with positive width and height is used as given; otherwise only the template's
    // size is applied.
    if (rect.width() > 0 && rect.height() > 0)
        widget->setGeometry(static_cast<int>(rect.minX()), static_cast<int>(rect.minY()),
                            static_cast<int>(rect.width()), static_cast<int>(rect.height()));
    else
        widget->resize(frameResource->width, frameResource->height);
    // Only dialog templates without sizingBorder get a fixed size, taken from whatever size was
    // just set.
    if (!(style & sizingBorder) && (style & dialogResource))
        widget->setFixedSize(widget->size());

    // From here the widget belongs to initialize. A non-top-level frame is passed its parent, and
    // a top-level frame is passed none.
    QWidget* raw = widget.release();
    initialize(raw, id, topLevel ? nullptr : parent, owner);
    f_->primary = topLevel && (!owner || owner == desktopWindow());
    if (f_->primary)
        primaryFrames.insert(this);
}

// The previous client is only taken out of the layout: it is not deleted and keeps its Qt parent.
// The new client is reparented into the slot.
IFrameWindow& IFrameWindow::setClient(IWindow* client) {
    UiThread::run([&] {
        if (f_->client && f_->client->qtWidget())
            f_->clientSlot->layout()->removeWidget(f_->client->qtWidget());
        f_->client = client;
        if (QWidget* w = client ? client->qtWidget() : nullptr) {
            w->setParent(f_->clientSlot);
            f_->clientSlot->layout()->addWidget(w);
            w->show();
        }
    });
    return *this;
}

IWindow* IFrameWindow::client() const {
    return f_->client;
}

// A null extension, or a frame without a widget, is ignored and not recorded. Otherwise a line and
// then the window are appended after the client slot and any earlier extensions.
IFrameWindow& IFrameWindow::addExtension(IWindow* extension) {
    UiThread::run([&] {
        QWidget* w = extension ? extension->qtWidget() : nullptr;
        if (!w || !qtWidget())
            return;
        auto* line = new QFrame(qtWidget());
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Plain);
        line->setFixedHeight(1);
        f_->layout->addWidget(line);
        w->setParent(qtWidget());
        f_->layout->addWidget(w);
        w->show();
        f_->extensions.emplace_back(extension, line);
    });
    return *this;
}

// A negative height is clamped to 0.
IFrameWindow& IFrameWindow::setExtensionSize(IWindow* extension, long height) {
    UiThread::run([&] {
        if (QWidget* w = extension ? extension->qtWidget() : nullptr)
            w->setFixedHeight(static_cast<int>(std::max(0L, height)));
    });
    return *this;
}

// The icon is set on the user-interface thread, but a missing icon is reported by a second lookup
// on the caller's thread, after run returns.
IFrameWindow& IFrameWindow::setIcon(unsigned long iconId) {
    UiThread::run([&] {
        const res::Icon* icon = UserResources().findIcon(iconId);
        if (!icon)
            return;
        if (QWidget* w = qtWidget())
            w->setWindowIcon(QIcon(QPixmap(icon->xpm)));
    });
    if (!UserResources().findIcon(iconId))
        ThrowMissingResource("icon", iconId, "IFrameWindow::setIcon");
    return *this;
}

// The answerer is copied under the lock and called outside it, so an answerer may itself call
// setTestAnswerer. Its answer is also stored as result().
unsigned long IFrameWindow::showModally() {
    DialogAnswerer testAnswerer;
    {
        std::lock_guard lock(answererMutex);
        testAnswerer = answerer;
    }
    if (testAnswerer) {
        DialogRecord record;
        record.id = id();
        record.title = text();
        record.owner = owner();
        record.frame = this;
        record.onUiThread = UiThread::isUiThread();
        unsigned long answer = testAnswerer(record);
        UiThread::run([&] { f_->result = answer; });
        return answer;
    }
    UiThread::run([&] {
        // The QPointer becomes null if the widget is deleted while the loop runs, and then nothing
        // after exec touches the frame.
        QPointer<QWidget> widget = qtWidget();
        if (!widget)
            return;
        QEventLoop loop;
        f_->modalLoop = &loop;
        // Closing without dismiss leaves this 2, so showModally returns 2.
        f_->result = 2;
        KeyboardReturn keyboard(owner() ? owner()->qtWidget() : nullptr);
        widget->setWindowModality(Qt::ApplicationModal);
        widget->show();
        widget->raise();
        widget->activateWindow();
        loop.exec();
        if (widget) {
            f_->modalLoop = nullptr;
            widget->hide();
            widget->setWindowModality(Qt::NonModal);
            keyboard.Give(widget);
        }
    });
    // If the frame had no widget, this returns the previous result unchanged.
    return result();
}

bool IFrameWindow::isModal() const {
    return UiThread::call([&] { return f_->modalLoop != nullptr; });
}

// Ends a modal loop, or hides a non-modal frame. Either way, result() returns the value
// afterwards.
IFrameWindow& IFrameWindow::dismiss(unsigned long result) {
    UiThread::run([&] {
        f_->result = result;
        if (f_->modalLoop)
            f_->modalLoop->quit();
        else
            hide();
    });
    return *this;
}

unsigned long IFrameWindow::result() const {
    return UiThread::call([&] { return f_->result; });
}

IFrameWindow& IFrameWindow::close() {
    sendEvent(WM_SYSCOMMAND, SC_CLOSE, CMDSRC_MENU);
    return *this;
}

// Only a primary frame can end the application. It quits once no listed frame is visible, counting
// this one now hidden. For example, with two primary frames and one already hidden, closing the
// other quits.
void IFrameWindow::hideAndMaybeQuit() {
    hide();
    if (!f_->primary)
        return;
    bool anyVisible = std::any_of(primaryFrames.begin(), primaryFrames.end(),
                                  [](IFrameWindow* frame) { return frame->isVisible(); });
    if (!anyVisible && IApplication::exists())
        IApplication::current().quit();
}

void IFrameWindow::defaultProcedure(IEvent& event) {
    switch (event.eventId()) {
    case WM_SYSCOMMAND:
        // A modal frame gets WM_COMMAND 2 first, so its handlers see Cancel; unhandled, that
        // dismisses it with 2.
        if (event.parameter1().asUnsignedLong() == SC_CLOSE) {
            if (f_->modalLoop)
                sendEvent(WM_COMMAND, 2, CMDSRC_MENU);
            else
                hideAndMaybeQuit();
        } else if (event.parameter1().asUnsignedLong() == SC_HELPINDEX) {
            if (IHelpWindow* help = IHelpWindow::helpWindow(this))
                help->show(IHelpWindow::index);
        }
        break;
    // Commands only dismiss while modal; otherwise the default ignores them.
    case WM_COMMAND:
        if (f_->modalLoop)
            dismiss(event.parameter1().asUnsignedLong());
        break;
    case WM_HELP:
        if (IHelpWindow* help = IHelpWindow::helpWindow(this))
            help->showHelpFor(this, event.parameter1().asUnsignedLong());
        break;
    default:
        IWindow::defaultProcedure(event);
        break;
    }
}

void IFrameWindow::setTestAnswerer(DialogAnswerer newAnswerer) {
    std::lock_guard lock(answererMutex);
    answerer = std::move(newAnswerer);
}
