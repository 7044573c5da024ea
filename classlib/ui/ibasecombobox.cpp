/*
 * Builds a combo box from two widgets: a ComboFrame that is the window's widget, and a QComboBox
 * subclass kept at the frame's top. The frame's remaining height sets how many rows the dropped
 * list shows. Every public method runs its work on the user-interface thread through UiThread and
 * reaches the combo through ComboOf. An event filter on the combo's parts records whether a list
 * choice came from the mouse or from Enter, and it forwards button clicks to the window. The
 * activated handler then decides what the entry field shows. Item changes save the entry field's
 * text and put it back afterwards.
 */
#include "ibasecombobox.h"

#include "icontrolevent.h"
#include "qtconvert.h"
#include "resourceaccess.h"
#include "uithread.h"
#include "windowprivate.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>

using namespace IEventIds;

namespace {
class ComboWidget;

// The combo box's window: the entry field at its top, the room below it for the dropped list.
class ComboFrame : public QWidget {
public:
    // Fixed vertically, so layouts give the frame its sizeHint height and not an arbitrary
    // stretch.
    ComboFrame() { setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed); }
    // Set by buildCombo right after construction; until then the size methods treat it as absent.
    ComboWidget* combo = nullptr;
    QSize minimumSizeHint() const override;
    // At least as tall as the entry field, even when the window's minimum is smaller.
    QSize sizeHint() const override { return minimumSizeHint().expandedTo(QSize(0, EntryHeight())); }
    int EntryHeight() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
};

class ComboWidget : public QComboBox {
public:
    ComboWidget(ComboFrame* frame, IBaseComboBox* window)
        : QComboBox(frame), frame_(frame), window_(window) {}

    // Mirrors whether the popup is open; kept up to date only by the two popup overrides below.
    bool listShown = false;
    bool mouseChoice = false;
    // Set by the filter when Return or Enter is pressed while the list is shown, cleared by any
    // other key, and consumed by the activated handler.
    bool keyChoice = false;
    // A template's combo box: a list entry chosen with the mouse goes into the entry field.
    bool entryFollowsList = false;
    // The entry field text that the user typed or the program set, put back after a mouse choice
    // in the list.
    QString entryText;

    void Notify(unsigned short code) {
        // The control id goes out truncated to 16 bits, with the notification code beside it and
        // the window pointer as second parameter.
        IEvent event(window_, WM_CONTROL, IEventData(static_cast<unsigned short>(window_->id()), code),
                     IEventData(static_cast<void*>(window_)));
        window_->dispatchEvent(event);
    }

    // A mouse button released or double-clicked on a part of the combo box, heard by the
    // window's handlers after the combo box has done its own part.
    void ForwardLater(QMouseEvent* mouse) {
        unsigned long base = mouse->button() == Qt::LeftButton    ? WM_BUTTON1DOWN
                             : mouse->button() == Qt::RightButton ? WM_BUTTON2DOWN
                                                                  : 0;
        if (!base)
            return;
        // A release gets the id one past the button's down id, and a double-click two past it.
        unsigned long eventId = base + (mouse->type() == QEvent::MouseButtonRelease ? 1 : 2);
        // The posted task checks that the frame still exists and still belongs to this window,
        // since the combo box may be destroyed or reused before it runs.
        QPointer<ComboFrame> alive(frame_);
        IBaseComboBox* window = window_;
        UiThread::post([alive, window, eventId] {
            if (alive && IWindow::windowOf(alive) == window) {
                IEvent event(window, eventId, IEventData(0UL), IEventData(0UL));
                window->dispatchEvent(event);
            }
        });
    }

    void showPopup() override {
        // Handlers hear showList before the list opens, and the rows are counted after that.
        Notify(IControlEvent::showList);
        // The rows below the entry field that the window has been given.
        int rowHeight = std::max(1, view()->sizeHintForRow(0));
        int room = frame_->height() - height();
        setMaxVisibleItems(std::max(1, room / rowHeight));
        QComboBox::showPopup();
        listShown = true;
    }
    void hidePopup() override {
        QComboBox::hidePopup();
        listShown = false;
    }

private:
    ComboFrame* frame_;
    IBaseComboBox* window_;
};

int ComboFrame::EntryHeight() const {
    return combo ? combo->sizeHint().height() : 0;
}

