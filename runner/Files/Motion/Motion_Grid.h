// The motion-planning grid: a regular grid of cells laid over part of the room, cells marked free
// (0) or forbidden (-1), and a breadth-first search for a shortest route of cells between two
// room points, written into a path for an instance to follow. Scripts hold grids by index in the
// grid table; a destroyed grid leaves a null slot that the next creation takes.
#pragma once

#include <cstdint>
#include <vector>

class CInstance;
class CPath;

class CGrid {
public:
    // All cells free. The caller has checked the sizes (MotionGrid_Create).
    CGrid(int32_t left, int32_t top, int32_t hcells, int32_t vcells, int32_t cellwidth, int32_t cellheight);
    virtual ~CGrid();
    CGrid(const CGrid&) = delete;
    CGrid& operator=(const CGrid&) = delete;

    void ClearAll();
    void SetCell(int32_t h, int32_t v, int32_t value);  // out-of-range cells are ignored
    int32_t GetCell(int32_t h, int32_t v) const;        // -1 outside the grid
    // Every cell the room rectangle touches becomes `value`.
    void SetRectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t value);
    void AddInstance(CInstance* instance, bool precise);
    // Searches from the start point's cell to the goal point's cell; on success fills the path
    // (start point, the centres of the cells between, goal point) and answers true.
    bool ComputePath(CPath* path, int32_t xstart, int32_t ystart, int32_t xgoal, int32_t ygoal,
                     bool allowdiag);
    void Draw() const;

    int32_t Left() const { return left; }
    int32_t Top() const { return top; }
    int32_t HCells() const { return hcells; }
    int32_t VCells() const { return vcells; }
    int32_t CellWidth() const { return cellwidth; }
    int32_t CellHeight() const { return cellheight; }

private:
    // The cell column or row of a room coordinate (truncating toward zero), or false when the
    // point lies outside the grid.
    bool CellOf(int32_t x, int32_t y, int32_t* h, int32_t* v) const;
    // The inclusive cell range a room span touches, limited to the grid; false when it is empty.
    bool CellRange(int64_t a1, int64_t a2, int64_t origin, int32_t size, int32_t count, int32_t* first,
                   int32_t* last) const;
    void BuildPath(CPath* path, int32_t hs, int32_t vs, int32_t hg, int32_t vg, int32_t xstart,
                   int32_t ystart, int32_t xgoal, int32_t ygoal, bool allowdiag);
    void ResetReached();

    int32_t left, top, cellwidth, cellheight, hcells, vcells;
    int32_t* cells;  // column by column: cell (h, v) is cells[h * vcells + v]
    int32_t cellCount;
};

// ---- The grid table ----

// A new grid with every cell free, in the first null slot or a new one; its index. -1 (no slot
// taken) when a count or a cell size is below 1 or the number of cells does not fit 32 bits.
int32_t MotionGrid_Create(int32_t left, int32_t top, int32_t hcells, int32_t vcells, int32_t cellwidth,
                          int32_t cellheight);
void MotionGrid_Destroy(int32_t index);
void MotionGrid_DestroyAll();
// The grid in the slot, or null.
CGrid* MotionGrid_Get(int32_t index);
int32_t MotionGrid_Count();

// An index outside the table or naming a null slot does nothing (reads give -1).
void MotionGrid_ClearAll(int32_t index);
void MotionGrid_ClearCell(int32_t index, int32_t h, int32_t v);
void MotionGrid_AddCell(int32_t index, int32_t h, int32_t v);
int32_t MotionGrid_GetCell(int32_t index, int32_t h, int32_t v);
void MotionGrid_ClearRectangle(int32_t index, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void MotionGrid_AddRectangle(int32_t index, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void MotionGrid_AddInstance(int32_t index, CInstance* instance, bool precise);
// False for a missing grid or a null path.
bool MotionGrid_Path(int32_t index, CPath* path, int32_t xstart, int32_t ystart, int32_t xgoal, int32_t ygoal,
                     bool allowdiag);
void MotionGrid_Draw(int32_t index);
// Copies every cell into the ds_grid of the same size; reports (not fatally) a bad index or a size
// mismatch.
void MotionGrid_ToDsGrid(int32_t index, int32_t dsGridIndex);
// The cells as the values a ds_grid of width × height receives (row by row: value of column h, row
// v at v × width + h). False for a missing grid; false, reported as a size mismatch, when the grid
// is not width × height cells.
bool MotionGrid_CellValues(int32_t index, int32_t width, int32_t height, std::vector<double>* values);
