#pragma once
// A rectangle given by its minimum corner (inclusive) and maximum corner (exclusive), so
// IRectangle(0, 0, w, h) covers a window of size w by h.

#include "ipoint.h"
#include "isize.h"

class IRectangle {
public:
    constexpr IRectangle() = default;
    constexpr IRectangle(long minX, long minY, long maxX, long maxY)
        : minX_(minX), minY_(minY), maxX_(maxX), maxY_(maxY) {}
    constexpr IRectangle(const IPoint& position, const ISize& size)
        : IRectangle(position.x(), position.y(), position.x() + size.width(), position.y() + size.height()) {}

    constexpr long minX() const { return minX_; }
    constexpr long minY() const { return minY_; }
    constexpr long maxX() const { return maxX_; }
    constexpr long maxY() const { return maxY_; }
    constexpr long width() const { return maxX_ - minX_; }
    constexpr long height() const { return maxY_ - minY_; }
    constexpr IPoint minXMinY() const { return IPoint(minX_, minY_); }
    constexpr ISize size() const { return ISize(width(), height()); }
    // The same size with its minimum corner at p.
    constexpr IRectangle movedTo(const IPoint& p) const { return IRectangle(p, size()); }
    constexpr bool operator==(const IRectangle&) const = default;

private:
    long minX_ = 0;
    long minY_ = 0;
    long maxX_ = 0;
    long maxY_ = 0;
};
