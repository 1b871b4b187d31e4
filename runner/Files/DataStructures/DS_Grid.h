// ds_grid: two-dimensional grids of values, by index. Cell (x, y) is element x + y * width (rows
// of `width` cells, row 0 first); a new cell is the real 0. Rectangles are two corners in any
// order, disks a centre and a radius in doubles; both are clipped to the grid and walked column
// by column (x outer, y inner). Also the direct cell entries that compiled code calls.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"
#include "Files/DataStructures/DS_Common.h"

// The operation applied to a cell.
enum DsGridOp : int32_t {
    DsGridOp_Set = 1,
    DsGridOp_Add = 2,
    DsGridOp_Multiply = 3,
};

class CDS_Grid : public DsAllocated {
public:
    CDS_Grid(int32_t width, int32_t height) { SetSize(width, height); }
    ~CDS_Grid() { Free(); }
    CDS_Grid(const CDS_Grid&) = delete;
    CDS_Grid& operator=(const CDS_Grid&) = delete;

    int32_t Width() const { return width; }
    int32_t Height() const { return height; }
    bool Contains(int32_t x, int32_t y) const { return x >= 0 && x < width && y >= 0 && y < height; }
    // Cell (x, y) in place; the caller has checked Contains.
    ScriptValue* Cell(int32_t x, int32_t y) const {
        return &cells[static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(width)];
    }

    // Releases every cell; both sizes non-zero: width * height fresh cells of the real 0. Sizes
    // below 0 count as 0 (the creating paths refuse them first).
    void SetSize(int32_t width, int32_t height);
    void Free() { SetSize(0, 0); }
    // New size keeping the cells both sizes share; the others are the real 0.
    void Resize(int32_t width, int32_t height);
    void Copy(const CDS_Grid* source);
    void Clear(const ScriptValue* value);
    // A counted copy in cell (x, y); the caller has checked Contains.
    void SetCell(int32_t x, int32_t y, const ScriptValue* value) { Ds_StoreCopy(Cell(x, y), value); }

    static void ApplyToCell(DsGridOp op, ScriptValue* cell, const ScriptValue* value);
    // ApplyToCell on (x, y), or the out-of-bounds write message for grid `index`.
    void OperateCell(int32_t index, DsGridOp op, int32_t x, int32_t y, const ScriptValue* value);
    void OperateRegion(DsGridOp op, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const ScriptValue* value);
    void OperateDisk(DsGridOp op, double xm, double ym, double r, const ScriptValue* value);
    // The source's rectangle (x1, y1)-(x2, y2) onto this grid at (x, y); the source may be this
    // grid, in which case an overlapping region is read before it is overwritten.
    void OperateGridRegion(DsGridOp op, const CDS_Grid* source, int32_t x1, int32_t y1, int32_t x2,
                           int32_t y2, int32_t x, int32_t y);
    // width * height * 8 random swaps (four draws each).
    void Shuffle();
    // Reorders whole rows by the cells of `column`: sign 1 ascending, -1 descending. A column
    // outside the grid changes nothing.
    void Sort(int32_t column, int sign);

