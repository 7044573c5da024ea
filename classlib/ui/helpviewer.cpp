#include "helpviewer.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

namespace {
constexpr int gap = 8;

QString Caption(QString text) {
    return text.replace(QLatin1Char('&'), QLatin1String("&&")).replace(QLatin1Char('~'), QLatin1Char('&'));
}
} // namespace

QPoint PlaceBeside(const QRect& around, const QSize& size, const QRect& screen) {
    int x;
    if (around.right() + gap + size.width() <= screen.right())
        x = around.right() + gap;
    else if (around.left() - gap - size.width() >= screen.left())
        x = around.left() - gap - size.width();
    else
        x = std::max(screen.left(), screen.right() - size.width());
    int y = std::clamp(around.top(), screen.top(), std::max(screen.top(), screen.bottom() - size.height()));
    return QPoint(x, y);
}

HelpViewer::HelpViewer(const QString& contentsCaption, const QString& indexCaption, Actions actions)
    : QWidget(nullptr, Qt::Window), browser_(new QTextBrowser(this)) {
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
    QObject::connect(browser_, &QTextBrowser::anchorClicked, this, [open = actions.openPanel](const QUrl& url) {
        if (url.scheme() == QStringLiteral("panel"))
            open(url.path().toULong());
    });
    resize(480, 400);
}

void HelpViewer::ShowPage(const QString& html) {
    browser_->setHtml(html);
}

void HelpViewer::ShowBeside(QWidget* served) {
    served = served ? served->window() : nullptr;
    if (served && served->isVisible() && (!isVisible() || frameGeometry().intersects(served->frameGeometry()))) {
        QScreen* screen = served->screen() ? served->screen() : QGuiApplication::primaryScreen();
        if (screen)
            move(PlaceBeside(served->frameGeometry(), frameGeometry().size(), screen->availableGeometry()));
    }
    show();
    raise();
    FollowModal();
}

bool HelpViewer::event(QEvent* event) {
    // A modal window that opens while help is shown: help goes with it. Changing the window tie
    // while Qt hands out the blocking notices would disturb that walk, so it comes afterwards.
    if (event->type() == QEvent::WindowBlocked)
        QMetaObject::invokeMethod(this, [this] { FollowModal(); }, Qt::QueuedConnection);
    return QWidget::event(event);
}

void HelpViewer::FollowModal() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal == this || !windowHandle() || !modal->windowHandle())
        return;
    if (windowHandle()->transientParent() != modal->windowHandle())
        windowHandle()->setTransientParent(modal->windowHandle());
}
