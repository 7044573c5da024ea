#pragma once
// Layer-private: the widget of a set canvas. Its children stand one after the other, in one
// column (vertical decks) or one row, packed at the start without gaps (tight) or 4 apart (even);
// each has the length it asks for along the deck and the whole breadth across it.
//
// Made for thousands of children (the progress area holds a row per job):
// - Nothing is laid out while children come, go or change, only once when the loop comes round
//   (a posted layout request), and a child whose place is unchanged is left alone.
// - The children are kept in pages of a few dozen, each a deck of its own, so that a child that
//   comes, goes or changes moves and repaints its page's children and the pages after it, never
//   all the others (the toolkit looks at all of a widget's siblings for each one it repaints).
// - The deck's size hint (the sum of its children's) is exact at every moment, for the view port
//   that shows it: the item of each child keeps the child's size hints until the child says they
//   changed, and a page tells its deck at once.

#include "layeronly.h"

#include <QLayout>
#include <QWidget>
#include <vector>

class DeckLayout : public QLayout {
public:
    explicit DeckLayout(QWidget* deck);
    ~DeckLayout() override;

    void setVertical(bool vertical);
    bool isVertical() const { return vertical; }

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    // Along the deck the children's full lengths, so that a view port scrolls to all of them.
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override;
    void setGeometry(const QRect& rect) override;
    void invalidate() override;

    // Puts every shown child at its place (only children whose place changed are moved).
    void place();
    // Removes the item of a child that has gone (one being destroyed included).
    void removeItemOf(const QObject* child);
    // How many children take room (are shown).
    int shownCount() const;
    // A layout of the deck is asked for, to come when the loop comes round (one at a time).
    void requestPlacing();
    void placingDone() { placingRequested = false; }

private:
    void computeHints() const;

    std::vector<QLayoutItem*> items;
    bool vertical = false;
    bool placingRequested = false;
    mutable bool hintsValid = false;
    mutable int shown = 0;
    mutable QSize hint, minimum;
};

class DeckWidget : public QWidget {
public:
    // owner: the deck this one is a page of; null for a set canvas's own deck.
    explicit DeckWidget(DeckWidget* owner = nullptr);
    DeckLayout* deck() const { return static_cast<DeckLayout*>(layout()); }
    bool isPage() const { return page; }

    // Takes child, a widget of the set canvas, into the deck at its end.
    void addChild(QWidget* child);
    void setVertical(bool vertical);
    void setGap(int gap);

    static constexpr int childrenPerPage = 64;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void childEvent(QChildEvent* event) override;

private:
    // Deletes the pages left without children.
    void dropEmptyPages();

    bool page;
};
