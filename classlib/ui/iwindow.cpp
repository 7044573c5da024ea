/*
 * Ties each IWindow to one Qt widget, finds the IWindow again from a widget through a property,
 * and does all widget work on the user-interface thread through UiThread. Events go to the
 * attached handlers first, newest first, and then to defaultProcedure, which hands commands,
 * control notices and help on to the owner. A shared pointer to the window (self) is held only
 * while the window lives. Posted events and running dispatches check it through weak pointers, so
 * they stop once the window is destroyed. Handlers and windows record each other, so either side
 * can detach.
 */
#include "iwindow.h"

#include "ihandler.h"
#include "qtconvert.h"
#include "resourceaccess.h"
#include "uithread.h"
#include "windowprivate.h"
#include "winevent.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QVariant>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {
// Never initialized, so it has no widget; size special-cases it to the primary screen.
class DesktopWindow : public IWindow {};

QWidget* widgetOf(const IWindow* window) {
    return window ? window->qtWidget() : nullptr;
}
} // namespace

IWindow::IWindow() : d_(std::make_unique<Data>()) {}

// Detaching from handlers in both directions, expiring self and clearing the window property mean
// nothing reaches this object after it is gone. Posted events are dropped and windowOf on the
// widget gives null. Adopted template controls have ownsWidget false and stay with their template.
IWindow::~IWindow() {
    UiThread::run([this] {
        for (IHandler* handler : d_->handlers)
            std::erase(handler->windows_, this);
        d_->handlers.clear();
        d_->self.reset();
        if (QWidget* widget = d_->widget) {
            widget->setProperty(windowProperty, QVariant());
            if (d_->ownsWidget)
                delete widget;
        }
    });
}

IWindow* IWindow::desktopWindow() {
    static DesktopWindow desktop;
    return &desktop;
}

// Runs on the user-interface thread. The window property is set before the parent's childAdded
// runs, so the parent's container sees a complete window. childAdded runs last, after the widget
// has its final parent.
void IWindow::initialize(QWidget* widget, unsigned long id, IWindow* parent, IWindow* owner) {
    d_->widget = widget;
    d_->id = id;
    d_->parent = parent;
    d_->owner = owner;
    d_->self = std::make_shared<IWindow*>(this);
    // The id needs no property of its own: a template's controls carry theirs from the
    // template, and the others are found through their windows.
    widget->setProperty(windowProperty, QVariant::fromValue(reinterpret_cast<quintptr>(this)));
    // The shared event filter sees the widget's Qt events from here on.
    widget->installEventFilter(EventForwarder::instance());
    if (QWidget* parentWidget = widgetOf(parent)) {
        // A widget made in its parent (to spare the data of a top-level widget) stays there.
        if (widget->parentWidget() != parentWidget)
            widget->setParent(parentWidget);
        parent->childAdded(this);
    }
}

// The search walks all descendants of the parent widget and skips widgets that already belong to
// an IWindow, so adopting twice cannot bind two windows to one widget. The null parent keeps
// initialize from reparenting the widget or calling childAdded. parent is set afterwards, and the
// parent is also the owner.
bool IWindow::adoptChild(unsigned long id, IWindow* parent) {
    QWidget* parentWidget = widgetOf(parent);
    if (!parentWidget)
        return false;
    for (QWidget* child : parentWidget->findChildren<QWidget*>())
        if (child->property(idProperty).toULongLong() == id && !windowOf(child)) {
            initialize(child, id, nullptr, parent);
            d_->parent = parent;
            d_->ownsWidget = false;
            return true;
        }
    return false;
}

// The search runs on the user-interface thread, but the throw comes after it, on the caller's
// thread.
void IWindow::adoptTemplateControl(unsigned long id, IWindow* parent, const char* function) {
    bool found = false;
    UiThread::run([&] { found = adoptChild(id, parent); });
    if (!found)
        ThrowMissingResource("control", id, function);
}

