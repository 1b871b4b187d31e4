#include "Files/Motion/Motion_Grid.h"

#include <cstring>
#include <vector>

#include "Files/Code/Code_ErrorReport.h"
#include "Files/DataStructures/DS_Grid.h"
#include "Files/Graphics/Draw_Interface.h"
#include "Files/Object/Object_Collision.h"
#include "Files/Path/Path_Class.h"
#include "Files/Room/Room_Collision.h"
#include "Platform/MemoryManager.h"
#include "Platform/cARRAY.h"

namespace {
cARRAY_CLASS<CGrid> g_grids;

// The search queue: one first-in first-out ring of cell indices shared by every grid. It takes
// 4,096 entries at its first push, doubles whenever a push would fill it, and keeps its storage.
struct SearchQueue {
    std::vector<int32_t> ring;
    size_t head = 0;
    size_t tail = 0;

    void Clear() { head = tail = 0; }
    bool Empty() const { return head == tail; }
    void Push(int32_t cell) {
        if (ring.empty()) ring.resize(4096);
        if ((tail + 1) % ring.size() == head) {
            std::vector<int32_t> grown(ring.size() * 2);
            size_t n = 0;
            for (size_t i = head; i != tail; i = (i + 1) % ring.size())
                grown[n++] = ring[i];
            ring.swap(grown);
            head = 0;
            tail = n;
        }
        ring[tail] = cell;
        tail = (tail + 1) % ring.size();
    }
    int32_t Pop() {
        int32_t cell = ring[head];
        head = (head + 1) % ring.size();
        return cell;
    }
};
SearchQueue g_queue;

int64_t TruncDiv(int64_t a, int64_t b) {
    return a / b;
}  // C++ division truncates toward zero
}  // namespace

CGrid::CGrid(int32_t left, int32_t top, int32_t hcells, int32_t vcells, int32_t cellwidth, int32_t cellheight)
    : left(left), top(top), cellwidth(cellwidth), cellheight(cellheight), hcells(hcells), vcells(vcells) {
    cellCount = hcells * vcells;
    cells = static_cast<int32_t*>(MM_ALLOC(sizeof(int32_t) * static_cast<size_t>(cellCount), true));
}

CGrid::~CGrid() {
    MM_FREE(cells);
}

void CGrid::ClearAll() {
    memset(cells, 0, sizeof(int32_t) * static_cast<size_t>(cellCount));
}

void CGrid::SetCell(int32_t h, int32_t v, int32_t value) {
    if (h < 0 || h >= hcells || v < 0 || v >= vcells) return;
    cells[h * vcells + v] = value;
}

int32_t CGrid::GetCell(int32_t h, int32_t v) const {
    if (h < 0 || h >= hcells || v < 0 || v >= vcells) return -1;
    return cells[h * vcells + v];
}

bool CGrid::CellRange(int64_t a1, int64_t a2, int64_t origin, int32_t size, int32_t count, int32_t* first,
                      int32_t* last) const {
    int64_t lo = a1 < a2 ? a1 : a2, hi = a1 < a2 ? a2 : a1;
    int64_t f = TruncDiv(lo - origin, size), l = TruncDiv(hi - origin, size);
    if (l > count - 1) l = count - 1;
    if (f < 0) f = 0;
    if (f > l) return false;
    *first = static_cast<int32_t>(f);
    *last = static_cast<int32_t>(l);
    return true;
}

void CGrid::SetRectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t value) {
    int32_t h0, h1, v0, v1;
    if (!CellRange(x1, x2, left, cellwidth, hcells, &h0, &h1) ||
        !CellRange(y1, y2, top, cellheight, vcells, &v0, &v1))
        return;
    for (int32_t h = h0; h <= h1; ++h)
        for (int32_t v = v0; v <= v1; ++v)
            cells[h * vcells + v] = value;
}

