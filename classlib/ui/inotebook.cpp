/*
 * Builds the notebook from a NotebookWidget that stacks a Qt tab widget over a status label, with
 * a tab bar that keeps every tab at least a set size. Each public method does its work on the UI
 * thread through UiThread::run or UiThread::call and reaches the widget through BookOf. The
 * settings vector is filled only by addLastPage, in the same order as the tabs, and the
 * currentChanged signal refreshes the status line from it. Children are hidden when they arrive
 * and only show as tab-widget pages.
 */
#include "inotebook.h"

#include "qtconvert.h"
#include "uithread.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <vector>

namespace {
class MajorTabBar : public QTabBar {
public:
    QSize majorSize;

protected:
    // Qt's own hint grown to majorSize in each dimension; with the default empty QSize of -1 by -1
    // the hint stays as it is.
    QSize tabSizeHint(int index) const override { return QTabBar::tabSizeHint(index).expandedTo(majorSize); }
};

class PageTabs : public QTabWidget {
public:
    explicit PageTabs(QWidget* parent) : QTabWidget(parent), bar(new MajorTabBar) {
        setTabBar(bar);
        // The tab widget's internal stack of pages; it may be null, and minimumSizeHint allows for
        // that.
        pages = findChild<QStackedWidget*>();
    }
    MajorTabBar* bar;
    QStackedWidget* pages;
    QSize pageMinimum;

    // The tab widget lays out its pages itself; room for pageMinimum comes on top of its own.
    QSize minimumSizeHint() const override {
        QSize own = QTabWidget::minimumSizeHint();
        // Only what pageMinimum asks beyond the pages' own hint is added. For example, pageMinimum
        // 300x200 against a pages hint of 250x220 gives 50x-20, clamped below to 50x0. An unset
        // pageMinimum of -1 by -1 always clamps to nothing.
        QSize need = pages ? pageMinimum - pages->minimumSizeHint() : QSize();
        return own + need.expandedTo(QSize(0, 0));
    }
    QSize sizeHint() const override { return QTabWidget::sizeHint().expandedTo(minimumSizeHint()); }
};

class NotebookWidget : public QWidget {
public:
    NotebookWidget() : tabs(new PageTabs(this)), status(new QLabel(this)) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        // Stretch 1 gives all spare height to the tabs; the status label keeps its own height.
        layout->addWidget(tabs, 1);
        layout->addWidget(status);
        // The notebook's focus is on its tabs, where it shows.
        setFocusProxy(tabs);
        QObject::connect(tabs, &QTabWidget::currentChanged, this, [this](int index) { ShowStatus(index); });
    }

    // Clears the label when the index is out of range (such as -1 with no pages) or the page was
    // added without statusTextOn.
    void ShowStatus(int index) {
        bool shown = index >= 0 && index < static_cast<int>(settings.size()) &&
                     (settings[index].attributes() & INotebook::PageSettings::statusTextOn);
        status->setText(shown ? toQt(settings[index].statusText()) : QString());
    }

    PageTabs* tabs;
    QLabel* status;
    // Parallel to the tabs.
    std::vector<INotebook::PageSettings> settings;
};

NotebookWidget* BookOf(const IWindow* window) {
    return static_cast<NotebookWidget*>(window->qtWidget());
}
} // namespace

INotebook::INotebook(unsigned long id, IWindow* parent, IWindow* owner, const IRectangle& rect,
                     unsigned long style) {
    UiThread::run([&] {
        auto* book = new NotebookWidget;
        initialize(book, id, parent, owner);
        // A rectangle with neither width nor height above zero leaves the widget's geometry as it
        // is.
        if (rect.width() > 0 || rect.height() > 0)
            moveSizeTo(rect);
        book->setVisible(style & visible);
    });
}

void INotebook::childAdded(IWindow* child) {
    // Not a page until it is added; windows that never are (such as a frame kept only for its
    // size) are not shown.
    if (QWidget* widget = child->qtWidget())
        widget->hide();
}

INotebook& INotebook::addLastPage(const PageSettings& settings, IWindow* page) {
    UiThread::run([&] {
        NotebookWidget* book = BookOf(this);
        QWidget* widget = page ? page->qtWidget() : nullptr;
        // A null page, or a window without a widget, adds neither a tab nor settings.
        if (!book || !widget)
            return;
        // The settings go in before the tab: adding the first tab emits currentChanged, and
        // ShowStatus then reads the settings at that index.
        book->settings.push_back(settings);
        // The tab widget shows the page when it comes on top; a page shown behind another would
        // keep its mnemonics live while unseen.
        book->tabs->addTab(widget, toQt(settings.tabText()));
        // Adding a later page leaves the current index alone and emits nothing, so the status line
        // is refreshed here.
        book->ShowStatus(book->tabs->currentIndex());
    });
    return *this;
}

unsigned long INotebook::totalPages() const {
    return UiThread::call([&] { return static_cast<unsigned long>(BookOf(this)->tabs->count()); });
}

IWindow* INotebook::topPage() const {
    // The current page widget is mapped back to its window through windowOf.
    return UiThread::call([&] { return windowOf(BookOf(this)->tabs->currentWidget()); });
}

INotebook& INotebook::turnToPage(IWindow* page) {
    UiThread::run([&] {
        // A window that is not one of the tabs has index -1 and is ignored.
        if (QWidget* widget = page ? page->qtWidget() : nullptr)
            if (int index = BookOf(this)->tabs->indexOf(widget); index >= 0)
                BookOf(this)->tabs->setCurrentIndex(index);
    });
    return *this;
}

IString INotebook::tabText(const IWindow* page) const {
    return UiThread::call([&] {
        // A null page, or one that is not a tab, gives an empty string.
        int index = page ? BookOf(this)->tabs->indexOf(page->qtWidget()) : -1;
        return index >= 0 ? fromQt(BookOf(this)->tabs->tabText(index)) : IString();
    });
}

IString INotebook::statusText() const {
    return UiThread::call([&] { return fromQt(BookOf(this)->status->text()); });
}

INotebook& INotebook::setMajorTabSize(const ISize& size) {
    UiThread::run([&] {
        MajorTabBar* bar = BookOf(this)->tabs->bar;
        bar->majorSize = QSize(static_cast<int>(size.width()), static_cast<int>(size.height()));
        // A style change makes the bar measure its tabs again.
        QEvent change(QEvent::StyleChange);
        // sendEvent delivers the event at once, so the bar has measured its tabs again before the
        // call returns.
        QCoreApplication::sendEvent(bar, &change);
    });
    return *this;
}

ISize INotebook::majorTabSize() const {
    return UiThread::call([&] {
        QSize size = BookOf(this)->tabs->bar->majorSize;
        return ISize(size.width(), size.height());
    });
}

IWindow& INotebook::setMinimumSize(const ISize& size) {
    UiThread::run([&] {
        PageTabs* tabs = BookOf(this)->tabs;
        tabs->pageMinimum = QSize(static_cast<int>(size.width()), static_cast<int>(size.height()));
        // updateGeometry makes the layout ask minimumSizeHint again, which now includes
        // pageMinimum.
        tabs->updateGeometry();
        if (IWindow* canvas = parent())
            canvas->setLayoutDistorted(childMinimumSizeChanged, 0);
    });
    return *this;
}

ISize INotebook::minimumPageSize() const {
    return UiThread::call([&] {
        QSize size = BookOf(this)->tabs->pageMinimum;
        return ISize(size.width(), size.height());
    });
}