void IWindow::childAdded(IWindow*) {}

// Returns the raw widget, or null when the window has none; callers must be on the user-interface
// thread. A thread-sanitizer build aborts otherwise, unless UiThread has shut down.
QWidget* IWindow::qtWidget() const {
#if defined(__SANITIZE_THREAD__)
    // The thread sanitizer cannot see inside the toolkit: a widget reached from another thread
    // than the user-interface thread (instead of through UiThread) is caught here.
    if (QCoreApplication::instance() && !UiThread::isUiThread() && !UiThread::isShutDown()) {
        std::fputs("ostrel: a widget was reached off the user-interface thread\n", stderr);
        std::abort();
    }
#endif
    return d_->widget;
}

IWindow* IWindow::windowOf(const QWidget* widget) {
    if (!widget)
        return nullptr;
    // A widget that no IWindow wraps has no property, which reads as 0 and so gives null.
    return reinterpret_cast<IWindow*>(widget->property(windowProperty).value<quintptr>());
}

unsigned long IWindow::id() const {
    return d_->id;
}
IWindow* IWindow::parent() const {
    return d_->parent;
}
IWindow* IWindow::owner() const {
    return d_->owner;
}

IWindow& IWindow::setOwner(IWindow* owner) {
    UiThread::run([&] { d_->owner = owner; });
    return *this;
}

// Recursive search in findChildren order; the first wrapped descendant with that id wins. Widgets
// without an IWindow are never matched.
IWindow* IWindow::windowWithId(unsigned long id) const {
    return UiThread::call([&]() -> IWindow* {
        QWidget* widget = d_->widget;
        if (!widget)
            return nullptr;
        for (QWidget* child : widget->findChildren<QWidget*>())
            if (IWindow* window = windowOf(child); window && window->id() == id)
                return window;
        return nullptr;
    });
}

ISize IWindow::size() const {
    return UiThread::call([&] {
        QWidget* w = d_->widget;
        if (this == desktopWindow()) {
            QScreen* screen = QGuiApplication::primaryScreen();
            // Without a primary screen the desktop size is 0 by 0.
            return screen ? ISize(screen->geometry().width(), screen->geometry().height()) : ISize();
        }
        return w ? ISize(w->width(), w->height()) : ISize();
    });
}

// A null from means the point is in screen coordinates already; a null to leaves the result in
// screen coordinates. Coordinates are truncated to int for Qt.
IPoint IWindow::mapPoint(const IPoint& point, const IWindow* from, const IWindow* to) {
    return UiThread::call([&] {
        QPoint p(static_cast<int>(point.x()), static_cast<int>(point.y()));
        if (QWidget* source = widgetOf(from))
            p = source->mapToGlobal(p);
        if (QWidget* target = widgetOf(to))
            p = target->mapFromGlobal(p);
        return IPoint(p.x(), p.y());
    });
}

IWindow& IWindow::sizeTo(const ISize& size) {
    UiThread::run([&] {
        if (QWidget* w = d_->widget)
            w->resize(static_cast<int>(size.width()), static_cast<int>(size.height()));
    });
    return *this;
}

IPoint IWindow::position() const {
    return UiThread::call([&] {
        QWidget* w = d_->widget;
        return w ? IPoint(w->x(), w->y()) : IPoint();
    });
}

IWindow& IWindow::moveTo(const IPoint& position) {
    UiThread::run([&] {
        if (QWidget* w = d_->widget)
            w->move(static_cast<int>(position.x()), static_cast<int>(position.y()));
    });
    return *this;
}

IRectangle IWindow::rect() const {
    return UiThread::call([&] { return IRectangle(position(), size()); });
}

// Moves before sizing; both steps run inside one user-interface call.
IWindow& IWindow::moveSizeTo(const IRectangle& rect) {
    UiThread::run([&] {
        moveTo(rect.minXMinY());
        sizeTo(rect.size());
    });
    return *this;
}

