/*
 * Computes the frame rectangle for a window of a given size next to another window on one screen.
 * It tries the four sides in a fixed order for the whole size. Failing that, it takes the side
 * where the size, shrunk to the room, covers the largest area. As a last resort it falls back to
 * the screen's right edge.
 */
#include "helpplacement.h"

#include <QRect>
#include <QSize>
#include <algorithm>

namespace {
// The room left between the help and the window it serves.
constexpr int gap = 8;
// The least size the help is made smaller to, to fit a side.
const QSize smallest(240, 160);
} // namespace

QRect PlaceBeside(const QRect& around, const QSize& size, const QRect& screen) {
    // The room right of, left of, below and above around, in that order of preference.
    const QRect rooms[] = {
        QRect(QPoint(around.right() + 1 + gap, screen.top()), screen.bottomRight()),
        QRect(screen.topLeft(), QPoint(around.left() - 1 - gap, screen.bottom())),
        QRect(QPoint(screen.left(), around.bottom() + 1 + gap), screen.bottomRight()),
        QRect(screen.topLeft(), QPoint(screen.right(), around.top() - 1 - gap)),
    };
    // Clamps edge so that a span of length starting there ends within high; the max keeps the
    // upper bound at least low, as std::clamp requires, so an overlong span starts at low; for
    // example, top 0, bottom 1079, length 400 and edge 900 give 680.
    auto levelWith = [](int edge, int low, int high, int length) {
        return std::clamp(edge, low, std::max(low, high + 1 - length));
    };
    // Sides 0 and 1 are right and left, with the result in the left room pushed against that
    // room's right edge; sides 2 and 3 are below and above, with the one above pushed against its
    // room's bottom.
    auto placeIn = [&](int side, const QSize& fitted) {
        const QRect& room = rooms[side];
        if (side < 2)
            return QRect(QPoint(side == 0 ? room.left() : room.right() + 1 - fitted.width(),
                                levelWith(around.top(), screen.top(), screen.bottom(), fitted.height())),
                         fitted);
        return QRect(QPoint(levelWith(around.left(), screen.left(), screen.right(), fitted.width()),
                            side == 2 ? room.top() : room.bottom() + 1 - fitted.height()),
                     fitted);
    };
    // Each room starts gap pixels past around, so next to a screen edge a room can have zero or
    // negative size and fails this test.
    for (int side = 0; side < 4; ++side)
        if (rooms[side].width() >= size.width() && rooms[side].height() >= size.height())
            return placeIn(side, size);
    // In a direction where size is already under 240 by 160, only size itself is needed.
    const QSize least = smallest.boundedTo(size);
    int best = -1;
    long long bestArea = 0;
    for (int side = 0; side < 4; ++side) {
        if (!rooms[side].isValid())
            continue;
        const QSize fitted = size.boundedTo(rooms[side].size());
        const long long area = static_cast<long long>(fitted.width()) * fitted.height();
        // The strict comparison leaves an equal area to the side tried earlier.
        if (fitted.width() >= least.width() && fitted.height() >= least.height() && area > bestArea) {
            best = side;
            bestArea = area;
        }
    }
    if (best >= 0)
        return placeIn(best, size.boundedTo(rooms[best].size()));
    // Against the screen's right edge, or its left edge when wider than the screen; this place may
    // overlap around.
    return QRect(QPoint(std::max(screen.left(), screen.right() + 1 - size.width()),
                        levelWith(around.top(), screen.top(), screen.bottom(), size.height())),
                 size);
}