QSize ComboFrame::minimumSizeHint() const {
    // Before the frame belongs to a window, the combo's own hint serves.
    auto* window = static_cast<IBaseComboBox*>(IWindow::windowOf(this));
    if (!window)
        return combo ? combo->minimumSizeHint() : QSize();
    // calcMinimumSize asks the QComboBox and not this frame, so the two hints do not call each
    // other.
    ISize size = window->calcMinimumSize();
    return QSize(static_cast<int>(size.width()), static_cast<int>(size.height()));
}

void ComboFrame::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (combo)
        combo->setGeometry(0, 0, width(), std::min(height(), std::max(EntryHeight(), 1)));
}

// Hears the mouse on the combo box's parts and tells a list entry chosen with the mouse from
// one chosen with the keyboard.
class ComboMouseFilter : public QObject {
public:
    // Parented to the combo, so it is destroyed with it.
    explicit ComboMouseFilter(ComboWidget* combo) : QObject(combo), combo_(combo) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The list takes Enter as a shortcut, before any key press is delivered: a real key
        // press brings the ShortcutOverride first.
        if ((event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) &&
            combo_->listShown) {
            // Both event types carry a key code, which is why the cast holds for either.
            int key = static_cast<QKeyEvent*>(event)->key();
            combo_->keyChoice = key == Qt::Key_Return || key == Qt::Key_Enter;
        }
        // Clicks in the entry field edit the text; only the clicks that open or close the list
        // reach the handlers: those in the list, and those elsewhere on the combo box (its
        // button) that found the list shown or closed and left it the other way.
        if (watched == combo_->lineEdit())
            return false;
        if (event->type() == QEvent::MouseButtonPress)
            listShownAtPress_ = combo_->listShown;
        if (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonDblClick) {
            // Any watched object other than the combo is part of the list: its view, viewport or
            // popup container.
            bool inList = watched != combo_;
            if (!inList && combo_->listShown == listShownAtPress_)
                return false;
            if (combo_->listShown)
                combo_->mouseChoice = true;
            combo_->ForwardLater(static_cast<QMouseEvent*>(event));
        }
        // The filter never consumes an event; the combo box still handles each one.
        return false;
    }

private:
    ComboWidget* combo_;
    bool listShownAtPress_ = false;
};

ComboWidget* ComboOf(const IWindow* window) {
    // Assumes the window's widget is a ComboFrame from buildCombo; null when the window has no
    // widget yet.
    auto* frame = static_cast<ComboFrame*>(window->qtWidget());
    return frame ? frame->combo : nullptr;
}
} // namespace

IBaseComboBox::IBaseComboBox() = default;

IBaseComboBox::~IBaseComboBox() = default;

void IBaseComboBox::createCombo(unsigned long id, IWindow* parent, IWindow* owner, const IRectangle& rect,
                                bool editable, bool visible) {
    UiThread::run([&] {
        QWidget* frame = buildCombo(editable);
        initialize(frame, id, parent, owner);
        // A rectangle with neither width nor height lets the frame take its own size hint.
        if (rect.width() > 0 || rect.height() > 0)
            moveSizeTo(rect);
        else
            frame->resize(frame->sizeHint());
        frame->setVisible(visible);
    });
}

void IBaseComboBox::replaceTemplateControl(unsigned long id, IWindow* parent, const char* function) {
    bool found = false;
    // found is set inside the UI-thread task, and the throw comes after it, on the caller's
    // thread.
    UiThread::run([&] {
        QWidget* parentWidget = parent ? parent->qtWidget() : nullptr;
        QComboBox* placeholder = nullptr;
        if (parentWidget)
            for (auto* combo : parentWidget->findChildren<QComboBox*>())
                if (combo->property(idProperty).toULongLong() == id && !windowOf(combo))
                    placeholder = combo;
        if (!placeholder)
            return;
        found = true;
        QWidget* frame = buildCombo(placeholder->isEditable());
        static_cast<ComboFrame*>(frame)->combo->entryFollowsList = true;
        initialize(frame, id, parent, parent);
        // In the template's place, where the template put it.
        frame->setParent(placeholder->parentWidget());
        frame->setGeometry(placeholder->geometry());
        frame->setVisible(!placeholder->isHidden());
        // The label that leads to the template's control leads to this one.
        for (auto* label : placeholder->parentWidget()->findChildren<QLabel*>())
            if (label->buddy() == placeholder)
                label->setBuddy(static_cast<ComboFrame*>(frame)->combo);
        // Deleted only after its geometry, visibility and label buddies have been taken over.
        delete placeholder;
    });
    if (!found)
        ThrowMissingResource("control", id, function);
}

