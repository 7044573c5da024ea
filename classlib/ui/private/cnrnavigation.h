#pragma once
// Layer-internal helpers of the container's widget for the keyboard as list views have it on a
// desktop: finding a line by typing the first letters of its text, and a selection that is drawn
// in a colour of its own while the container does not have the focus.

#include "layeronly.h"

#include <QElapsedTimer>
#include <QPalette>
#include <QString>

class QTreeWidget;

// Typing the start of a line's text moves to the next line whose text starts with it (case
// blind, wrapping at the end). Letters typed in quick succession (the desktop's keyboard input
// interval) make one text; typing the same letter again and again steps through the lines that
// start with it.
class TypeToFind {
public:
    // The row to move to after typed arrived, searching the texts of column from the row after
    // (a new text or a repeated letter) or at (a longer text) currentRow; -1 when none matches.
    int Next(const QTreeWidget& lines, int column, int currentRow, const QString& typed);

private:
    QElapsedTimer clock_;
    QString text_;
};

// The palette with which a container draws its selection: the desktop's, unless the desktop gives
// no inactive selection colour of its own (the same as the active one), in which case the
// selection of a container without the focus is drawn grey with the normal text colour, so that
// the container with the focus stands out.
QPalette WithInactiveSelection(const QPalette& desktop);
