/*
 * Shows records (ICnrObj) as the lines of a branchless tree widget, one line each. Each line
 * stores its record's address in a data role, and the shared Records map finds the line for a
 * record, so either side can reach the other. Every public method does its work on the
 * user-interface thread through UiThread. CnrWidget turns activation, pop-up menu requests and
 * drags into WM_CONTROL notices or DragSession calls. Points given to and taken from the container
 * count y upward from the bottom of the viewport.
 */
#include "icnrctl.h"

#include "cnrnavigation.h"
#include "dragsession.h"
#include "icnrobj.h"
#include "qtconvert.h"
#include "uithread.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QIcon>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QTreeWidget>
#include <unordered_map>
#include <unordered_set>

using namespace IEventIds;

namespace {
// Marks drags made by this program; drag-overs and drops without this format are refused.
const QString dragFormat = DragSession::mimeFormat();
// Role in column 0 that holds the record's address as an integer.
constexpr int recordRole = Qt::UserRole + 1;

// A missing value reads back as 0, so an item with no record, and a null item, both give null.
ICnrObj* RecordOf(const QTreeWidgetItem* item) {
    return item ? reinterpret_cast<ICnrObj*>(item->data(0, recordRole).value<quintptr>()) : nullptr;
}
} // namespace

// Per-container state. Column indexes in the view follow the adding order. A record in items is
// one the container will delete when it removes the record's line.
struct IContainerControl::Records {
    std::vector<IContainerColumn*> columns;
    // At most one line per record: addObject refuses a record that is already present.
    std::unordered_map<const ICnrObj*, QTreeWidgetItem*> items;
    IString title;
    IDMItemProvider* provider = nullptr;
    // When true, the destructor deletes every record still shown.
    bool deleteOnClose = true;
    bool titlesHidden = false;
    bool detailsView = false;
};