ISize IWindow::minimumSize() const {
    return UiThread::call([&] {
        QWidget* w = d_->widget;
        return w ? ISize(w->minimumWidth(), w->minimumHeight()) : ISize();
    });
}

IWindow& IWindow::setMinimumSize(const ISize& size) {
    UiThread::run([&] {
        if (QWidget* w = d_->widget) {
            w->setMinimumSize(static_cast<int>(size.width()), static_cast<int>(size.height()));
            // The parent is told its child's minimum changed; a split canvas receives this through
            // its own setLayoutDistorted.
            if (IWindow* parent = d_->parent)
                parent->setLayoutDistorted(childMinimumSizeChanged, 0);
        }
    });
    return *this;
}

bool IWindow::isVisible() const {
    return UiThread::call([&] { return d_->widget && d_->widget->isVisible(); });
}

IWindow& IWindow::show(bool visible) {
    UiThread::run([&] {
        if (QWidget* w = d_->widget)
            w->setVisible(visible);
    });
    return *this;
}

bool IWindow::isEnabled() const {
    return UiThread::call([&] { return d_->widget && d_->widget->isEnabled(); });
}

IWindow& IWindow::enable(bool enabled) {
    UiThread::run([&] {
        if (QWidget* w = d_->widget)
            w->setEnabled(enabled);
    });
    return *this;
}

IWindow& IWindow::setFocus() {
    UiThread::run([&] {
        if (QWidget* w = d_->widget)
            w->setFocus(Qt::OtherFocusReason);
    });
    return *this;
}

bool IWindow::hasFocus() const {
    return UiThread::call([&] { return d_->widget && d_->widget->hasFocus(); });
}

IWindow& IWindow::enableUpdate(bool enabled) {
    UiThread::run([&] {
        if (QWidget* w = d_->widget)
            w->setUpdatesEnabled(enabled);
    });
    return *this;
}

bool IWindow::isUpdateEnabled() const {
    return UiThread::call([&] { return d_->widget && d_->widget->updatesEnabled(); });
}

IWindow& IWindow::invalidate() {
    UiThread::run([&] {
        if (QWidget* w = d_->widget)
            w->update();
    });
    return *this;
}

// invalidate only schedules a paint, while update repaints a visible widget at once, so refresh
// does both.
IWindow& IWindow::update() {
    UiThread::run([&] {
        if (QWidget* w = d_->widget; w && w->isVisible())
            w->repaint();
    });
    return *this;
}

IWindow& IWindow::refresh() {
    invalidate();
    return update();
}

IString IWindow::text() const {
    return UiThread::call([&] { return d_->widget ? fromQt(d_->widget->windowTitle()) : IString(); });
}

IWindow& IWindow::setText(const IString& text) {
    UiThread::run([&] {
        if (QWidget* w = d_->widget)
            w->setWindowTitle(toQt(text));
    });
    return *this;
}

IWindow& IWindow::setBackgroundColor(const IColor& color) {
    UiThread::run([&] {
        if (QWidget* w = d_->widget) {
            QPalette palette = w->palette();
            // Both the window and the base (input field) roles take the color. Auto-fill makes Qt
            // actually paint it behind the widget.
            palette.setColor(QPalette::Window, toQt(color));
            palette.setColor(QPalette::Base, toQt(color));
            w->setPalette(palette);
            w->setAutoFillBackground(true);
        }
    });
    return *this;
}

IColor IWindow::backgroundColor() const {
    return UiThread::call([&] {
        // Without a widget the default background reads as pale gray.
        return d_->widget ? fromQt(d_->widget->palette().color(QPalette::Window)) : IColor(IColor::paleGray);
    });
}

IWindow& IWindow::setForegroundColor(const IColor& color) {
    UiThread::run([&] {
        if (QWidget* w = d_->widget) {
            QPalette palette = w->palette();
            palette.setColor(QPalette::WindowText, toQt(color));
            palette.setColor(QPalette::Text, toQt(color));
            w->setPalette(palette);
        }
    });
    return *this;
}

