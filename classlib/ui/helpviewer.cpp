#include "helpviewer.h"
#include "helpplacement.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

namespace {
QString Caption(QString text) {
    return text.replace(QLatin1Char('&'), QLatin1String("&&")).replace(QLatin1Char('~'), QLatin1Char('&'));
}

// What the window manager adds around a window; none while that is not known (before the window
// has been shown, or just after).
QMargins OwnFrame(const QWidget* window) {
    const QRect frame = window->frameGeometry(), inner = window->geometry();
    return QMargins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                    frame.bottom() - inner.bottom());
}

// The frame around window: its own once known, else the one the window manager puts around the
// program's other windows.
QMargins FrameOf(const QWidget* window) {
    QMargins frame = OwnFrame(window);
    for (QWidget* other : QApplication::topLevelWidgets())
        if (frame.isNull() && other->isVisible())
            frame = OwnFrame(other);
    return frame;
}

QRect FramePlace(const QWidget* window) {
    return window->geometry().marginsAdded(FrameOf(window));
}
} // namespace

HelpViewer::HelpViewer(const QString& contentsCaption, const QString& indexCaption, Actions actions)
    : QWidget(nullptr, Qt::Window), browser_(new QTextBrowser(this)), wanted_(480, 400) {
    setObjectName(QStringLiteral("helpViewer"));
    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    auto* contents = new QPushButton(Caption(contentsCaption), this);
    auto* index = new QPushButton(Caption(indexCaption), this);
    contents->setObjectName(QStringLiteral("contents"));
    index->setObjectName(QStringLiteral("index"));
    buttons->addWidget(contents);
    buttons->addWidget(index);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    layout->addWidget(browser_, 1);
    browser_->setOpenLinks(false);
    QObject::connect(contents, &QPushButton::clicked, this, [show = actions.showContents] { show(); });
    QObject::connect(index, &QPushButton::clicked, this, [show = actions.showIndex] { show(); });
    QObject::connect(browser_, &QTextBrowser::anchorClicked, this,
                     [open = actions.openPanel](const QUrl& url) {
                         if (url.scheme() == QStringLiteral("panel"))
                             open(url.path().toULong());
                     });
    QObject::connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
                     [this] { hide(); });
    resize(wanted_);
}

void HelpViewer::ShowPage(const QString& html) {
    browser_->setHtml(html);
}

void HelpViewer::ShowBeside(QWidget* served) {
    QWidget* modal = QApplication::activeModalWidget();
    QWidget* around = modal && modal != this ? modal : served ? served->window() : nullptr;
    // Help comes in front with the keyboard; when it closes, the keyboard goes back.
    if (!isVisible() || !isActiveWindow())
        keyboard_.emplace(around);
    if (around && around->isVisible() && (!isVisible() || FramePlace(this).intersects(FramePlace(around))))
        MoveBeside(around);
    FollowModal();
    show();
    raise();
    activateWindow();
}

void HelpViewer::MoveBeside(const QWidget* window) {
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The inner place is set, so that the frame goes where the estimate put it, shown before or not.
    const QMargins frame = FrameOf(this);
    const QRect place = PlaceBeside(FramePlace(window), wanted_.grownBy(frame), screen->availableGeometry());
    placing_ = true;
    setGeometry(place.marginsRemoved(frame));
    placing_ = false;
}

bool HelpViewer::event(QEvent* event) {
    // A modal window that opens while help is shown: help goes with it. Changing the window tie
    // while Qt hands out the blocking notices would disturb that walk, so it comes afterwards.
    if (event->type() == QEvent::WindowBlocked)
        QMetaObject::invokeMethod(
            this, [this] { FollowModal(); }, Qt::QueuedConnection);
    return QWidget::event(event);
}

void HelpViewer::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (event->spontaneous() || !keyboard_)
        return;
    keyboard_->Give(this);
    keyboard_.reset();
}

void HelpViewer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The user's own size is the one help keeps; a smaller one made to fit beside a window is not.
    if (event->spontaneous() && !placing_)
        wanted_ = event->size();
}

void HelpViewer::FollowModal() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == this)
        return;
    // The window handle exists from here on, so the tie is in place before the viewer is shown.
    if (!windowHandle())
        winId();
    QWindow* parent = modal ? modal->windowHandle() : nullptr;
    if (windowHandle() && windowHandle()->transientParent() != parent)
        windowHandle()->setTransientParent(parent);
}