// The container's widget: a tree without branches in which each record is one line.
class CnrWidget : public QTreeWidget {
public:
    // Activating a line, with Enter or a double-click, sends enterNotice with its record and point
    // (0, 0) before flipping.
    explicit CnrWidget(IContainerControl* container) : container_(container) {
        setRootIsDecorated(false);
        setUniformRowHeights(true);
        setItemsExpandable(false);
        setAllColumnsShowFocus(true);
        setContextMenuPolicy(Qt::DefaultContextMenu);
        setPalette(WithInactiveSelection(QApplication::palette(this)));
        connect(this, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
            Notify(IContainerControl::enterNotice, RecordOf(item), QPoint());
        });
        // While a drag is held at an edge, each 60 ms tick moves the scroll bar by edgeDirection.
        // The timer stops by itself once the bar cannot move any further.
        edgeScroll.setInterval(60);
        connect(&edgeScroll, &QTimer::timeout, this, [this] {
            QScrollBar* bar = verticalScrollBar();
            int before = bar->value();
            bar->setValue(before + edgeDirection);
            if (bar->value() == before)
                edgeScroll.stop();
        });
    }

    // The record given source emphasis, drawn with a dotted frame; null when there is none.
    const ICnrObj* emphasized = nullptr;
    // The record a drag over the container would be dropped on, highlighted while it is.
    const ICnrObj* dropTarget = nullptr;
    // While a drag is held at the top (-1) or bottom (1) edge, the timer scrolls that way.
    QTimer edgeScroll;
    int edgeDirection = 0;
    // The column whose texts typing searches (the first text column), -1 before there is one.
    int textColumn = -1;

    // The point's y is flipped so that it counts from the viewport's bottom: with a viewport 200
    // high, y 10 becomes 189. The notice is attached to the event as layer detail and dispatched
    // through the container itself.
    void Notify(unsigned short code, ICnrObj* object, QPoint where) {
        IContainerControl::Notice notice{object, IPoint(where.x(), viewport()->height() - 1 - where.y())};
        IEvent event(container_, WM_CONTROL, IEventData(static_cast<unsigned short>(container_->id()), code),
                     IEventData(static_cast<void*>(container_)));
        event.setLayerDetail(&notice);
        container_->dispatchEvent(event);
    }

    // A pop-up menu asked for with the keyboard: for the line with the cursor.
    void RequestMenuByKeyboard() {
        // With no cursor line, the notice has no record and carries the point (0, 0) before
        // flipping.
        QTreeWidgetItem* item = currentItem();
        Notify(IContainerControl::contextMenuNotice, RecordOf(item),
               item ? visualItemRect(item).center() : QPoint());
    }

    // Until a text column exists, the tree's own search is used. After that, finder picks the next
    // matching row in textColumn, starting from the cursor's row (-1 without one). A match becomes
    // the cursor and the only selection. No match leaves everything as it was.
    void keyboardSearch(const QString& typed) override {
        if (textColumn < 0) {
            QTreeWidget::keyboardSearch(typed);
            return;
        }
        QTreeWidgetItem* current = currentItem();
        int row = finder.Next(*this, textColumn, current ? indexOfTopLevelItem(current) : -1, typed);
        if (row >= 0)
            setCurrentItem(topLevelItem(row), 0,
                           QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

protected:
    // Shift+F10 asks for the pop-up menu as the menu key does (desktop convention).
    void keyPressEvent(QKeyEvent* event) override {
        // The keypad modifier is masked out. Any other added modifier, such as Ctrl+Shift+F10,
        // goes on to the tree.
        if (event->key() == Qt::Key_F10 && (event->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier) {
            event->accept();
            RequestMenuByKeyboard();
            return;
        }
        QTreeWidget::keyPressEvent(event);
    }

    // The second button asks for the pop-up menu and nothing else: the selection stays as it was.
    void mousePressEvent(QMouseEvent* event) override {
        // Accepting the press keeps the tree from moving the cursor or the selection. The menu
        // itself is asked for in contextMenuEvent.
        if (event->button() == Qt::RightButton) {
            setFocus(Qt::MouseFocusReason);
            event->accept();
            return;
        }
        QTreeWidget::mousePressEvent(event);
    }
    // Swallowed like the press, so a right click never reaches the tree's click handling.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::RightButton) {
            event->accept();
            return;
        }
        QTreeWidget::mouseReleaseEvent(event);
    }

    // Draws the row as usual, then a frame over it. The drop target gets a 2-pixel rectangle in
    // the highlight colour, and the emphasized record gets a dotted rounded one. A record that is
    // both shows only the drop-target frame.
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override {
        QTreeWidget::drawRow(painter, option, index);
        const ICnrObj* record = RecordOf(itemFromIndex(index));
        if (!record || (record != emphasized && record != dropTarget))
            return;
        painter->save();
        painter->setBrush(Qt::NoBrush);
        if (record == dropTarget) {
            painter->setPen(QPen(option.palette.color(QPalette::Highlight), 2));
            painter->drawRect(QRectF(option.rect).adjusted(1, 1, -1, -1));
        } else {
            painter->setPen(QPen(option.palette.color(QPalette::Text), 1, Qt::DotLine));
            painter->drawRoundedRect(QRectF(option.rect).adjusted(0.5, 0.5, -1.5, -1.5), 3, 3);
        }
        painter->restore();
    }

    void contextMenuEvent(QContextMenuEvent* event) override {
        // A mouse request comes through the viewport, in its coordinates; a key asks for the
        // record with the cursor.
        if (event->reason() != QContextMenuEvent::Mouse) {
            RequestMenuByKeyboard();
            return;
        }
        // The position is in viewport coordinates, as itemAt and Notify expect. Empty space gives
        // a null record.
        Notify(IContainerControl::contextMenuNotice, RecordOf(itemAt(event->pos())), event->pos());
    }

    // Drags the cursor line's record. When DragSession::begin returns null, no drag starts. The
    // mime data only marks the drag as this program's and carries the process id. The operation
    // itself is kept as DragSession's current one while the blocking exec runs, so drag-overs and
    // drops in this process can find it, and it is cleared afterwards.
    void startDrag(Qt::DropActions) override {
        QTreeWidgetItem* pressed = currentItem();
        std::shared_ptr<IDMSourceOperation> drag = DragSession::begin(*container_, RecordOf(pressed));
        if (!drag)
            return;
        auto* data = new QMimeData;
        data->setData(dragFormat, QByteArray::number(QApplication::applicationPid()));
        QDrag* qdrag = new QDrag(this);
        qdrag->setMimeData(data);
        qdrag->setPixmap(DragSession::image(*drag));
        DragSession::setCurrent(drag);
        qdrag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
        DragSession::setCurrent(nullptr);
    }

    // Entering is judged the same way as each move.
    void dragEnterEvent(QDragEnterEvent* event) override { Judge(event); }
    void dragMoveEvent(QDragMoveEvent* event) override {
        Judge(event);
        // Held near the top or bottom edge, the drag scrolls the container a line at a time.
        int y = event->position().toPoint().y();
        // With a margin of 16 and a viewport 200 high, y 0–15 scrolls up and y 184–199 scrolls
        // down. Anything between stops the timer.
        int margin = autoScrollMargin();
        edgeDirection = y < margin ? -1 : y >= viewport()->height() - margin ? 1 : 0;
        if (edgeDirection && !edgeScroll.isActive())
            edgeScroll.start();
        else if (!edgeDirection)
            edgeScroll.stop();
    }
    // Leaving removes the highlight and stops edge scrolling.
    void dragLeaveEvent(QDragLeaveEvent* event) override {
        SetDropTarget(nullptr);
        edgeScroll.stop();
        event->accept();
    }

    // The highlight and timer are cleared first, whatever happens next. Only drags that carry this
    // program's format while a session is current are taken. The action is reported as copy, and
    // the record under the point (null over empty space) goes to DragSession::drop.
    void dropEvent(QDropEvent* event) override {
        SetDropTarget(nullptr);
        edgeScroll.stop();
        std::shared_ptr<IDMSourceOperation> drag = DragSession::current();
        if (!drag || !event->mimeData()->hasFormat(dragFormat)) {
            event->ignore();
            return;
        }
        event->setDropAction(Qt::CopyAction);
        event->accept();
        DragSession::drop(*container_, RecordOf(itemAt(event->position().toPoint())), *drag);
    }

private:
    TypeToFind finder;

    // Accepted only when the drag is this program's and DragSession::enter agrees for the record
    // under the pointer. enter fills in the operation (move becomes MoveAction, anything else
    // copy) and whether to highlight. The highlight is set or cleared on every call, so a refused
    // record loses it.
    void Judge(QDragMoveEvent* event) {
        std::shared_ptr<IDMSourceOperation> drag = DragSession::current();
        unsigned long operation = 0;
        bool emphasis = false;
        ICnrObj* over = RecordOf(itemAt(event->position().toPoint()));
        if (drag && event->mimeData()->hasFormat(dragFormat) &&
            DragSession::enter(*container_, over, *drag, operation, &emphasis)) {
            event->setDropAction(operation == IDMTargetOperation::move ? Qt::MoveAction : Qt::CopyAction);
            event->accept();
        } else {
            event->ignore();
        }
        SetDropTarget(emphasis ? over : nullptr);
    }

    // Repaints only when the target actually changes, since this runs on every drag move.
    void SetDropTarget(const ICnrObj* record) {
        if (dropTarget == record)
            return;
        dropTarget = record;
        viewport()->update();
    }

    // The container that owns this widget; notices and drags are made on its behalf.
    IContainerControl* container_;
};