QWidget* IBaseComboBox::buildCombo(bool editable) {
    auto* frame = new ComboFrame;
    auto* combo = new ComboWidget(frame, this);
    frame->combo = combo;
    combo->setEditable(editable);
    // NoInsert keeps Enter in the entry field from adding the typed text as an item.
    combo->setInsertPolicy(QComboBox::NoInsert);
    frame->setFocusProxy(combo);
    auto* filter = new ComboMouseFilter(combo);
    combo->installEventFilter(filter);
    // Clicks in the list arrive at the view's viewport, and the popup container holds the view, so
    // the filter watches all of them.
    combo->view()->installEventFilter(filter);
    combo->view()->viewport()->installEventFilter(filter);
    if (QWidget* container = combo->view()->parentWidget())
        container->installEventFilter(filter);
    if (QLineEdit* entry = combo->lineEdit()) {
        combo->setCompleter(nullptr);
        entry->installEventFilter(filter);
        // textEdited fires only for the user's typing and not for setText, so programmatic changes
        // of the field do not overwrite entryText here.
        QObject::connect(entry, &QLineEdit::textEdited, combo,
                         [combo](const QString& text) { combo->entryText = text; });
        QObject::connect(entry, &QLineEdit::returnPressed, combo,
                         [combo] { combo->Notify(IControlEvent::enter); });
    }
    // activated fires for list choices; QComboBox has by then put the item's text into the entry
    // field, and the branches below keep or replace it.
    QObject::connect(combo, &QComboBox::activated, combo, [combo](int index) {
        if (!combo->lineEdit())
            return;
        if (combo->keyChoice) {
            // Enter on a list entry chooses it: the entry field takes it, as after typing it.
            combo->entryText = combo->itemText(index);
            combo->lineEdit()->setText(combo->entryText);
            combo->keyChoice = false;
            combo->Notify(IControlEvent::enter);
        } else if (combo->entryFollowsList) {
            combo->entryText = combo->itemText(index);
            combo->lineEdit()->setText(combo->entryText);
        } else {
            // After a click on the list the program decides what the entry field shows.
            combo->lineEdit()->setText(combo->entryText);
        }
        combo->mouseChoice = false;
    });
    return frame;
}

unsigned long IBaseComboBox::addAsLast(const IString& text) {
    return UiThread::call([&] {
        ComboWidget* combo = ComboOf(this);
        QString entry = combo->lineEdit() ? combo->lineEdit()->text() : QString();
        combo->addItem(toQt(text));
        // Adding the first entry selects it; the entry field keeps its text.
        if (combo->lineEdit())
            combo->lineEdit()->setText(entry);
        // Items are appended, so the new item's index is count minus one.
        return static_cast<unsigned long>(combo->count() - 1);
    });
}

unsigned long IBaseComboBox::count() const {
    return UiThread::call([&] { return static_cast<unsigned long>(ComboOf(this)->count()); });
}

IString IBaseComboBox::itemText(unsigned long index) const {
    return UiThread::call([&] {
        ComboWidget* combo = ComboOf(this);
        return index < static_cast<unsigned long>(combo->count())
                   ? fromQt(combo->itemText(static_cast<int>(index)))
                   : IString();
    });
}

unsigned long IBaseComboBox::selection() const {
    return UiThread::call([&] {
        int index = ComboOf(this)->currentIndex();
        // No current item yields notFound.
        return index < 0 ? notFound : static_cast<unsigned long>(index);
    });
}

IBaseComboBox& IBaseComboBox::select(unsigned long index, bool selected) {
    UiThread::run([&] {
        ComboWidget* combo = ComboOf(this);
        // An out-of-range index does nothing; deselecting an item that is not current does nothing
        // either.
        if (index >= static_cast<unsigned long>(combo->count()))
            return;
        QString entry = combo->lineEdit() ? combo->lineEdit()->text() : QString();
        if (selected)
            combo->setCurrentIndex(static_cast<int>(index));
        else if (combo->currentIndex() == static_cast<int>(index))
            combo->setCurrentIndex(-1);
        // Selecting in the list leaves the entry field as it is.
        if (combo->lineEdit())
            combo->lineEdit()->setText(entry);
        // While the list is open, its highlight follows the new current item.
        if (combo->view() && combo->listShown)
            combo->view()->setCurrentIndex(combo->model()->index(combo->currentIndex(), 0));
    });
    return *this;
}

