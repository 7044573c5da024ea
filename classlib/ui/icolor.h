#pragma once
// A colour, by red, green and blue or by the class library's colour numbers.

class IColor {
public:
    // The class library's numbers; each stands for one fixed colour.
    enum Color {
        white = 0,
        black,
        blue,
        red,
        pink,
        green,
        cyan,
        yellow,
        darkGray,
        darkBlue,
        darkRed,
        darkPink,
        darkGreen,
        darkCyan,
        brown,
        paleGray,
    };

    constexpr IColor() = default;
    IColor(Color number);
    constexpr IColor(unsigned char red, unsigned char green, unsigned char blue)
        : red_(red), green_(green), blue_(blue) {}

    constexpr unsigned char redMix() const { return red_; }
    constexpr unsigned char greenMix() const { return green_; }
    constexpr unsigned char blueMix() const { return blue_; }
    constexpr bool operator==(const IColor&) const = default;

private:
    unsigned char red_ = 0;
    unsigned char green_ = 0;
    unsigned char blue_ = 0;
};
