/*
 * Maps the library's colour numbers to red, green and blue through a table indexed by the number.
 */
#include "icolor.h"

#include <iterator>

namespace {
struct Rgb {
    unsigned char r, g, b;
};
// Indexed by IColor::Color.
constexpr Rgb numbered[] = {
    {255, 255, 255}, {0, 0, 0},     {0, 0, 255},     {255, 0, 0},     {255, 0, 255}, {0, 255, 0},
    {0, 255, 255},   {255, 255, 0}, {131, 131, 131}, {0, 0, 128},     {128, 0, 0},   {128, 0, 128},
    {0, 128, 0},     {0, 128, 128}, {128, 128, 0},   {204, 204, 204},
};
} // namespace

IColor::IColor(Color number) {
    // A number outside the table gives black; for example a cast 16, or a negative number, which
    // the size_t cast makes huge.
    Rgb rgb = static_cast<std::size_t>(number) < std::size(numbered) ? numbered[number] : numbered[black];
    red_ = rgb.r;
    green_ = rgb.g;
    blue_ = rgb.b;
}
