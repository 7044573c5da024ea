#pragma once
// A point in window units (pixels). Window positions count from the top-left corner of the
// parent; drawing in a graphic context counts from the bottom-left corner (see IGraphicContext).

class IPoint {
public:
    constexpr IPoint(long x = 0, long y = 0) : x_(x), y_(y) {}
    constexpr long x() const { return x_; }
    constexpr long y() const { return y_; }
    constexpr bool operator==(const IPoint&) const = default;

private:
    long x_;
    long y_;
};
