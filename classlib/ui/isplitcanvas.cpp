/*
 * Builds a split canvas on a QSplitter and keeps each child's percentage in a shared Split record.
 * layout turns the percentages into splitter sizes. When a split bar is dragged,
 * takePercentagesFromSizes turns the new sizes back into percentages, so splitWindowPercentage
 * reports the user's layout. Each bar is painted from the same record as edge, middle and edge
 * bands. A change to thickness or color goes through applySplitBarStyle.
 */
#include "isplitcanvas.h"

#include "qtconvert.h"
#include "uithread.h"

#include <QPainter>
#include <QSplitter>
#include <algorithm>
#include <map>
#include <numeric>
#include <vector>

struct ISplitCanvas::Split {
    // The children in the order they were added; it matches the splitter's widget order and sets
    // the order of the sizes in layout.
    std::vector<IWindow*> children;
    // Only children given a percentage, or resized by a drag, have an entry; the others take the
    // equal share in splitWindowPercentage.
    std::map<IWindow*, unsigned long> percentages;
    // Band thicknesses in pixels; the bar is edge + middle + edge wide, 6 by default.
    unsigned long edge = 2;
    unsigned long middle = 2;
    IColor edgeColor = IColor(IColor::paleGray);
    IColor middleColor = IColor(IColor::darkGray);
    // Set while layout calls setSizes, so that layout does not run again inside it.
    bool applying = false;
};

namespace {
// A split bar drawn as edge, middle and edge bands across its width.
class SplitBar : public QSplitterHandle {
public:
    SplitBar(Qt::Orientation orientation, QSplitter* parent, const ISplitCanvas::Split* split)
        : QSplitterHandle(orientation, parent), split_(split) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        bool across = orientation() == Qt::Horizontal; // children side by side: the bar stands upright
        int length = across ? height() : width();
        // The Split is read on every paint, so a thickness or color change shows at the next
        // update.
        int edge = static_cast<int>(split_->edge), middle = static_cast<int>(split_->middle);
        auto band = [&](int from, int thickness, const IColor& color) {
            painter.fillRect(across ? QRect(from, 0, thickness, length) : QRect(0, from, length, thickness),
                             toQt(color));
        };
        // For edge 2 and middle 2 the bands cover 0–1, 2–3 and 4–5, which fills the 6-pixel bar
        // set by applySplitBarStyle.
        band(0, edge, split_->edgeColor);
        band(edge, middle, split_->middleColor);
        band(edge + middle, edge, split_->edgeColor);
    }

private:
    const ISplitCanvas::Split* split_;
};

class SplitterWidget : public QSplitter {
public:
    // Horizontal Qt orientation puts children side by side, which matches the default
    // verticalSplit.
    explicit SplitterWidget(const ISplitCanvas::Split* split) : QSplitter(Qt::Horizontal), split_(split) {}

protected:
    // QSplitter calls this for each new handle, so every split bar paints from the shared Split.
    QSplitterHandle* createHandle() override { return new SplitBar(orientation(), this, split_); }

private:
    const ISplitCanvas::Split* split_;
};

QSplitter* SplitterOf(const IWindow* window) {
    return static_cast<QSplitter*>(window->qtWidget());
}
} // namespace

ISplitCanvas::ISplitCanvas(unsigned long id, IWindow* parent, IWindow* owner, const IRectangle& rect,
                           unsigned long style)
    : s_(std::make_unique<Split>()) {
    UiThread::run([&] {
        auto* splitter = new SplitterWidget(s_.get());
        // Collapsible children can be shrunk to zero, which lets a 0 percentage hide a child.
        splitter->setChildrenCollapsible(true);
        splitter->setOpaqueResize(true);
        // A drag records the new shares at once, so later layout calls keep the user's
        // proportions.
        QObject::connect(splitter, &QSplitter::splitterMoved, [this] { takePercentagesFromSizes(); });
        initialize(splitter, id, parent, owner);
        if (rect.width() > 0 || rect.height() > 0)
            moveSizeTo(rect);
        splitter->setVisible(style & visible);
        // Sets the handle width from the default thicknesses before any child exists.
        applySplitBarStyle();
    });
}

ISplitCanvas::~ISplitCanvas() = default;

// Called from the child's initialize; the child is appended after the existing ones and the shares
// are applied again.
void ISplitCanvas::childAdded(IWindow* child) {
    if (QSplitter* splitter = SplitterOf(this)) {
        splitter->addWidget(child->qtWidget());
        splitter->setCollapsible(splitter->count() - 1, true);
        s_->children.push_back(child);
        layout();
    }
}

