/*
 * Drives IContainerControl through its QTreeWidget with simulated keys, clicks and context-menu
 * events. Each test checks what reaches records and handlers: opening, deletion and selection
 * order, the cursor on the first record, selection colours without focus, the order of popup-menu
 * events, drag-and-drop copying, and a combo box's entry field. Helper classes record what
 * arrives: CountingRecord counts opens, Trace logs commands and menu ends, MenuOnRecords opens a
 * popup only when popupMenuObject is set, and EnterRecorder counts Enter. Container positions
 * count y from the bottom, so the tests flip them into the viewport's top-down pixels before
 * sending mouse events.
 */
#include "icnrctl.h"
#include "icnrhandler.h"
#include "icnrmenuhandler.h"
#include "icnrobj.h"
#include "icombobox.h"
#include "icommandhandler.h"
#include "idmitemprovider.h"
#include "idmtestdrag.h"
#include "ipopupmenu.h"
#include "iselecthandler.h"
#include "istatictext.h"
#include "uitestapp.h"

#include <QApplication>
#include <QLineEdit>
#include <QPalette>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace IEventIds;

namespace {
// A record that counts how often it was opened.
class CountingRecord : public ICnrObj {
public:
    // opened may be null, in which case opens go uncounted; the record does not own the counter.
    explicit CountingRecord(const IString& text, int* opened = nullptr) : ICnrObj(text), opened_(opened) {}
    void handleOpen(IContainerControl*) override {
        if (opened_)
            ++*opened_;
    }

private:
    int* opened_;
};

// Every event id that reaches the window's handlers: commands as "c<id>", menu ends as "end".
class Trace : public IHandler {
public:
    std::vector<std::string> seen;
    // The handler always returns false, so it only watches events and never claims one from the
    // other handlers.
    bool dispatchHandlerEvent(IEvent& event) override {
        if (event.eventId() == WM_COMMAND)
            seen.push_back("c" + std::to_string(event.parameter1().asUnsignedLong()));
        if (event.eventId() == IPopUpMenu::WM_MENUEND)
            seen.push_back("end");
        return false;
    }
};

class MenuOnRecords : public ICnrMenuHandler {
protected:
    bool makePopUpMenu(IMenuEvent& event) override {
        if (!popupMenuObject())
            return false;
        (new IPopUpMenu(4006, container()))->setAutoDeleteObject().show(event.mousePosition());
        return true;
    }
};

class EnterRecorder : public ISelectHandler {
public:
    int enters = 0;

protected:
    // Returning true marks Enter as handled, and the count shows how many Enter events reached the
    // handler.
    bool enter(IControlEvent&) override {
        ++enters;
        return true;
    }
};
} // namespace

TEST(IContainerControl, RecordsOpenOnEnterAndDoubleClick) {
    TestApp();
    IContainerControl container(5, nullptr, nullptr, IRectangle(0, 0, 200, 200),
                                IContainerControl::defaultStyle() | IContainerControl::extendedSelection);
    IContainerColumn name(IContainerColumn::isText);
    container.addColumn(&name);
    ICnrHandler handler;
    // Attaching a plain ICnrHandler is what routes Enter and double-click to the records'
    // handleOpen.
    handler.handleEventsFor(&container);
    container.show();
    int opened = 0;
    auto* first = new CountingRecord("first", &opened);
    container.addObject(first).addObject(new CountingRecord("second", &opened));
    auto* tree = static_cast<QTreeWidget*>(container.qtWidget());
    container.setCursor(first);
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_Return);
    EXPECT_EQ(opened, 1);
    IPoint at = container.positionOf(first);
    // Qt counts y downward from the top, so the container's bottom-up y is flipped against the
    // viewport height minus one.
    QPoint where(static_cast<int>(at.x()), tree->viewport()->height() - 1 - static_cast<int>(at.y()));
    QTest::mousePress(tree->viewport(), Qt::LeftButton, Qt::NoModifier, where);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, where);
    // Enter had already opened the first record once, so the double-click raises the count to 2.
    EXPECT_EQ(opened, 2);
    // objectAt maps the same position back to the record, so positionOf and objectAt agree on
    // coordinates.
    EXPECT_EQ(container.objectAt(at), first);
}

TEST(IContainerControl, DeletesRecordsAndKeepsSelectionInDisplayOrder) {
    TestApp();
    IContainerControl container(5, nullptr, nullptr, IRectangle(),
                                IContainerControl::defaultStyle() | IContainerControl::extendedSelection);
    std::vector<ICnrObj*> records;
    for (const char* text : {"a", "b", "c"}) {
        records.push_back(new ICnrObj(text));
        container.addObject(records.back());
    }
    // The third record is selected before the first, yet selectedObjects lists the first one
    // first, because it follows display order, not the order of selection.
    container.setSelected(records[2]).setSelected(records[0]);
    EXPECT_EQ(container.selectedObjects(), (std::vector<ICnrObj*>{records[0], records[2]}));
    container.deleteObject(records[0]);
    EXPECT_FALSE(container.containsObject(records[0]));
    // The deleted record is gone, and the other two keep their relative order.
    EXPECT_EQ(container.objects(), (std::vector<ICnrObj*>{records[1], records[2]}));
    container.deleteAllObjects();
    EXPECT_EQ(container.objectCount(), 0u);
}

