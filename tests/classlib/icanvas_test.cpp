/*
 * Lays out canvases and controls in the test application and checks the geometry and drawing that
 * result. Covered are a split canvas shared by percentages, a set canvas inside a view port, a
 * multicell canvas with fixed and expandable cells, an owner-drawn progress indicator ribbon, and
 * an info area that follows menu hovering. Most tests size and show a window, then wait with
 * ProcessEventsUntil until layout has given the children a size before reading it.
 */
#include "iapplication.h"
#include "idynamiclinklibrary.h"
#include "iframewindow.h"
#include "igraphiccontext.h"
#include "igrectangle.h"
#include "iinfoarea.h"
#include "imulticellcanvas.h"
#include "iprogressindicator.h"
#include "isetcanvas.h"
#include "isliderdrawhandler.h"
#include "isplitcanvas.h"
#include "istatictext.h"
#include "iviewport.h"
#include "uitestapp.h"

#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>
#include <gtest/gtest.h>

TEST(ISplitCanvas, PercentagesShareTheCanvas) {
    TestApp();
    ISplitCanvas canvas(1, nullptr, nullptr);
    canvas.setOrientation(ISplitCanvas::horizontalSplit);
    canvas.setSplitBarThickness(ISplitCanvas::splitBarEdge, 4);
    canvas.setSplitBarThickness(ISplitCanvas::splitBarMiddle, 2);
    IStaticText top(2, &canvas, &canvas), bottom(3, &canvas, &canvas);
    // With no percentage set yet, the two children start with equal shares.
    EXPECT_EQ(canvas.splitWindowPercentage(&top), 50UL);
    canvas.setSplitWindowPercentage(&top, 87);
    canvas.setSplitWindowPercentage(&bottom, 13);
    canvas.sizeTo(ISize(200, 410));
    canvas.show();
    ASSERT_TRUE(ProcessEventsUntil([&] { return bottom.size().height() > 0; }));
    // The percentage reads back as it was set even after layout. 13 percent of the 400 units is
    // 52, which is checked next within 2 to allow for rounding.
    EXPECT_EQ(canvas.splitWindowPercentage(&bottom), 13UL);
    // 400 units share the canvas with the 10-unit split bar.
    EXPECT_NEAR(bottom.size().height(), 52, 2);
    canvas.setSplitWindowPercentage(&bottom, 0);
    canvas.setSplitWindowPercentage(&top, 100);
    ASSERT_TRUE(ProcessEventsUntil([&] { return bottom.size().height() == 0; }));
    // After a child is set to 0 percent, the canvas keeps childMinimumSizeChanged among its layout
    // flags.
    EXPECT_EQ(canvas.layoutFlags() & IWindow::childMinimumSizeChanged, IWindow::childMinimumSizeChanged);
}

TEST(ISetCanvasInViewPort, ContentHeightIsTheRowsAndScrollsToItsEnd) {
    TestApp();
    IViewPort port(1, nullptr, nullptr);
    ISetCanvas set(2, &port, &port);
    set.setDeckOrientation(ISetCanvas::verticalDecks);
    set.setPackType(ISetCanvas::tight);
    std::vector<std::unique_ptr<IStaticText>> rows;
    for (unsigned long i = 0; i < 10; ++i) {
        rows.push_back(std::make_unique<IStaticText>(i, &set, &set));
        rows.back()->setMinimumSize(ISize(50, 24));
    }
    port.sizeTo(ISize(100, 60));
    port.show();
    // Ten tight rows of minimum height 24, stacked vertically, make the view 240 high.
    EXPECT_EQ(port.viewWindowSize().height(), 240);
    port.scrollViewVerticallyTo(port.viewWindowSize().height());
    // Scrolling to the full view height stops at 240 minus the port's 60, which is 180.
    EXPECT_EQ(port.verticalScrollOffset(), 180UL);
}

