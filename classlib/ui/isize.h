#pragma once
// A width and a height in window units (pixels).

class ISize {
public:
    constexpr ISize(long width = 0, long height = 0) : width_(width), height_(height) {}
    constexpr long width() const { return width_; }
    constexpr long height() const { return height_; }
    constexpr bool operator==(const ISize&) const = default;

private:
    long width_;
    long height_;
};
