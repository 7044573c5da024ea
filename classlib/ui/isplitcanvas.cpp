#include "isplitcanvas.h"

#include "qtconvert.h"
#include "uithread.h"

#include <QSplitter>
#include <algorithm>
#include <map>
#include <numeric>
#include <vector>

struct ISplitCanvas::Split {
    std::vector<IWindow*> children;
    std::map<IWindow*, unsigned long> percentages;
    unsigned long edge = 2;
    unsigned long middle = 2;
    IColor edgeColor = IColor(IColor::paleGray);
    IColor middleColor = IColor(IColor::darkGray);
    bool applying = false;
};

namespace {
QSplitter* SplitterOf(const IWindow* window) {
    return static_cast<QSplitter*>(window->qtWidget());
}
} // namespace

ISplitCanvas::ISplitCanvas(unsigned long id, IWindow* parent, IWindow* owner, const IRectangle& rect,
                           unsigned long style)
    : s_(std::make_unique<Split>()) {
    UiThread::run([&] {
        auto* splitter = new QSplitter(Qt::Horizontal);
        splitter->setChildrenCollapsible(true);
        splitter->setOpaqueResize(true);
        QObject::connect(splitter, &QSplitter::splitterMoved, [this] { takePercentagesFromSizes(); });
        initialize(splitter, id, parent, owner);
        if (rect.width() > 0 || rect.height() > 0)
            moveSizeTo(rect);
        splitter->setVisible(style & visible);
        applySplitBarStyle();
    });
}

ISplitCanvas::~ISplitCanvas() = default;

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
        return splitter && splitter->orientation() == Qt::Vertical ? horizontalSplit : verticalSplit;
    });
}

ISplitCanvas& ISplitCanvas::setSplitWindowPercentage(IWindow* child, unsigned long percentage) {
    UiThread::run([&] {
        s_->percentages[child] = percentage;
        layout();
    });
    return *this;
}

unsigned long ISplitCanvas::splitWindowPercentage(IWindow* child) const {
    return UiThread::call([&]() -> unsigned long {
        if (auto found = s_->percentages.find(child); found != s_->percentages.end())
            return found->second;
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
    if (total <= 0 || sizes.size() != static_cast<qsizetype>(s_->children.size()))
        return;
    unsigned long given = 0;
    for (std::size_t i = 0; i < s_->children.size(); ++i) {
        unsigned long share =
            i + 1 == s_->children.size()
                ? 100 - given
                : static_cast<unsigned long>((sizes[static_cast<qsizetype>(i)] * 100L + total / 2) / total);
        share = std::min(share, 100 - given);
        s_->percentages[s_->children[i]] = share;
        given += share;
    }
}

void ISplitCanvas::applySplitBarStyle() {
    QSplitter* splitter = SplitterOf(this);
    if (!splitter)
        return;
    unsigned long width = 2 * s_->edge + s_->middle;
    splitter->setHandleWidth(static_cast<int>(width));
    if (width == 0)
        return;
    // Edge, middle, edge as hard stops of a gradient across the bar.
    double a = double(s_->edge) / width, b = double(s_->edge + s_->middle) / width;
    QString edge = toQt(s_->edgeColor).name(), middle = toQt(s_->middleColor).name();
    QString across = splitter->orientation() == Qt::Horizontal ? QStringLiteral("x1:0, y1:0, x2:1, y2:0")
                                                               : QStringLiteral("x1:0, y1:0, x2:0, y2:1");
    splitter->setStyleSheet(QStringLiteral("QSplitter::handle { background: qlineargradient(%1, stop:0 %2, "
                                           "stop:%3 %2, stop:%4 %5, stop:%6 %5, stop:%7 %2, stop:1 %2); }")
                                .arg(across, edge)
                                .arg(a)
                                .arg(a + 0.0001)
                                .arg(middle)
                                .arg(b)
                                .arg(b + 0.0001));
}