    // Statistics and searches (the out value is the built-in's result).
    void RegionSum(ScriptValue* out, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
    void RegionMean(ScriptValue* out, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
    void RegionMax(ScriptValue* out, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
    void RegionMin(ScriptValue* out, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
    void DiskSum(ScriptValue* out, double xm, double ym, double r) const;
    void DiskMean(ScriptValue* out, double xm, double ym, double r) const;
    void DiskMax(ScriptValue* out, double xm, double ym, double r) const;
    void DiskMin(ScriptValue* out, double xm, double ym, double r) const;
    void ValueExists(ScriptValue* out, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                     const ScriptValue* value) const;
    void ValueX(ScriptValue* out, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                const ScriptValue* value) const;
    void ValueY(ScriptValue* out, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                const ScriptValue* value) const;
    void ValueDiskExists(ScriptValue* out, double xm, double ym, double r, const ScriptValue* value) const;
    void ValueDiskX(ScriptValue* out, double xm, double ym, double r, const ScriptValue* value) const;
    void ValueDiskY(ScriptValue* out, double xm, double ym, double r, const ScriptValue* value) const;

    // Header 602, width, height, then the cells column by column.
    char* WriteToString() const;
    // False, with the grid unchanged, for a text that is not a grid's or whose size its bytes
    // cannot hold.
    bool ReadFromString(const char* text, bool legacy);
    void MarkObjects(DsMarkFn mark, void* context) const;

    // The covered cells of a rectangle or disk, in walk order: visit(x, y, cell) answers false to
    // stop the walk.
    template <typename F>
    void WalkRegion(int32_t x1, int32_t y1, int32_t x2, int32_t y2, F&& visit) const;
    template <typename F>
    void WalkDisk(double xm, double ym, double r, F&& visit) const;

private:
    ScriptValue* cells = nullptr;  // null when either size is 0
    int32_t width = 0;
    int32_t height = 0;
};

template <typename F>
void CDS_Grid::WalkRegion(int32_t x1, int32_t y1, int32_t x2, int32_t y2, F&& visit) const {
    const int32_t xa = x1 < x2 ? x1 : x2, xb = x1 < x2 ? x2 : x1;
    const int32_t ya = y1 < y2 ? y1 : y2, yb = y1 < y2 ? y2 : y1;
    const int32_t xlo = xa > 0 ? xa : 0, xhi = xb < width - 1 ? xb : width - 1;
    const int32_t ylo = ya > 0 ? ya : 0, yhi = yb < height - 1 ? yb : height - 1;
    for (int32_t x = xlo; x <= xhi; ++x)
        for (int32_t y = ylo; y <= yhi; ++y)
            if (!visit(x, y, Cell(x, y))) return;
}

// Declared here, defined beside the grid (it needs <cmath>).
bool DsGrid_DiskBox(const CDS_Grid* grid, double xm, double ym, double r, int32_t box[4]);

template <typename F>
void CDS_Grid::WalkDisk(double xm, double ym, double r, F&& visit) const {
    int32_t box[4];
    if (!DsGrid_DiskBox(this, xm, ym, r, box)) return;
    const double r2 = r * r;
    for (int32_t x = box[0]; x <= box[1]; ++x) {
        for (int32_t y = box[2]; y <= box[3]; ++y) {
            const double dx = x - xm, dy = y - ym;
            if (dy * dy + dx * dx <= r2 && !visit(x, y, Cell(x, y))) return;
        }
    }
}

// The grid at `index`, or null.
CDS_Grid* DsGrid_Get(int32_t index);

// The grid access checks of the single-cell entries: on at start, switched by the release mode
// (SetDsGridAccessChecks in Function_DataStructures.h). While they are on, the grid maximum and
// minimum also warn about a string candidate followed by a real.
extern bool DsGridAccessChecks;

// ---- What other areas ask of grids ----

// The grid's width and height; false when the index names no grid.
bool DsGrid_Size(int32_t index, int32_t* width, int32_t* height);
// Sets cell (x, y) to a real; nothing for a missing grid or a cell outside it.
void DsGrid_SetReal(int32_t index, int32_t x, int32_t y, double value);
// A new width × height grid in the lowest free slot, every cell 0 (no cells when a size is 0).
// A negative size or more than 2^31 - 1 cells reports "ds_grid_create: Illegal size", takes no
// slot and answers -1. Also the direct entry of ds_grid_create.
int32_t DsGrid_Create(int32_t width, int32_t height);
// Sets cell (x, y) to a copy of the string; nothing for a missing grid or a cell outside it.
void DsGrid_SetString(int32_t index, int32_t x, int32_t y, const char* text);

// ---- The direct entries of ds_grid_get and ds_grid_set for compiled code ----

// Cell (x, y) of the grid, for the caller to copy at once. With the checks on: a missing grid
// reports "Data structure with index does not exist."; x or y outside the grid (negative ones
// included) writes the read message to the message console and gives cell (0, 0). Never null:
// where there is no cell to give (a missing grid, an empty one, or any miss with the checks off)
// the answer is a scratch cell made undefined on every such call.
const ScriptValue* DsGrid_GetCellRef(int32_t index, int32_t x, int32_t y);
// Releases cell (x, y) and stores a counted copy of the value. With the checks on: a missing grid
// reports the common error and a cell outside writes the write message; either way nothing is
// stored. With the checks off a miss is silent and stores nothing.
void DsGrid_SetCell(int32_t index, int32_t x, int32_t y, const ScriptValue* value);

// The out-of-range texts of single-cell reads and writes (grid, x, y, width, height).
extern const char* const DsGridReadOutOfBounds;
extern const char* const DsGridWriteOutOfBounds;

// Back to the start state: checks on, the scratch cell released.
void DsGrid_ResetState();