void CGrid::AddInstance(CInstance* instance, bool precise) {
    int32_t bl, bt, br, bb;
    if (!instance || !Collision_InstanceBox(instance, &bl, &bt, &br, &bb)) return;
    int32_t h0, h1, v0, v1;
    if (!CellRange(bl, br, left, cellwidth, hcells, &h0, &h1) ||
        !CellRange(bt, bb, top, cellheight, vcells, &v0, &v1))
        return;
    for (int32_t h = h0; h <= h1; ++h)
        for (int32_t v = v0; v <= v1; ++v) {
            int32_t& cell = cells[h * vcells + v];
            if (!precise) {
                cell = -1;
                continue;
            }
            if (cell == -1) continue;
            float x1 = static_cast<float>(static_cast<int64_t>(left) + static_cast<int64_t>(h) * cellwidth);
            float y1 = static_cast<float>(static_cast<int64_t>(top) + static_cast<int64_t>(v) * cellheight);
            float x2 =
                static_cast<float>(static_cast<int64_t>(left) + static_cast<int64_t>(h + 1) * cellwidth - 1);
            float y2 =
                static_cast<float>(static_cast<int64_t>(top) + static_cast<int64_t>(v + 1) * cellheight - 1);
            if (Instance_CollisionRectangle(instance, x1, y1, x2, y2, true)) cell = -1;
        }
}

bool CGrid::CellOf(int32_t x, int32_t y, int32_t* h, int32_t* v) const {
    int64_t dx = static_cast<int64_t>(x) - left, dy = static_cast<int64_t>(y) - top;
    if (dx < 0 || dx >= static_cast<int64_t>(cellwidth) * hcells) return false;
    if (dy < 0 || dy >= static_cast<int64_t>(cellheight) * vcells) return false;
    *h = static_cast<int32_t>(dx / cellwidth);
    *v = static_cast<int32_t>(dy / cellheight);
    return true;
}

void CGrid::ResetReached() {
    for (int32_t i = 0; i < cellCount; ++i)
        if (cells[i] > 0) cells[i] = 0;
}

bool CGrid::ComputePath(CPath* path, int32_t xstart, int32_t ystart, int32_t xgoal, int32_t ygoal,
                        bool allowdiag) {
    g_queue.Clear();
    int32_t hs, vs, hg, vg;
    if (!CellOf(xstart, ystart, &hs, &vs) || cells[hs * vcells + vs] == -1) return false;
    if (!CellOf(xgoal, ygoal, &hg, &vg) || cells[hg * vcells + vg] == -1) return false;
    const int32_t start = hs * vcells + vs, goal = hg * vcells + vg;
    cells[start] = 1;
    g_queue.Push(start);
    bool found = false;
    while (!g_queue.Empty()) {
        int32_t c = g_queue.Pop();
        if (c == goal) {
            found = true;
            break;
        }
        int32_t h = c / vcells, v = c % vcells;
        int32_t n = cells[c] + 1;
        bool hasL = h > 0, hasR = h<hcells - 1, hasU = v> 0, hasD = v < vcells - 1;
        int32_t cl = c - vcells, cr = c + vcells, cu = c - 1, cd = c + 1;
        bool freeL = hasL && cells[cl] == 0, freeR = hasR && cells[cr] == 0;
        bool freeU = hasU && cells[cu] == 0, freeD = hasD && cells[cd] == 0;
        bool freeDL = hasL && hasD && cells[cl + 1] == 0, freeUL = hasL && hasU && cells[cl - 1] == 0;
        bool freeDR = hasR && hasD && cells[cr + 1] == 0, freeUR = hasR && hasU && cells[cr - 1] == 0;
        auto reach = [n](int32_t* cellsArray, int32_t cell) {
            cellsArray[cell] = n;
            g_queue.Push(cell);
        };
        if (freeL) reach(cells, cl);
        if (freeR) reach(cells, cr);
        if (freeU) reach(cells, cu);
        if (freeD) reach(cells, cd);
        if (allowdiag) {
            if (freeDL && freeD && freeL) reach(cells, cl + 1);
            if (freeUL && freeU && freeL) reach(cells, cl - 1);
            if (freeDR && freeD && freeR) reach(cells, cr + 1);
            if (freeUR && freeU && freeR) reach(cells, cr - 1);
        }
    }
    if (found) BuildPath(path, hs, vs, hg, vg, xstart, ystart, xgoal, ygoal, allowdiag);
    ResetReached();
    return found;
}