namespace {
// Null before the constructor has made the widget. Otherwise it is the CnrWidget built there.
CnrWidget* WidgetOf(const IContainerControl* container) {
    return static_cast<CnrWidget*>(container->qtWidget());
}

// Which lines are selected, read from the selection's ranges at once: asking each line whether
// it is selected walks every range for every line.
std::vector<bool> SelectedRows(const QTreeWidget* widget) {
    // One flag per line, indexed by row.
    std::vector<bool> selected(static_cast<std::size_t>(widget->topLevelItemCount()), false);
    // Without columns the model has no cells to select: the lines keep their own mark.
    if (widget->columnCount() == 0) {
        for (std::size_t row = 0; row < selected.size(); ++row)
            selected[row] = widget->topLevelItem(static_cast<int>(row))->isSelected();
        return selected;
    }
    // Ranges may span any columns; only their rows count. For ranges over rows 2–4 and row 7,
    // flags 2, 3, 4 and 7 are set. Rows past the list are skipped.
    for (const QItemSelectionRange& range : widget->selectionModel()->selection())
        for (int row = std::max(range.top(), 0); row <= range.bottom(); ++row)
            if (static_cast<std::size_t>(row) < selected.size())
                selected[static_cast<std::size_t>(row)] = true;
    return selected;
}
} // namespace

