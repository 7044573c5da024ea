#pragma once
// Where the help window goes beside the window it serves. The help window places itself through
// it; public so that its rule can be checked on plain rectangles, without a window system.
// Qt's geometry types are only named here: a caller that uses it includes <QRect> itself.

class QRect;
class QSize;

// Where a window with a frame of that size goes beside around (both in screen coordinates) within
// screen, never over it: right of it, else left of it, else below, else above, where the whole
// size fits; else on the side with the most room, made smaller to fit, when that leaves at least
// 240 by 160 (or the whole size when that is smaller); else (no side has even that room) at the
// screen's right edge. Its top (or, below and above, its left edge) level with around's, kept on
// the screen. The result is the frame's place.
QRect PlaceBeside(const QRect& around, const QSize& size, const QRect& screen);