IBaseComboBox& IBaseComboBox::deselectAll() {
    UiThread::run([&] {
        ComboWidget* combo = ComboOf(this);
        QString entry = combo->lineEdit() ? combo->lineEdit()->text() : QString();
        combo->setCurrentIndex(-1);
        if (combo->lineEdit())
            combo->lineEdit()->setText(entry);
        combo->view()->clearSelection();
    });
    return *this;
}

unsigned long IBaseComboBox::locateText(const IString& text, bool caseSensitive, SearchType search,
                                        unsigned long startIndex) const {
    return UiThread::call([&] {
        ComboWidget* combo = ComboOf(this);
        Qt::CaseSensitivity sensitivity = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
        QString wanted = toQt(text);
        // The search starts after startIndex, so a repeated search moves on: with startIndex 2 it
        // begins at 3; notFound starts it at 0.
        int from = startIndex == notFound ? 0 : static_cast<int>(startIndex) + 1;
        for (int i = from; i < combo->count(); ++i) {
            QString entry = combo->itemText(i);
            bool match = search == exactMatch ? entry.compare(wanted, sensitivity) == 0
                         : search == prefix   ? entry.startsWith(wanted, sensitivity)
                                              : entry.contains(wanted, sensitivity);
            if (match)
                return static_cast<unsigned long>(i);
        }
        return notFound;
    });
}

IString IBaseComboBox::text() const {
    return UiThread::call([&] {
        ComboWidget* combo = ComboOf(this);
        // An editable box reports its entry field; a fixed one reports the current item's text.
        return fromQt(combo->lineEdit() ? combo->lineEdit()->text() : combo->currentText());
    });
}

IWindow& IBaseComboBox::setText(const IString& text) {
    UiThread::run([&] {
        ComboWidget* combo = ComboOf(this);
        // Kept in entryText so that a later mouse choice restores this text; a fixed box selects
        // only an exact, case-sensitive match and otherwise stays as it is.
        combo->entryText = toQt(text);
        if (combo->lineEdit())
            combo->lineEdit()->setText(combo->entryText);
        else if (int index = combo->findText(combo->entryText, Qt::MatchExactly | Qt::MatchCaseSensitive);
                 index >= 0)
            combo->setCurrentIndex(index);
    });
    return *this;
}

bool IBaseComboBox::isListShowing() const {
    return UiThread::call([&] { return ComboOf(this)->listShown; });
}

IBaseComboBox& IBaseComboBox::showList(bool show) {
    UiThread::run([&] {
        ComboWidget* combo = ComboOf(this);
        // Acts only on a change of state, so Notify(showList) is not sent for a list that is
        // already open.
        if (show && !combo->listShown)
            combo->showPopup();
        else if (!show && combo->listShown)
            combo->hidePopup();
    });
    return *this;
}

IBaseComboBox& IBaseComboBox::setMinimumRows(unsigned long rows) {
    UiThread::run([&] {
        // Stored, then the frame's hint is marked stale and the parent canvas is told that a
        // child's minimum size changed.
        minimumRows_ = rows;
        if (QWidget* frame = qtWidget())
            frame->updateGeometry();
        if (IWindow* canvas = parent())
            canvas->setLayoutDistorted(childMinimumSizeChanged, 0);
    });
    return *this;
}

ISize IBaseComboBox::calcMinimumSize() {
    return UiThread::call([&] {
        // The QComboBox's own minimum hint, not the frame's, which itself calls this method.
        QSize size = ComboOf(this)->minimumSizeHint();
        return ISize(size.width(), size.height());
    });
}

unsigned long IBaseComboBox::addAsFirst(const IString& text) {
    return UiThread::call([&] {
        ComboWidget* combo = ComboOf(this);
        QString entry = combo->lineEdit() ? combo->lineEdit()->text() : QString();
        combo->insertItem(0, toQt(text));
        // Inserting leaves the entry field as it is.
        if (combo->lineEdit())
            combo->lineEdit()->setText(entry);
        // Inserted at the top, so the index is always 0.
        return 0UL;
    });
}

IBaseComboBox& IBaseComboBox::removeAll() {
    UiThread::run([&] {
        ComboWidget* combo = ComboOf(this);
        QString entry = combo->lineEdit() ? combo->lineEdit()->text() : QString();
        // clear() empties the list; the entry field's text is put back afterwards.
        combo->clear();
        if (combo->lineEdit())
            combo->lineEdit()->setText(entry);
    });
    return *this;
}