// Records added to an empty container: the first has the cursor, so the keys start from it, End
// too; no record is selected until a key or click selects one.
TEST(IContainerControl, TheFirstRecordAddedHasTheCursor) {
    TestApp();
    IContainerControl container(5, nullptr, nullptr, IRectangle(0, 0, 200, 200),
                                IContainerControl::defaultStyle() | IContainerControl::extendedSelection |
                                    IContainerControl::tabStop);
    IContainerColumn name(IContainerColumn::isText);
    container.addColumn(&name);
    std::vector<ICnrObj*> records;
    for (const char* text : {"a", "b", "c", "d"}) {
        records.push_back(new ICnrObj(text));
        container.addObject(records.back());
    }
    // No cursor was set explicitly: adding to an empty container gives the first record the cursor
    // without selecting it.
    EXPECT_EQ(container.cursoredObject(), records[0]);
    EXPECT_TRUE(container.selectedObjects().empty());
    container.show();
    QWidget* tree = container.qtWidget();
    tree->activateWindow();
    tree->setFocus();
    // Key events go to the focus widget, so the keys are sent only after the tree really holds the
    // focus.
    ASSERT_TRUE(ProcessEventsUntil([&] { return QApplication::focusWidget() == tree; }));
    QTest::keyClick(tree->windowHandle(), Qt::Key_End);
    // End moves from the cursored first record to the last one and, with extended selection,
    // selects that record alone.
    EXPECT_EQ(container.selectedObjects(), std::vector<ICnrObj*>{records[3]});
    container.deleteAllObjects();
    // deleteAllObjects also clears the cursor, and the next record added to the now empty
    // container takes the cursor again.
    EXPECT_EQ(container.cursoredObject(), nullptr);
    auto* again = new ICnrObj("again");
    container.addObject(again);
    EXPECT_EQ(container.cursoredObject(), again);
}

// A container without the focus draws its selection in the desktop's inactive selection colour,
// or in grey with the normal text colour when the desktop has none of its own.
TEST(IContainerControl, SelectionColourWithoutTheFocus) {
    TestApp();
    const QPalette plain = QApplication::palette();
    // The "without" case needs a palette whose inactive highlight equals the active one; otherwise
    // the test stops here.
    ASSERT_EQ(plain.color(QPalette::Inactive, QPalette::Highlight),
              plain.color(QPalette::Active, QPalette::Highlight))
        << "the test desktop has no inactive selection colour";
    QPalette themed = plain;
    themed.setColor(QPalette::Inactive, QPalette::Highlight, QColor(200, 10, 10));
    themed.setColor(QPalette::Inactive, QPalette::HighlightedText, QColor(0, 0, 200));
    // Without its own inactive colour, the container is expected to use the active Midlight with
    // the active Text colour. A themed red and blue must pass through unchanged.
    struct Case {
        const char* desktop;
        QPalette palette;
        QColor inactive;
        QColor inactiveText;
    } cases[] = {
        {"without", plain, plain.color(QPalette::Active, QPalette::Midlight),
         plain.color(QPalette::Active, QPalette::Text)},
        {"with", themed, QColor(200, 10, 10), QColor(0, 0, 200)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desktop);
        QApplication::setPalette(c.palette);
        IContainerControl container(5, nullptr, nullptr, IRectangle(0, 0, 200, 200));
        const QPalette& palette = container.qtWidget()->palette();
        EXPECT_EQ(palette.color(QPalette::Active, QPalette::Highlight),
                  c.palette.color(QPalette::Active, QPalette::Highlight));
        EXPECT_EQ(palette.color(QPalette::Inactive, QPalette::Highlight), c.inactive);
        EXPECT_EQ(palette.color(QPalette::Inactive, QPalette::HighlightedText), c.inactiveText);
    }
    // Restoring the plain palette keeps the themed colours from reaching the tests that follow.
    QApplication::setPalette(plain);
}