ISplitCanvas& ISplitCanvas::setOrientation(Orientation orientation) {
    UiThread::run([&] {
        if (QSplitter* splitter = SplitterOf(this)) {
            // Vertical split bars mean children side by side (Qt::Horizontal); horizontal bars
            // stack them (Qt::Vertical).
            splitter->setOrientation(orientation == verticalSplit ? Qt::Horizontal : Qt::Vertical);
            applySplitBarStyle();
            layout();
        }
    });
    return *this;
}

ISplitCanvas::Orientation ISplitCanvas::orientation() const {
    return UiThread::call([&] {
        QSplitter* splitter = SplitterOf(this);
        // Without a splitter this reports verticalSplit, the default.
        return splitter && splitter->orientation() == Qt::Vertical ? horizontalSplit : verticalSplit;
    });
}

ISplitCanvas& ISplitCanvas::setSplitWindowPercentage(IWindow* child, unsigned long percentage) {
    UiThread::run([&] {
        // An entry set here replaces a share taken from an earlier drag.
        s_->percentages[child] = percentage;
        layout();
    });
    return *this;
}

unsigned long ISplitCanvas::splitWindowPercentage(IWindow* child) const {
    return UiThread::call([&]() -> unsigned long {
        if (auto found = s_->percentages.find(child); found != s_->percentages.end())
            return found->second;
        // Equal share by integer division: three children give 33 each; no children give 0.
        return s_->children.empty() ? 0 : 100 / s_->children.size();
    });
}

ISplitCanvas& ISplitCanvas::setSplitBarThickness(SplitBarArea area, unsigned long thickness) {
    UiThread::run([&] {
        (area == splitBarEdge ? s_->edge : s_->middle) = thickness;
        applySplitBarStyle();
    });
    return *this;
}

ISplitCanvas& ISplitCanvas::setSplitBarColor(SplitBarArea area, const IColor& color) {
    UiThread::run([&] {
        (area == splitBarEdge ? s_->edgeColor : s_->middleColor) = color;
        applySplitBarStyle();
    });
    return *this;
}

IWindow& ISplitCanvas::setLayoutDistorted(unsigned long flagsOn, unsigned long flagsOff) {
    // layoutChanged is dropped and childMinimumSizeChanged set in its place; the other bits pass
    // through unchanged.
    if (flagsOn & layoutChanged)
        flagsOn = (flagsOn & ~static_cast<unsigned long>(layoutChanged)) | childMinimumSizeChanged;
    return IWindow::setLayoutDistorted(flagsOn, flagsOff);
}

IWindow& ISplitCanvas::layout() {
    UiThread::run([&] {
        QSplitter* splitter = SplitterOf(this);
        if (!splitter || s_->children.empty() || s_->applying)
            return;
        // Sizes in the proportions of the percentages; the splitter scales them to its extent.
        QList<int> sizes;
        for (IWindow* child : s_->children)
            sizes.append(static_cast<int>(splitWindowPercentage(child)) * 100);
        // All shares zero gives no proportions to apply, so the current sizes stay.
        if (std::accumulate(sizes.begin(), sizes.end(), 0) == 0)
            return;
        s_->applying = true;
        splitter->setSizes(sizes);
        s_->applying = false;
    });
    return *this;
}

void ISplitCanvas::takePercentagesFromSizes() {
    QSplitter* splitter = SplitterOf(this);
    QList<int> sizes = splitter->sizes();
    long total = std::accumulate(sizes.begin(), sizes.end(), 0L);
    // A zero total, or a widget count that differs from the recorded children, gives no
    // percentages to take.
    if (total <= 0 || sizes.size() != static_cast<qsizetype>(s_->children.size()))
        return;
    unsigned long given = 0;
    for (std::size_t i = 0; i < s_->children.size(); ++i) {
        // Rounded share (size * 100 + total/2) / total, with the last child taking the rest so the
        // sum is 100. Sizes 100, 100, 100 (total 300) give 33, 33 and 34.
        unsigned long share =
            i + 1 == s_->children.size()
                ? 100 - given
                : static_cast<unsigned long>((sizes[static_cast<qsizetype>(i)] * 100L + total / 2) / total);
        // Caps each share at what is left of 100, so the sum never passes 100 and 100 - given
        // cannot wrap for the last child.
        share = std::min(share, 100 - given);
        s_->percentages[s_->children[i]] = share;
        given += share;
    }
}

void ISplitCanvas::applySplitBarStyle() {
    QSplitter* splitter = SplitterOf(this);
    if (!splitter)
        return;
    // The handle width is the sum of the three bands; the update calls repaint every existing bar
    // with the new look.
    splitter->setHandleWidth(static_cast<int>(2 * s_->edge + s_->middle));
    for (int i = 0; i < splitter->count(); ++i)
        splitter->handle(i)->update();
}