// Extended selection takes precedence over multiple, and single is the default. Without tabStop,
// the container takes focus only by click. It starts with no columns; addColumn adds them. A
// rectangle with zero width and height leaves the geometry as initialize made it.
IContainerControl::IContainerControl(unsigned long id, IWindow* parent, IWindow* owner,
                                     const IRectangle& rect, unsigned long style)
    : r_(std::make_unique<Records>()) {
    UiThread::run([&] {
        auto* widget = new CnrWidget(this);
        widget->setSelectionMode(style & extendedSelection   ? QAbstractItemView::ExtendedSelection
                                 : style & multipleSelection ? QAbstractItemView::MultiSelection
                                                             : QAbstractItemView::SingleSelection);
        widget->setFocusPolicy(style & tabStop ? Qt::StrongFocus : Qt::ClickFocus);
        widget->setColumnCount(0);
        initialize(widget, id, parent, owner);
        if (rect.width() > 0 || rect.height() > 0)
            moveSizeTo(rect);
        widget->setVisible(style & visible);
    });
}

// Signals are blocked before the lines are cleared, so removing them fires nothing back into the
// container. Each remaining record is then told it has no container, and is deleted only when
// deleteOnClose is set.
IContainerControl::~IContainerControl() {
    UiThread::run([this] {
        if (CnrWidget* widget = WidgetOf(this)) {
            widget->blockSignals(true);
            widget->clear();
        }
        for (auto& [object, item] : r_->items) {
            auto* record = const_cast<ICnrObj*>(object);
            record->setContainer(nullptr);
            if (r_->deleteOnClose)
                delete record;
        }
        r_->items.clear();
    });
}

IContainerControl& IContainerControl::setTitle(const IString& title) {
    UiThread::run([&] { r_->title = title; });
    return *this;
}

IString IContainerControl::title() const {
    return UiThread::call([&] { return r_->title; });
}

// Null columns, and calls made before the widget exists, are ignored. The first text column added
// becomes the one that typing searches. Every column but the last sizes to its contents, and the
// last stretches. All header labels are reset to empty strings.
IContainerControl& IContainerControl::addColumn(IContainerColumn* column) {
    UiThread::run([&] {
        CnrWidget* widget = WidgetOf(this);
        if (!widget || !column)
            return;
        r_->columns.push_back(column);
        int count = static_cast<int>(r_->columns.size());
        if (widget->textColumn < 0 && column->kind() == IContainerColumn::isText)
            widget->textColumn = count - 1;
        widget->setColumnCount(count);
        QHeaderView* header = widget->header();
        header->setStretchLastSection(true);
        for (int i = 0; i + 1 < count; ++i)
            header->setSectionResizeMode(i, QHeaderView::ResizeToContents);
        // Sized to the lines in view, not to every record each time one comes: the columns
        // before the last hold icons of one size (a pane of thousands of files, filling while
        // jobs write into its directory, would otherwise measure them all at every paint).
        header->setResizeContentsPrecision(0);
        widget->setHeaderLabels(QStringList(count, QString()));
    });
    return *this;
}

IContainerControl& IContainerControl::hideDetailsViewTitles() {
    UiThread::run([&] {
        r_->titlesHidden = true;
        if (CnrWidget* widget = WidgetOf(this))
            widget->setHeaderHidden(true);
    });
    return *this;
}

bool IContainerControl::areDetailsViewTitlesVisible() const {
    return UiThread::call([&] { return !r_->titlesHidden; });
}

IContainerControl& IContainerControl::showDetailsView() {
    UiThread::run([&] { r_->detailsView = true; });
    return *this;
}

IContainerControl& IContainerControl::showMiniIcons(bool mini) {
    UiThread::run([&] {
        if (CnrWidget* widget = WidgetOf(this)) {
            // Mini icons are 16 pixels square; otherwise 32.
            int side = mini ? 16 : 32;
            widget->setIconSize(QSize(side, side));
        }
    });
    return *this;
}