TEST(IPopUpMenu, TheChosenCommandArrivesBeforeTheMenuEnd) {
    TestApp();
    IContainerControl container(5, nullptr, nullptr, IRectangle(0, 0, 200, 200));
    IContainerColumn name(IContainerColumn::isText);
    container.addColumn(&name);
    MenuOnRecords menus;
    menus.handleEventsFor(&container);
    Trace trace;
    trace.handleEventsFor(&container);
    auto* record = new ICnrObj("r");
    container.addObject(record);
    container.show();
    // Choosing 4005 must deliver that command before the menu end, while a choice of 0 delivers
    // only the end.
    struct Case {
        unsigned long choice;
        std::vector<std::string> expected;
    } cases[] = {{4005, {"c4005", "end"}}, {0, {"end"}}};
    for (const Case& c : cases) {
        trace.seen.clear();
        // The answerer receives the menu's record, checks its item ids and returns the choice that
        // the menu is to use.
        IPopUpMenu::setTestAnswerer([&](const IPopUpMenu::Record& menu) {
            EXPECT_EQ(menu.itemIds, (std::vector<unsigned long>{4001, 4005, 4007}));
            return c.choice;
        });
        auto* tree = static_cast<QTreeWidget*>(container.qtWidget());
        IPoint at = container.positionOf(record);
        QPoint where(static_cast<int>(at.x()), tree->viewport()->height() - 1 - static_cast<int>(at.y()));
        QContextMenuEvent event(QContextMenuEvent::Mouse, where, tree->viewport()->mapToGlobal(where));
        // A mouse context-menu event at the record's position lets MenuOnRecords find a record
        // under it and open the popup.
        QApplication::sendEvent(tree->viewport(), &event);
        // The wait's result is not asserted, so any missing events show up in the comparison
        // below.
        ProcessEventsUntil([&] { return trace.seen.size() >= c.expected.size(); });
        EXPECT_EQ(trace.seen, c.expected) << c.choice;
    }
    // Clearing the answerer leaves no test hook in place for later menus.
    IPopUpMenu::setTestAnswerer(nullptr);
}

TEST(IDMCnrItem, TheDefaultDropAddsACopyOfTheRecord) {
    TestApp();
    IContainerControl source(5, nullptr, nullptr), target(6, nullptr, nullptr);
    IDMItemProvider sourceProvider, targetProvider;
    source.setItemProvider(&sourceProvider);
    target.setItemProvider(&targetProvider);
    auto* record = new ICnrObj("copied");
    source.addObject(record);
    // The drop adds a new record with the same text to the target, and the source keeps its own
    // record.
    EXPECT_TRUE(IDMTestDrag::drop(source, record, target));
    ASSERT_EQ(target.objectCount(), 1u);
    EXPECT_NE(target.objects()[0], record);
    EXPECT_EQ(target.objects()[0]->iconText(), IString("copied"));
    EXPECT_EQ(source.objectCount(), 1u);
    EXPECT_FALSE(IDMTestDrag::discard(source, record)) << "plain records offer no discard rendering";
}

TEST(IComboBox, EntryFieldListAndNotices) {
    TestApp();
    IComboBox combo(9, nullptr, nullptr, IRectangle(0, 0, 200, 25),
                    IComboBox::visible | IComboBox::dropDownType);
    // "/home" is both an exact entry and a prefix of "/home/user", which the searches below rely
    // on.
    for (const char* entry : {"/", "/home", "/home/user"})
        combo.addAsLast(entry);
    combo.setText("/home");
    struct Case {
        const char* text;
        IBaseComboBox::SearchType search;
        unsigned long index;
    } cases[] = {
        {"/home", IBaseComboBox::exactMatch, 1},
        {"/hom", IBaseComboBox::exactMatch, IBaseComboBox::notFound},
        {"/HOME", IBaseComboBox::exactMatch, IBaseComboBox::notFound},
        {"/home/", IBaseComboBox::prefix, 2},
    };
    // With these arguments, an exact search needs the whole text in the same case, so "/hom" and
    // "/HOME" miss, while a prefix search for "/home/" finds index 2.
    for (const Case& c : cases)
        EXPECT_EQ(combo.locateText(c.text, true, c.search), c.index) << c.text;
    combo.select(2);
    EXPECT_EQ(combo.selection(), 2u);
    EXPECT_EQ(combo.text(), IString("/home")) << "selecting leaves the entry field";
    combo.deselectAll();
    // Deselecting clears the selection but, like selecting, leaves the entry text alone.
    EXPECT_EQ(combo.selection(), IBaseComboBox::notFound);
    EXPECT_EQ(combo.text(), IString("/home"));

    EnterRecorder enter;
    enter.handleEventsFor(&combo);
    auto* edit = combo.qtWidget()->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    // Keys reach the combo box, which has the focus and hands them to its entry field.
    QTest::keyClick(edit->parentWidget(), Qt::Key_Return);
    EXPECT_EQ(enter.enters, 1);
    EXPECT_EQ(combo.count(), 3u) << "Enter inserts nothing into the list";

    // Names need not be UTF-8: the entry field gives back the bytes it was given.
    IString raw("/tmp/\xe4rger\xff");
    combo.setText(raw);
    EXPECT_EQ(combo.text(), raw);
}