// Dispatches synchronously on the user-interface thread and returns the result that a handler or
// defaultProcedure set.
IEventData IWindow::sendEvent(unsigned long eventId, const IEventData& parameter1,
                              const IEventData& parameter2) {
    return UiThread::call([&] {
        IEvent event(this, eventId, parameter1, parameter2);
        dispatchEvent(event);
        return event.result();
    });
}

void IWindow::postEvent(unsigned long eventId, const IEventData& parameter1,
                        const IEventData& parameter2) const {
    // Only a weak pointer and copies of the parameters go into the queued call; a window destroyed
    // before it runs gets no event.
    std::weak_ptr<IWindow*> target = d_->self;
    UiThread::post([target, eventId, parameter1, parameter2] {
        if (std::shared_ptr<IWindow*> window = target.lock()) {
            IEvent event(*window, eventId, parameter1, parameter2);
            (*window)->dispatchEvent(event);
        }
    });
}

IWindow& IWindow::setLayoutDistorted(unsigned long flagsOn, unsigned long flagsOff) {
    // flagsOff is applied after flagsOn, so a bit named in both ends up cleared.
    UiThread::run([&] { layoutFlags_ = (layoutFlags_ | flagsOn) & ~flagsOff; });
    return *this;
}

IWindow& IWindow::layout() {
    return *this;
}

bool IWindow::dispatchToHandlers(IEvent& event) {
    // A handler may detach itself or others while it runs: walk a snapshot and skip the gone.
    std::vector<IHandler*> chain = d_->handlers;
    // true is returned when the window dies during a handler, so dispatchEvent does not go on to
    // defaultProcedure on a destroyed window.
    std::weak_ptr<IWindow*> alive = d_->self;
    for (IHandler* handler : chain) {
        if (alive.expired())
            return true;
        // A handler removed from this window by an earlier handler in the same dispatch is
        // skipped.
        if (std::find(d_->handlers.begin(), d_->handlers.end(), handler) == d_->handlers.end())
            continue;
        // Disabled handlers are passed over; the first handler that returns true ends the
        // dispatch.
        if (handler->isEnabled() && handler->dispatchHandlerEvent(event))
            return true;
    }
    return false;
}

bool IWindow::dispatchEvent(IEvent& event) {
    std::weak_ptr<IWindow*> alive = d_->self;
    if (dispatchToHandlers(event))
        return true;
    if (!alive.expired())
        defaultProcedure(event);
    // Default processing never counts as handled: only a handler's true makes dispatchEvent return
    // true.
    return false;
}

void IWindow::defaultProcedure(IEvent& event) {
    using namespace IEventIds;
    switch (event.eventId()) {
    case WM_COMMAND:
    case WM_CONTROL:
    case WM_HELP:
        // The desktop window is never a forwarding target. The owner's own handlers and default
        // processing run, so a notice can travel up a chain of owners.
        if (IWindow* owner = d_->owner; owner && owner != desktopWindow()) {
            IEvent forwarded(owner, event.eventId(), event.parameter1(), event.parameter2());
            owner->dispatchEvent(forwarded);
            // The owner's result is copied back, so sendEvent on the child returns it.
            event.setResult(forwarded.result());
        }
        break;
    default:
        break;
    }
}

bool IWindow::hasHandlers() const {
    return !d_->handlers.empty();
}

void IWindow::addHandler(IHandler* handler) {
    // Duplicates are ignored; front insertion makes the handler added last see events first.
    if (std::find(d_->handlers.begin(), d_->handlers.end(), handler) != d_->handlers.end())
        return;
    d_->handlers.insert(d_->handlers.begin(), handler);
    handler->windows_.push_back(this);
}

// Both records are cleared, so the handler no longer names this window either.
void IWindow::removeHandler(IHandler* handler) {
    std::erase(d_->handlers, handler);
    std::erase(handler->windows_, this);
}