void CGrid::BuildPath(CPath* path, int32_t hs, int32_t vs, int32_t hg, int32_t vg, int32_t xstart,
                      int32_t ystart, int32_t xgoal, int32_t ygoal, bool allowdiag) {
    path->Clear();
    path->SetKind(0);
    path->SetClosed(false);
    path->AddPoint(static_cast<float>(xgoal), static_cast<float>(ygoal), 100.0f);
    // The neighbour order of the walk back: left, right, up, down, then the diagonals.
    static const int32_t kSteps[8][2] = {{-1, 0}, {1, 0}, {0, -1},  {0, 1},
                                         {-1, 1}, {1, 1}, {-1, -1}, {1, -1}};
    int32_t h = hg, v = vg;
    while (h != hs || v != vs) {
        int32_t want = cells[h * vcells + v] - 1;
        bool moved = false;
        for (int k = 0; k < (allowdiag ? 8 : 4) && !moved; ++k) {
            int32_t nh = h + kSteps[k][0], nv = v + kSteps[k][1];
            if (GetCell(nh, nv) != want) continue;
            // A diagonal step never passes between two forbidden cells: the search never took
            // one, and a walk back through another cell of the same distance must not either.
            if (k >= 4 && (GetCell(nh, v) == -1 || GetCell(h, nv) == -1)) continue;
            h = nh;
            v = nv;
            moved = true;
        }
        if (!moved) break;  // cannot happen for a cell the search reached
        if (h != hs || v != vs) {
            int64_t cx = static_cast<int64_t>(left) + static_cast<int64_t>(h) * cellwidth + cellwidth / 2;
            int64_t cy = static_cast<int64_t>(top) + static_cast<int64_t>(v) * cellheight + cellheight / 2;
            path->AddPoint(static_cast<float>(cx), static_cast<float>(cy), 100.0f);
        }
    }
    path->AddPoint(static_cast<float>(xstart), static_cast<float>(ystart), 100.0f);
    path->Reverse();
}

void CGrid::Draw() const {
    DrawInterface* draw = Draw_Get();
    for (int32_t h = 0; h < hcells; ++h)
        for (int32_t v = 0; v < vcells; ++v) {
            float x1 = static_cast<float>(static_cast<int64_t>(left) + static_cast<int64_t>(h) * cellwidth);
            float y1 = static_cast<float>(static_cast<int64_t>(top) + static_cast<int64_t>(v) * cellheight);
            float x2 =
                static_cast<float>(static_cast<int64_t>(left) + static_cast<int64_t>(h + 1) * cellwidth);
            float y2 =
                static_cast<float>(static_cast<int64_t>(top) + static_cast<int64_t>(v + 1) * cellheight);
            uint32_t colour = cells[h * vcells + v] == -1 ? 255u : 32768u;
            draw->RectangleColour(x1, y1, x2, y2, colour, colour, colour, colour, false);
        }
}

// ---- The grid table ----

int32_t MotionGrid_Create(int32_t left, int32_t top, int32_t hcells, int32_t vcells, int32_t cellwidth,
                          int32_t cellheight) {
    if (hcells < 1 || vcells < 1 || cellwidth < 1 || cellheight < 1) return -1;
    if (static_cast<int64_t>(hcells) * vcells > INT32_MAX) return -1;
    int32_t index = -1;
    for (int32_t i = 0; i < g_grids.GetLength(); ++i)
        if (!g_grids[i]) {
            index = i;
            break;
        }
    if (index < 0) {
        index = g_grids.GetLength();
        g_grids.SetLength(index + 1);
    }
    g_grids[index] = new CGrid(left, top, hcells, vcells, cellwidth, cellheight);
    return index;
}

