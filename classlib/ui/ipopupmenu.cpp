#include "ipopupmenu.h"

#include "iwindow.h"
#include "resourceaccess.h"
#include "uithread.h"

#include <QMenu>
#include <QPointer>
#include <QWidget>
#include <mutex>

using namespace IEventIds;

namespace {
// One answerer is shared by every menu; the mutex keeps setting and reading it from racing.
std::mutex answererMutex;
IPopUpMenu::Answerer answerer;

IPopUpMenu::Answerer CurrentAnswerer() {
    std::lock_guard lock(answererMutex);
    // A copy is returned, so the answerer runs without the lock held.
    return answerer;
}
} // namespace

IPopUpMenu::IPopUpMenu(unsigned long menuResourceId, IWindow* owner)
    : menuId_(menuResourceId), owner_(owner) {
    std::exception_ptr failure;
    UiThread::run([&] {
        try {
            menu_ = new QMenu(owner ? owner->qtWidget() : nullptr);
            // Shared between the item callback and the aboutToHide handler; it stays 0 until an
            // item is triggered.
            auto chosen = std::make_shared<unsigned long>(0);
            FillMenu(menu_, UserResources(), menuResourceId,
                     [chosen](const res::MenuItem& item) { *chosen = item.itemId; });
            // Only items with text and no submenu are recorded; an answerer receives them in the
            // Record.
            for (const res::MenuItem* item : UserResources().menuItemsOf(menuResourceId))
                if (item->text && !item->submenu)
                    itemIds_.push_back(item->itemId);
            // The menu hides before its chosen action is triggered: the end is handled once the
            // choice is known.
            QObject::connect(menu_, &QMenu::aboutToHide, menu_, [this, chosen] {
                // Posting lets the triggered action run first, so *chosen is set before finish
                // reads it; the QPointer drops the call if the menu has been deleted by then.
                UiThread::post([this, chosen, alive = QPointer<QMenu>(menu_)] {
                    if (alive)
                        finish(*chosen);
                });
            });
        } catch (...) {
            // On failure the half-built menu is deleted here, and the exception is rethrown on the
            // calling thread after run returns.
            delete menu_;
            menu_ = nullptr;
            failure = std::current_exception();
        }
    });
    if (failure)
        std::rethrow_exception(failure);
}

IPopUpMenu::~IPopUpMenu() {
    UiThread::run([this] {
        if (menu_) {
            // Disconnecting drops the aboutToHide handler, so hiding the menu while it is being
            // deleted posts no finish.
            menu_->disconnect();
            menu_->deleteLater();
        }
    });
}

IPopUpMenu& IPopUpMenu::setAutoDeleteObject(bool autoDelete) {
    autoDelete_ = autoDelete;
    return *this;
}

IPopUpMenu& IPopUpMenu::show(const IPoint& position) {
    UiThread::run([&] {
        // Set before either path, so the finish that follows acts.
        shown_ = true;
        if (Answerer answer = CurrentAnswerer()) {
            unsigned long chosen = answer(Record{menuId_, itemIds_, owner_, position});
            // The answer is also delivered through the queue, so the owner's events arrive after
            // show returns, as they do for a real menu.
            UiThread::post([this, chosen, alive = QPointer<QMenu>(menu_)] {
                if (alive)
                    finish(chosen);
            });
            return;
        }
        QWidget* ownerWidget = owner_ ? owner_->qtWidget() : nullptr;
        QPoint where(static_cast<int>(position.x()), static_cast<int>(position.y()));
        if (ownerWidget) {
            // The container's positions are those of its viewport when it has one.
            QWidget* area = ownerWidget->findChild<QWidget*>(QStringLiteral("qt_scrollarea_viewport"));
            QWidget* base = area ? area : ownerWidget;
            where = base->mapToGlobal(QPoint(where.x(), base->height() - 1 - where.y()));
        }
        menu_->popup(where);
    });
    return *this;
}

void IPopUpMenu::finish(unsigned long chosen) {
    // A second finish for the same show, or one with no show before it, does nothing.
    if (!shown_)
        return;
    shown_ = false;
    if (owner_) {
        // With no choice (0), only WM_MENUEND is posted.
        if (chosen)
            owner_->postEvent(WM_COMMAND, chosen, CMDSRC_MENU);
        owner_->postEvent(WM_MENUEND, menuId_, 0UL);
    }
    if (autoDelete_)
        delete this;
}

void IPopUpMenu::setTestAnswerer(Answerer newAnswerer) {
    std::lock_guard lock(answererMutex);
    answerer = std::move(newAnswerer);
}
