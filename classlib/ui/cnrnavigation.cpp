/*
 * Helps with keyboard work in a flat tree list. TypeToFind gathers keys typed quickly one after
 * another into a prefix and finds the next top-level row whose column starts with it, wrapping
 * around. WithInactiveSelection keeps a selection visible while its window is inactive.
 */
#include "cnrnavigation.h"

#include <QApplication>
#include <QTreeWidget>

int TypeToFind::Next(const QTreeWidget& lines, int column, int currentRow, const QString& typed) {
    if (typed.isEmpty())
        return -1;
    // On the first call, or once more than the keyboard input interval has passed since the last
    // key, the search starts a new text.
    if (!clock_.isValid() || clock_.elapsed() > QApplication::keyboardInputInterval())
        text_.clear();
    clock_.restart();
    text_ += typed;
    // "aaa" is the letter a three times, not a name that starts with three a's.
    bool repeated = text_.size() > 1 && text_.count(text_.front()) == text_.size();
    QString wanted = repeated ? QString(text_.front()) : text_;
    int count = lines.topLevelItemCount();
    if (count == 0)
        return -1;
    // A single or repeated letter moves past the current row, so pressing a again and again steps
    // through the rows starting with a. A longer prefix stays on the current row while it still
    // matches.
    bool fromNext = text_.size() == 1 || repeated || currentRow < 0;
    int start = currentRow < 0 ? 0 : fromNext ? currentRow + 1 : currentRow;
    for (int step = 0; step < count; ++step) {
        // The modulo wraps past the last row back to row 0, so every row is tried exactly once.
        int row = (start + step) % count;
        if (lines.topLevelItem(row)->text(column).startsWith(wanted, Qt::CaseInsensitive))
            return row;
    }
    return -1;
}

QPalette WithInactiveSelection(const QPalette& desktop) {
    QPalette palette = desktop;
    // When the desktop already shows inactive selections in their own color, the palette is kept
    // as it is.
    if (desktop.color(QPalette::Inactive, QPalette::Highlight) !=
        desktop.color(QPalette::Active, QPalette::Highlight))
        return palette;
    // Midlight marks the inactive selection, and Text keeps its letters readable on that lighter
    // background.
    palette.setColor(QPalette::Inactive, QPalette::Highlight,
                     desktop.color(QPalette::Active, QPalette::Midlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     desktop.color(QPalette::Active, QPalette::Text));
    return palette;
}