CGrid* MotionGrid_Get(int32_t index) {
    return g_grids.Get(index);
}

int32_t MotionGrid_Count() {
    return g_grids.GetLength();
}

void MotionGrid_Destroy(int32_t index) {
    if (!MotionGrid_Get(index)) return;
    delete g_grids[index];
    g_grids[index] = nullptr;
}

void MotionGrid_DestroyAll() {
    g_grids.Clear();
}

void MotionGrid_ClearAll(int32_t index) {
    if (CGrid* g = MotionGrid_Get(index)) g->ClearAll();
}

void MotionGrid_ClearCell(int32_t index, int32_t h, int32_t v) {
    if (CGrid* g = MotionGrid_Get(index)) g->SetCell(h, v, 0);
}

void MotionGrid_AddCell(int32_t index, int32_t h, int32_t v) {
    if (CGrid* g = MotionGrid_Get(index)) g->SetCell(h, v, -1);
}

int32_t MotionGrid_GetCell(int32_t index, int32_t h, int32_t v) {
    CGrid* g = MotionGrid_Get(index);
    return g ? g->GetCell(h, v) : -1;
}

void MotionGrid_ClearRectangle(int32_t index, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (CGrid* g = MotionGrid_Get(index)) g->SetRectangle(x1, y1, x2, y2, 0);
}

void MotionGrid_AddRectangle(int32_t index, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (CGrid* g = MotionGrid_Get(index)) g->SetRectangle(x1, y1, x2, y2, -1);
}

void MotionGrid_AddInstance(int32_t index, CInstance* instance, bool precise) {
    if (CGrid* g = MotionGrid_Get(index)) g->AddInstance(instance, precise);
}

bool MotionGrid_Path(int32_t index, CPath* path, int32_t xstart, int32_t ystart, int32_t xgoal, int32_t ygoal,
                     bool allowdiag) {
    CGrid* g = MotionGrid_Get(index);
    if (!g || !path) return false;
    return g->ComputePath(path, xstart, ystart, xgoal, ygoal, allowdiag);
}

void MotionGrid_Draw(int32_t index) {
    if (CGrid* g = MotionGrid_Get(index)) g->Draw();
}

bool MotionGrid_CellValues(int32_t index, int32_t width, int32_t height, std::vector<double>* values) {
    CGrid* g = MotionGrid_Get(index);
    if (!g) return false;
    if (width != g->HCells() || height != g->VCells()) {
        Error_ReportScriptError("Error, grid sizes do not match (mp_grid_to_ds_grid) ", false);
        return false;
    }
    values->assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0.0);
    for (int32_t v = 0; v < height; ++v)
        for (int32_t h = 0; h < width; ++h)
            (*values)[static_cast<size_t>(v) * static_cast<size_t>(width) + static_cast<size_t>(h)] =
                g->GetCell(h, v);
    return true;
}

void MotionGrid_ToDsGrid(int32_t index, int32_t dsGridIndex) {
    int32_t width = 0, height = 0;
    if (!MotionGrid_Get(index) || !DsGrid_Size(dsGridIndex, &width, &height)) {
        Error_ReportScriptError("Invalid source or destination grid", false);
        return;
    }
    std::vector<double> values;
    if (!MotionGrid_CellValues(index, width, height, &values)) return;
    for (int32_t v = 0; v < height; ++v)
        for (int32_t h = 0; h < width; ++h)
            DsGrid_SetReal(
                dsGridIndex, h, v,
                values[static_cast<size_t>(v) * static_cast<size_t>(width) + static_cast<size_t>(h)]);
}
