#include "deckwidget.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QResizeEvent>
#include <algorithm>

namespace {
// The deck's own request to place its children: an event type of its own, which the toolkit
// posts without first looking through every event waiting in the queue (as it does for a
// layout request, to merge it with one already there).
const QEvent::Type placeRequest = static_cast<QEvent::Type>(QEvent::registerEventType());

// A child takes room when it is shown, and a page only while it holds a shown child.
bool TakesRoom(QLayoutItem* item) {
    if (item->isEmpty())
        return false;
    auto* page = dynamic_cast<DeckWidget*>(item->widget());
    return !page || !page->isPage() || page->deck()->shownCount() > 0;
}
} // namespace

DeckLayout::DeckLayout(QWidget* deck) : QLayout(deck) {
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
    // The toolkit never lays a disabled layout out: not while a child is shown (it would lay out
    // every ancestor's layout at once, each time), nor at each of its layout requests. The deck
    // places its children itself, once per pass of the loop (DeckWidget). Its items still keep
    // their children's size hints, and it still hears at once when a child's hints change.
    setEnabled(false);
}

DeckLayout::~DeckLayout() {
    for (QLayoutItem* item : items)
        delete item;
}

void DeckLayout::setVertical(bool isVertical) {
    vertical = isVertical;
    invalidate();
}

void DeckLayout::addItem(QLayoutItem* item) {
    items.push_back(item);
    invalidate();
}

QLayoutItem* DeckLayout::itemAt(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < items.size()
               ? items[static_cast<std::size_t>(index)]
               : nullptr;
}

QLayoutItem* DeckLayout::takeAt(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= items.size())
        return nullptr;
    QLayoutItem* item = items[static_cast<std::size_t>(index)];
    items.erase(items.begin() + index);
    invalidate();
    return item;
}

int DeckLayout::count() const {
    return static_cast<int>(items.size());
}

void DeckLayout::computeHints() const {
    if (hintsValid)
        return;
    int along = 0, across = 0, minimumAcross = 0;
    shown = 0;
    for (QLayoutItem* item : items) {
        if (!TakesRoom(item))
            continue;
        const QSize size = item->sizeHint();
        const QSize least = item->minimumSize();
        along += vertical ? size.height() : size.width();
        across = std::max(across, vertical ? size.width() : size.height());
        minimumAcross = std::max(minimumAcross, vertical ? least.width() : least.height());
        ++shown;
    }
    along += std::max(0, shown - 1) * std::max(0, spacing());
    hint = vertical ? QSize(across, along) : QSize(along, across);
    minimum = vertical ? QSize(minimumAcross, along) : QSize(along, minimumAcross);
    hintsValid = true;
}

QSize DeckLayout::sizeHint() const {
    computeHints();
    return hint;
}

QSize DeckLayout::minimumSize() const {
    computeHints();
    return minimum;
}

int DeckLayout::shownCount() const {
    computeHints();
    return shown;
}

Qt::Orientations DeckLayout::expandingDirections() const {
    return vertical ? Qt::Vertical : Qt::Horizontal;
}

void DeckLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    place();
}

void DeckLayout::invalidate() {
    hintsValid = false;
    QLayout::invalidate();
    requestPlacing();
    // A page's deck hears at once that the page's size hints changed.
    auto* deck = static_cast<DeckWidget*>(parentWidget());
    if (deck && deck->isPage())
        deck->updateGeometry();
}

void DeckLayout::requestPlacing() {
    QWidget* deck = parentWidget();
    if (placingRequested || !deck)
        return;
    placingRequested = true;
    QCoreApplication::postEvent(deck, new QEvent(placeRequest));
}

void DeckLayout::removeItemOf(const QObject* child) {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (static_cast<const QObject*>(items[i]->widget()) == child) {
            delete takeAt(static_cast<int>(i));
            return;
        }
}

void DeckLayout::place() {
    QWidget* deck = parentWidget();
    if (!deck)
        return;
    const QRect area = deck->rect().marginsRemoved(contentsMargins());
    const int gap = std::max(0, spacing());
    int at = vertical ? area.top() : area.left();
    for (QLayoutItem* item : items) {
        if (!TakesRoom(item))
            continue;
        const QSize size = item->sizeHint();
        const QRect place = vertical ? QRect(area.left(), at, area.width(), size.height())
                                     : QRect(at, area.top(), size.width(), area.height());
        if (item->geometry() != place)
            item->setGeometry(place);
        at += (vertical ? size.height() : size.width()) + gap;
    }
}

DeckWidget::DeckWidget(DeckWidget* owner) : QWidget(owner), page(owner != nullptr) {
    auto* layout = new DeckLayout(this);
    if (owner) {
        layout->setVertical(owner->deck()->isVertical());
        layout->setSpacing(owner->deck()->spacing());
    }
}

void DeckWidget::addChild(QWidget* child) {
    DeckLayout* pages = deck();
    auto* last =
        pages->count() ? static_cast<DeckWidget*>(pages->itemAt(pages->count() - 1)->widget()) : nullptr;
    if (!last || last->deck()->count() >= childrenPerPage) {
        last = new DeckWidget(this);
        pages->addWidget(last);
        last->show();
    }
    // The child moves from this deck into the page.
    last->deck()->addWidget(child);
}

void DeckWidget::setVertical(bool vertical) {
    deck()->setVertical(vertical);
    for (int i = 0; QLayoutItem* item = deck()->itemAt(i); ++i)
        static_cast<DeckWidget*>(item->widget())->deck()->setVertical(vertical);
}

void DeckWidget::setGap(int gap) {
    deck()->setSpacing(gap);
    deck()->invalidate();
    for (int i = 0; QLayoutItem* item = deck()->itemAt(i); ++i) {
        DeckLayout* pageDeck = static_cast<DeckWidget*>(item->widget())->deck();
        pageDeck->setSpacing(gap);
        pageDeck->invalidate();
    }
}

bool DeckWidget::event(QEvent* event) {
    if ((event->type() == placeRequest || event->type() == QEvent::LayoutRequest) && deck()) {
        deck()->placingDone();
        if (!page)
            dropEmptyPages();
        deck()->place();
        // The view port that shows the deck learns its new size, as a layout's activation would
        // tell it (a page has told its deck already).
        if (!page)
            updateGeometry();
    }
    return QWidget::event(event);
}

void DeckWidget::dropEmptyPages() {
    std::vector<QWidget*> empty;
    for (int i = 0; QLayoutItem* item = deck()->itemAt(i); ++i)
        if (static_cast<DeckWidget*>(item->widget())->deck()->count() == 0)
            empty.push_back(item->widget());
    for (QWidget* page : empty)
        delete page;
}

void DeckWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A new breadth changes every child's place at once; a new length changes none.
    DeckLayout* layout = deck();
    if (layout && (layout->isVertical() ? event->size().width() != event->oldSize().width()
                                        : event->size().height() != event->oldSize().height()))
        layout->place();
}

void DeckWidget::childEvent(QChildEvent* event) {
    // The disabled layout does not hear of a child that goes: its item goes here. A child being
    // destroyed is no widget any more by now, so it is found by its address alone.
    if (event->type() == QEvent::ChildRemoved && deck())
        deck()->removeItemOf(event->child());
    QWidget::childEvent(event);
}