bool IContainerControl::isDetailsView() const {
    return UiThread::call([&] { return r_->detailsView; });
}

// Null records, records already shown, and calls made before the widget exists are ignored. Lines
// can be selected, enabled and dragged, but not edited. The record learns its container before
// refreshObject fills its cells, and the line is added last.
IContainerControl& IContainerControl::addObject(ICnrObj* object) {
    UiThread::run([&] {
        CnrWidget* widget = WidgetOf(this);
        if (!widget || !object || r_->items.contains(object))
            return;
        auto* item = new QTreeWidgetItem;
        item->setData(0, recordRole, QVariant::fromValue(reinterpret_cast<quintptr>(object)));
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled);
        r_->items[object] = item;
        object->setContainer(this);
        refreshObject(object);
        widget->addTopLevelItem(item);
        // A list always has a cursor line for the keys to start from (without one the toolkit
        // starts every move, End and Page Down too, at the first line).
        if (!widget->currentItem())
            widget->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
    });
    return *this;
}

// Records that are not shown are ignored. An icon column gets the record's icon (empty when
// iconData is null), and every other column gets iconText. So with columns [icon, text, text],
// column 0 shows the icon and columns 1 and 2 show the same text.
void IContainerControl::refreshObject(ICnrObj* object) {
    UiThread::run([&] {
        auto found = r_->items.find(object);
        if (found == r_->items.end())
            return;
        QTreeWidgetItem* item = found->second;
        for (std::size_t i = 0; i < r_->columns.size(); ++i) {
            int column = static_cast<int>(i);
            if (r_->columns[i]->kind() == IContainerColumn::isIcon) {
                const auto* icon = static_cast<const QIcon*>(object->icon().iconData());
                item->setIcon(column, icon ? *icon : QIcon());
            } else {
                item->setText(column, toQt(object->iconText()));
            }
        }
    });
}

// Only records in the container are handled. Deleting the item takes its line out of the tree.
// Emphasis pointers to the record are cleared so that painting never reaches it. The record is
// deleted whatever deleteOnClose says.
IContainerControl& IContainerControl::deleteObject(ICnrObj* object) {
    UiThread::run([&] {
        auto found = r_->items.find(object);
        if (found == r_->items.end())
            return;
        delete found->second;
        r_->items.erase(found);
        if (CnrWidget* widget = WidgetOf(this)) {
            if (widget->emphasized == object)
                widget->emphasized = nullptr;
            if (widget->dropTarget == object)
                widget->dropTarget = nullptr;
        }
        delete object;
    });
    return *this;
}

