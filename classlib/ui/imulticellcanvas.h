#pragma once
// A canvas that places its children in a grid of cells (columns and rows counted from 1); a
// child may span several columns and rows. A column's width (a row's height) is at least what
// is set for it, else the default cell size of 10, and at least what its children need; a
// column (row) marked expandable takes a share of the space left over. Tab goes through the
// children as the eye reads the cells: row by row, each row from left to right.

#include "iwindow.h"

#include <memory>

class IMultiCellCanvas : public IWindow {
public:
    enum Style : unsigned long { visible = 0x1 };
    static constexpr unsigned long defaultStyle() { return visible; }
    static constexpr long defaultCellSize = 10;

    IMultiCellCanvas(unsigned long id, IWindow* parent, IWindow* owner, const IRectangle& rect = IRectangle(),
                     unsigned long style = defaultStyle());
    ~IMultiCellCanvas() override;

    IMultiCellCanvas& addToCell(IWindow* window, unsigned long column, unsigned long row,
                                unsigned long columnsSpanned = 1, unsigned long rowsSpanned = 1);
    IMultiCellCanvas& setColumnWidth(unsigned long column, long width, bool expandable = false);
    IMultiCellCanvas& setRowHeight(unsigned long row, long height, bool expandable = false);
    long columnWidth(unsigned long column) const;
    long rowHeight(unsigned long row) const;
    bool isColumnExpandable(unsigned long column) const;
    bool isRowExpandable(unsigned long row) const;

private:
    void giveDefaultSizes(unsigned long columns, unsigned long rows);

    struct Cells;
    std::unique_ptr<Cells> c_;
};