TEST(IMultiCellCanvas, CellsAndSizes) {
    TestApp();
    IMultiCellCanvas canvas(1, nullptr, nullptr);
    IStaticText top(2, &canvas, &canvas), below(3, &canvas, &canvas);
    canvas.addToCell(&top, 1, 1).addToCell(&below, 1, 2, 1, 2);
    // Column 1 and row 2 are expandable, while row 1 stays fixed at 25 and row 3 keeps the default
    // size.
    canvas.setColumnWidth(1, 0, true).setRowHeight(1, 25).setRowHeight(2, 45, true);
    EXPECT_TRUE(canvas.isColumnExpandable(1));
    EXPECT_FALSE(canvas.isRowExpandable(1));
    EXPECT_EQ(canvas.rowHeight(1), 25);
    EXPECT_EQ(canvas.rowHeight(3), IMultiCellCanvas::defaultCellSize);
    canvas.sizeTo(ISize(300, 200));
    canvas.show();
    ASSERT_TRUE(ProcessEventsUntil([&] { return below.size().height() > 0; }));
    EXPECT_EQ(top.size().width(), 300);
    EXPECT_EQ(top.rect().minY(), 0);
    EXPECT_EQ(below.rect().minY(), 25);
    // below starts under the 25-unit row 1 and fills the remaining 175 of the 200-unit height.
    EXPECT_EQ(below.size().height(), 175);
}

namespace {
// Paints the ribbon strip red and leaves every other part to the indicator.
class RedRibbon : public ISliderDrawHandler {
public:
    int ribbons = 0;

protected:
    bool drawRibbonStrip(IDrawItemEvent& event) override {
        // The counter tells whether the indicator offered the ribbon strip to the handler at all.
        ++ribbons;
        IGraphicContext context(event.itemPresSpaceHandle());
        context.setFillColor(IColor(IColor::red)).setPenColor(IColor(IColor::red));
        IGRectangle(event.itemRect()).drawOn(context);
        return true;
    }
};
} // namespace

TEST(IProgressIndicator, OwnerDrawnRibbonStrip) {
    TestApp();
    IProgressIndicator bar(7, nullptr, nullptr, IRectangle(0, 0, 104, 15), 101, 0,
                           IProgressIndicator::visible | IProgressIndicator::ribbonStrip |
                               IProgressIndicator::readOnly);
    RedRibbon painter;
    painter.handleEventsFor(&bar);
    bar.moveArmToTick(50);
    EXPECT_EQ(bar.armTickOffset(), 50UL);
    // A tick past the end is clamped to 100, the highest of the 101 ticks.
    bar.moveArmToTick(500);
    EXPECT_EQ(bar.armTickOffset(), 100UL);
    // Back at tick 50 the arm sits near the middle, so pixel 20 lies on the ribbon and pixel 90
    // lies right of the arm.
    bar.moveArmToTick(50);

    // grab paints the widget immediately, so the handler's count can be read right after each
    // grab.
    QImage plain = bar.qtWidget()->grab().toImage();
    EXPECT_EQ(painter.ribbons, 0) << "not offered before drawing by items is enabled";
    bar.enableDrawItem();
    QImage drawn = bar.qtWidget()->grab().toImage();
    EXPECT_GT(painter.ribbons, 0);
    EXPECT_EQ(drawn.pixelColor(20, 7), QColor(255, 0, 0));
    EXPECT_NE(drawn.pixelColor(90, 7), QColor(255, 0, 0)) << "right of the arm is no ribbon";
    EXPECT_NE(plain.pixelColor(20, 7), QColor(255, 0, 0));
}

TEST(IInfoArea, ShowsTheHighlightedMenuItemsTextThenItsInactiveTextAgain) {
    TestApp();
    IFrameWindow frame(1, IWindow::desktopWindow(), nullptr, IRectangle(),
                       IFrameWindow::defaultStyle() | IFrameWindow::menuBar);
    IInfoArea info(&frame);
    // The inactive text is given as a resource string id and is compared below with the string
    // loaded from the user resource library.
    info.setInactiveText(3000);
    QMenuBar* bar = frame.qtWidget()->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    QAction* process = nullptr;
    QMenu* fileMenu = nullptr;
    // Every menu of the bar is searched for the action whose data holds 4001, together with the
    // menu that holds it.
    for (QMenu* menu : bar->findChildren<QMenu*>())
        for (QAction* action : menu->actions())
            if (action->data().toULongLong() == 4001) {
                process = action;
                fileMenu = menu;
            }
    ASSERT_NE(process, nullptr);
    // Emitting the signals by hand drives the info area without opening the menu: hovered shows
    // the item's string, and aboutToHide brings the inactive text back.
    emit fileMenu->hovered(process);
    EXPECT_EQ(info.text(), IApplication::current().userResourceLibrary()->loadString(4001));
    emit fileMenu->aboutToHide();
    EXPECT_EQ(info.text(), IApplication::current().userResourceLibrary()->loadString(3000));
}