// Records not in the container are skipped, and duplicates count once. As with deleteObject, the
// records are deleted whatever deleteOnClose says.
IContainerControl& IContainerControl::deleteObjects(const std::vector<ICnrObj*>& objects) {
    UiThread::run([&] {
        CnrWidget* widget = WidgetOf(this);
        if (!widget)
            return;
        std::unordered_set<const ICnrObj*> doomed;
        for (ICnrObj* object : objects)
            if (r_->items.contains(object))
                doomed.insert(object);
        if (doomed.empty())
            return;
        // Removing lines one by one makes the view and the selection move everything below each
        // of them: all lines are taken out at once and the others put back, with their selection,
        // the cursor and the scroll position as they were.
        std::vector<bool> selected = SelectedRows(widget);
        QTreeWidgetItem* cursor = widget->currentItem();
        // A cursor line that goes passes the cursor to the line that takes its place.
        qsizetype cursorPlace = -1;
        int scrolled = widget->verticalScrollBar()->value();
        // All lines leave the tree at once; the kept ones go back in their order below.
        QList<QTreeWidgetItem*> lines = widget->invisibleRootItem()->takeChildren();
        QList<QTreeWidgetItem*> kept;
        std::vector<bool> keptSelected;
        for (qsizetype row = 0; row < lines.size(); ++row) {
            QTreeWidgetItem* item = lines[row];
            ICnrObj* object = RecordOf(item);
            if (!doomed.contains(object)) {
                kept.append(item);
                keptSelected.push_back(static_cast<std::size_t>(row) < selected.size() && selected[row]);
                continue;
            }
            // The cursor passes to the line after it. For lines A B C D with the cursor on B,
            // deleting B and C records place 1, so D gets the cursor. Deleting C and D with the
            // cursor on D records place 2, which is clamped to the last kept line, B.
            if (item == cursor) {
                cursor = nullptr;
                cursorPlace = kept.size();
            }
            if (widget->emphasized == object)
                widget->emphasized = nullptr;
            if (widget->dropTarget == object)
                widget->dropTarget = nullptr;
            r_->items.erase(object);
            delete item;
            delete object;
        }
        widget->addTopLevelItems(kept);
        QItemSelection selection;
        // Consecutive selected rows become one range. [on, on, off, on] gives rows 0–1 and row 3.
        // Jumping to end + 1 skips the unselected row that ended the run.
        for (std::size_t row = 0; row < keptSelected.size();) {
            std::size_t end = row;
            while (end < keptSelected.size() && keptSelected[end])
                ++end;
            if (end > row)
                selection.select(widget->model()->index(static_cast<int>(row), 0),
                                 widget->model()->index(static_cast<int>(end - 1), 0));
            row = end + 1;
        }
        widget->selectionModel()->select(selection, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        if (!cursor && cursorPlace >= 0 && !kept.isEmpty())
            cursor = kept[std::min(cursorPlace, kept.size() - 1)];
        if (cursor)
            widget->setCurrentItem(cursor, 0, QItemSelectionModel::NoUpdate);
        // The scroll position is restored as a number of steps, not as a record to keep in view.
        widget->verticalScrollBar()->setValue(scrolled);
    });
    return *this;
}

IContainerControl& IContainerControl::deleteAllObjects() {
    UiThread::run([&] {
        // The records are gathered before clear deletes the items that hold their addresses. They
        // are deleted whatever deleteOnClose says.
        std::vector<ICnrObj*> records = objects();
        if (CnrWidget* widget = WidgetOf(this)) {
            widget->clear();
            widget->emphasized = nullptr;
            widget->dropTarget = nullptr;
        }
        r_->items.clear();
        for (ICnrObj* record : records)
            delete record;
    });
    return *this;
}

IContainerControl& IContainerControl::setDeleteObjectsOnClose(bool deleteObjects) {
    UiThread::run([&] { r_->deleteOnClose = deleteObjects; });
    return *this;
}

// In line order; empty before the widget exists.
std::vector<ICnrObj*> IContainerControl::objects() const {
    return UiThread::call([&] {
        std::vector<ICnrObj*> records;
        if (CnrWidget* widget = WidgetOf(this))
            for (int i = 0; i < widget->topLevelItemCount(); ++i)
                records.push_back(RecordOf(widget->topLevelItem(i)));
        return records;
    });
}

// In line order, read from SelectedRows once rather than line by line.
std::vector<ICnrObj*> IContainerControl::selectedObjects() const {
    return UiThread::call([&] {
        std::vector<ICnrObj*> records;
        CnrWidget* widget = WidgetOf(this);
        if (!widget)
            return records;
        std::vector<bool> selected = SelectedRows(widget);
        for (std::size_t row = 0; row < selected.size(); ++row)
            if (selected[row])
                records.push_back(RecordOf(widget->topLevelItem(static_cast<int>(row))));
        return records;
    });
}

// Counted from the map, so it needs no widget.
unsigned long IContainerControl::objectCount() const {
    return UiThread::call([&] { return static_cast<unsigned long>(r_->items.size()); });
}

bool IContainerControl::containsObject(const ICnrObj* object) const {
    return UiThread::call([&] { return r_->items.contains(object); });
}

bool IContainerControl::isSelected(const ICnrObj* object) const {
    return UiThread::call([&] {
        auto found = r_->items.find(object);
        return found != r_->items.end() && found->second->isSelected();
    });
}

// Records that are not shown are ignored; other lines keep their selection.
IContainerControl& IContainerControl::setSelected(ICnrObj* object, bool selected) {
    UiThread::run([&] {
        if (auto found = r_->items.find(object); found != r_->items.end())
            found->second->setSelected(selected);
    });
    return *this;
}

// Moves only the cursor; NoUpdate leaves the selection as it is.
IContainerControl& IContainerControl::setCursor(ICnrObj* object) {
    UiThread::run([&] {
        if (auto found = r_->items.find(object); found != r_->items.end())
            WidgetOf(this)->setCurrentItem(found->second, 0, QItemSelectionModel::NoUpdate);
    });
    return *this;
}

ICnrObj* IContainerControl::cursoredObject() const {
    return UiThread::call([&] {
        CnrWidget* widget = WidgetOf(this);
        return widget ? RecordOf(widget->currentItem()) : nullptr;
    });
}

// The record whose line is at the viewport's top-left pixel; null when nothing is there.
ICnrObj* IContainerControl::firstVisibleObject() const {
    return UiThread::call([&] {
        CnrWidget* widget = WidgetOf(this);
        return widget ? RecordOf(widget->itemAt(QPoint(0, 0))) : nullptr;
    });
}

// Scrolls so that the record's line is at the top. Records that are not shown are ignored.
IContainerControl& IContainerControl::scrollToObject(const ICnrObj* object) {
    UiThread::run([&] {
        if (auto found = r_->items.find(object); found != r_->items.end())
            WidgetOf(this)->scrollToItem(found->second, QAbstractItemView::PositionAtTop);
    });
    return *this;
}

// y counts from the bottom. With a viewport 200 high, y 0 looks at pixel row 199 and y 199 at row
// 0.
ICnrObj* IContainerControl::objectAt(const IPoint& point) const {
    return UiThread::call([&]() -> ICnrObj* {
        CnrWidget* widget = WidgetOf(this);
        if (!widget)
            return nullptr;
        QPoint where(static_cast<int>(point.x()),
                     widget->viewport()->height() - 1 - static_cast<int>(point.y()));
        return RecordOf(widget->itemAt(where));
    });
}

// The centre of the record's line, flipped. A line with top 40 and height 20 has its centre at y
// 49, which becomes 150 in a viewport 200 high. Unknown records give a default IPoint.
IPoint IContainerControl::positionOf(const ICnrObj* object) const {
    return UiThread::call([&] {
        auto found = r_->items.find(object);
        CnrWidget* widget = WidgetOf(this);
        if (found == r_->items.end() || !widget)
            return IPoint();
        QPoint centre = widget->visualItemRect(found->second).center();
        return IPoint(centre.x(), widget->viewport()->height() - 1 - centre.y());
    });
}

// Null clears the emphasis. A record that is not shown is refused, and the current emphasis stays.
IContainerControl& IContainerControl::showSourceEmphasis(ICnrObj* object) {
    UiThread::run([&] {
        CnrWidget* widget = WidgetOf(this);
        if (!widget || (object && !r_->items.contains(object)))
            return;
        widget->emphasized = object;
        widget->viewport()->update();
    });
    return *this;
}

// The record highlighted as the drop target while a drag is over it; null otherwise.
ICnrObj* IContainerControl::targetEmphasis() const {
    return UiThread::call([&] {
        CnrWidget* widget = WidgetOf(this);
        return widget ? const_cast<ICnrObj*>(widget->dropTarget) : nullptr;
    });
}

ICnrObj* IContainerControl::sourceEmphasis() const {
    return UiThread::call([&] {
        CnrWidget* widget = WidgetOf(this);
        return widget ? const_cast<ICnrObj*>(widget->emphasized) : nullptr;
    });
}

IContainerControl& IContainerControl::setItemProvider(IDMItemProvider* provider) {
    UiThread::run([&] { r_->provider = provider; });
    return *this;
}

IDMItemProvider* IContainerControl::itemProvider() const {
    return UiThread::call([&] { return r_->provider; });
}

// Both the widget and its viewport accept drops, because the view's drag events arrive through the
// viewport.
IContainerControl& IContainerControl::enableDragDrop(bool enable) {
    UiThread::run([&] {
        if (CnrWidget* widget = WidgetOf(this)) {
            widget->setDragEnabled(enable);
            widget->setAcceptDrops(enable);
            widget->viewport()->setAcceptDrops(enable);
            widget->setDragDropMode(enable ? QAbstractItemView::DragDrop : QAbstractItemView::NoDragDrop);
            widget->setDropIndicatorShown(enable);
        }
    });
    return *this;
}
