/*
 * Lays child windows out in a QGridLayout, taking one-based cell numbers and converting them to
 * Qt's zero-based indexes. Cells records which columns and rows were sized by hand. addToCell then
 * gives every other column and row up to the new cell defaultCellSize as its minimum. After each
 * addition, the tab order is rebuilt from the grid positions. All grid access runs on the
 * user-interface thread.
 */
#include "imulticellcanvas.h"

#include "uithread.h"

#include <QGridLayout>
#include <QWidget>
#include <algorithm>
#include <set>
#include <tuple>
#include <vector>

// Columns and rows given a size through setColumnWidth or setRowHeight; giveDefaultSizes leaves
// them as they are.
struct IMultiCellCanvas::Cells {
    std::set<unsigned long> columnsSet;
    std::set<unsigned long> rowsSet;
};

namespace {
// Assumes the layout is the QGridLayout set in the constructor.
QGridLayout* GridOf(const IWindow* window) {
    return window->qtWidget() ? static_cast<QGridLayout*>(window->qtWidget()->layout()) : nullptr;
}
// Column or row 1 becomes index 0; callers turn away 0 before calling this.
int Index(unsigned long oneBased) {
    return static_cast<int>(oneBased) - 1;
}

// The widgets in and under widget that Tab stops at, in the order Tab reaches them now. A
// widget that hands its focus to another (a focus proxy) is no stop of its own.
bool IsTabStop(const QWidget* widget) {
    // TabFocus is tested as a flag, so StrongFocus and WheelFocus also count.
    return (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy();
}

std::vector<QWidget*> TabStopsIn(QWidget* widget) {
    std::vector<QWidget*> stops;
    // The focus chain runs through every widget of the window: it is walked only where there is
    // a stop to find, so that cells without one (a progress row's labels and bar, added by the
    // thousand) cost nothing however many widgets the window holds.
    const QList<QWidget*> inside = widget->findChildren<QWidget*>();
    // findChildren searches recursively, so a stop anywhere below widget counts.
    if (!IsTabStop(widget) && std::none_of(inside.begin(), inside.end(), IsTabStop))
        return stops;
    QWidget* next = widget;
    // Walks the focus chain once around, from widget back to itself, keeping the stops inside
    // widget. The null test ends the walk on a chain that breaks off.
    do {
        if ((next == widget || widget->isAncestorOf(next)) && IsTabStop(next))
            stops.push_back(next);
        next = next->nextInFocusChain();
    } while (next && next != widget);
    return stops;
}

// Tab goes through the cells as the eye reads them: row by row, each row from left to right,
// whatever order the windows were made in.
void OrderTabStops(QGridLayout& grid) {
    // Collects each widget item with its top-left cell; items without a widget are skipped.
    std::vector<std::tuple<int, int, QWidget*>> cells;
    for (int i = 0; i < grid.count(); ++i) {
        int row = 0, column = 0, rows = 0, columns = 0;
        grid.getItemPosition(i, &row, &column, &rows, &columns);
        if (QWidget* widget = grid.itemAt(i)->widget())
            cells.emplace_back(row, column, widget);
    }
    // Sorts by row, then by column; cells that start at the same place keep their insertion order.
    std::stable_sort(cells.begin(), cells.end(), [](const auto& a, const auto& b) {
        return std::tie(std::get<0>(a), std::get<1>(a)) < std::tie(std::get<0>(b), std::get<1>(b));
    });
    // Chains each stop after the one before it, across cells. For example, a button at row 1,
    // column 2 and two fields at row 1, column 1 get the order field, field, button.
    QWidget* previous = nullptr;
    for (const auto& cell : cells)
        for (QWidget* stop : TabStopsIn(std::get<2>(cell))) {
            if (previous)
                QWidget::setTabOrder(previous, stop);
            previous = stop;
        }
}
} // namespace

IMultiCellCanvas::IMultiCellCanvas(unsigned long id, IWindow* parent, IWindow* owner, const IRectangle& rect,
                                   unsigned long style)
    : c_(std::make_unique<Cells>()) {
    UiThread::run([&] {
        auto* canvas = new QWidget(parent ? parent->qtWidget() : nullptr);
        auto* grid = new QGridLayout(canvas);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setSpacing(0);
        initialize(canvas, id, parent, owner);
        // A rectangle of zero size leaves the canvas where it is.
        if (rect.width() > 0 || rect.height() > 0)
            moveSizeTo(rect);
        // Visible only when the style has the visible bit.
        canvas->setVisible(style & visible);
    });
}

IMultiCellCanvas::~IMultiCellCanvas() = default;

// Ignores the request when a position or span is 0, the window has no widget, or the canvas has no
// grid. For example, column 2, row 3, spanning 2 columns and 1 row puts the widget at grid index
// (2, 1) and then calls giveDefaultSizes(3, 3).
IMultiCellCanvas& IMultiCellCanvas::addToCell(IWindow* window, unsigned long column, unsigned long row,
                                              unsigned long columnsSpanned, unsigned long rowsSpanned) {
    UiThread::run([&] {
        QGridLayout* grid = GridOf(this);
        QWidget* widget = window ? window->qtWidget() : nullptr;
        if (!grid || !widget || column == 0 || row == 0 || columnsSpanned == 0 || rowsSpanned == 0)
            return;
        grid->addWidget(widget, Index(row), Index(column), static_cast<int>(rowsSpanned),
                        static_cast<int>(columnsSpanned));
        giveDefaultSizes(column + columnsSpanned - 1, row + rowsSpanned - 1);
        OrderTabStops(*grid);
    });
    return *this;
}

// Applies the default to every column and row from 1 up to the given ones, so an untouched column
// left of a new cell also gets a minimum. It is called only from addToCell after the grid was
// checked, so it makes no null test of its own.
void IMultiCellCanvas::giveDefaultSizes(unsigned long columns, unsigned long rows) {
    QGridLayout* grid = GridOf(this);
    for (unsigned long c = 1; c <= columns; ++c)
        if (!c_->columnsSet.contains(c))
            grid->setColumnMinimumWidth(Index(c), defaultCellSize);
    for (unsigned long r = 1; r <= rows; ++r)
        if (!c_->rowsSet.contains(r))
            grid->setRowMinimumHeight(Index(r), defaultCellSize);
}

// Marks the column as sized by hand, so later additions keep its width. A negative width becomes
// 0, and expandable sets stretch 1, otherwise 0. Column 0 is ignored.
IMultiCellCanvas& IMultiCellCanvas::setColumnWidth(unsigned long column, long width, bool expandable) {
    UiThread::run([&] {
        if (QGridLayout* grid = GridOf(this); grid && column > 0) {
            c_->columnsSet.insert(column);
            grid->setColumnMinimumWidth(Index(column), static_cast<int>(std::max(0L, width)));
            grid->setColumnStretch(Index(column), expandable ? 1 : 0);
        }
    });
    return *this;
}

// The same rules as setColumnWidth, for rows.
IMultiCellCanvas& IMultiCellCanvas::setRowHeight(unsigned long row, long height, bool expandable) {
    UiThread::run([&] {
        if (QGridLayout* grid = GridOf(this); grid && row > 0) {
            c_->rowsSet.insert(row);
            grid->setRowMinimumHeight(Index(row), static_cast<int>(std::max(0L, height)));
            grid->setRowStretch(Index(row), expandable ? 1 : 0);
        }
    });
    return *this;
}

// Reads the minimum width: the default size, a width set by hand, or 0 for a column never touched
// or for column 0.
long IMultiCellCanvas::columnWidth(unsigned long column) const {
    return UiThread::call([&] {
        QGridLayout* grid = GridOf(this);
        return grid && column > 0 ? static_cast<long>(grid->columnMinimumWidth(Index(column))) : 0L;
    });
}

long IMultiCellCanvas::rowHeight(unsigned long row) const {
    return UiThread::call([&] {
        QGridLayout* grid = GridOf(this);
        return grid && row > 0 ? static_cast<long>(grid->rowMinimumHeight(Index(row))) : 0L;
    });
}

// Any stretch above 0 counts as expandable; here only setColumnWidth sets a stretch.
bool IMultiCellCanvas::isColumnExpandable(unsigned long column) const {
    return UiThread::call([&] {
        QGridLayout* grid = GridOf(this);
        return grid && column > 0 && grid->columnStretch(Index(column)) > 0;
    });
}

bool IMultiCellCanvas::isRowExpandable(unsigned long row) const {
    return UiThread::call([&] {
        QGridLayout* grid = GridOf(this);
        return grid && row > 0 && grid->rowStretch(Index(row)) > 0;
    });
}
