#include "Files/DataStructures/DS_Grid.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Files/Base/Base_Random.h"
#include "Files/Code/Code_Console.h"
#include "Files/Code/Code_Operators.h"
#include "Files/DataStructures/DS_Tables.h"
#include "Files/DataStructures/DS_TextForm.h"
#include "Files/Function/Function_Arguments.h"
#include "Files/Function/Function_DataStructures.h"
#include "Files/Function/Function_Frame.h"
#include "Files/Support/Support_Stream.h"
#include "Platform/MemoryManager.h"

const char* const DsGridReadOutOfBounds = "Grid %d, index out of bounds reading [%d,%d] - size is [%d,%d]\n";
const char* const DsGridWriteOutOfBounds = "Grid %d, index out of bounds writing [%d,%d] - size is [%d,%d]\n";

bool DsGridAccessChecks = true;

namespace {

constexpr int32_t kGridHeader = 602;
constexpr int32_t kGridHeaderPrevious = 601;
constexpr int32_t kMinValueBytes = 4;
constexpr int64_t kMaxCells = INT32_MAX;

bool IsString(const ScriptValue* v) {
    return v->kindWord == static_cast<uint32_t>(ValueKind::String);
}

// The runtime's argument conversion of a cell or value to a number (fatal for kinds that have
// none, naming the built-in being called).
double Number(const ScriptValue* v) {
    return QZGR(const_cast<ScriptValue*>(v), 0);
}

void SetRealResult(ScriptValue* out, double d) {
    ScriptValue_Release(out);
    ScriptValue_MakeReal(out, d);
}

bool ValidSize(int32_t width, int32_t height) {
    return width >= 0 && height >= 0 && static_cast<int64_t>(width) * height <= kMaxCells;
}

}  // namespace

// ---- Storage ----

void CDS_Grid::SetSize(int32_t newWidth, int32_t newHeight) {
    if (newWidth < 0) newWidth = 0;
    if (newHeight < 0) newHeight = 0;
    if (cells) Ds_FreeSlots(cells, width * height);
    cells = nullptr;
    width = newWidth;
    height = newHeight;
    if (width != 0 && height != 0) Ds_ResizeSlots(&cells, 0, width * height);
}

void CDS_Grid::Resize(int32_t newWidth, int32_t newHeight) {
    ScriptValue* old = cells;
    const int32_t oldWidth = width, oldHeight = height;
    cells = nullptr;
    width = height = 0;
    SetSize(newWidth, newHeight);
    for (int32_t y = 0; y < height && y < oldHeight; ++y)
        for (int32_t x = 0; x < width && x < oldWidth; ++x)
            SetCell(x, y,
                    &old[static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(oldWidth)]);
    if (old) Ds_FreeSlots(old, oldWidth * oldHeight);
}

void CDS_Grid::Copy(const CDS_Grid* source) {
    if (!source || source == this) return;
    SetSize(source->width, source->height);
    const int32_t n = width * height;
    for (int32_t i = 0; i < n && cells; ++i)
        Ds_StoreCopy(&cells[i], &source->cells[i]);
}

void CDS_Grid::Clear(const ScriptValue* value) {
    const int32_t n = cells ? width * height : 0;
    for (int32_t i = 0; i < n; ++i)
        Ds_StoreCopy(&cells[i], value);
}

// ---- Cell operations ----

void CDS_Grid::ApplyToCell(DsGridOp op, ScriptValue* cell, const ScriptValue* value) {
    switch (op) {
        case DsGridOp_Set:
            Ds_StoreCopy(cell, value);
            return;
        case DsGridOp_Add: {
            const bool cellText = IsString(cell), valueText = IsString(value);
            if (cellText && valueText) {
                // Joined at whatever length the string layer takes.
                const char* a = ScriptValue_GetText(cell);
                const char* b = ScriptValue_GetText(value);
                char* joined = String_Concat(a ? a : "", b ? b : "");
                ScriptValue_SetString(cell, joined);
                MemoryManager::Free(joined);
            } else if (cellText || valueText) {
                Ds_StoreCopy(cell, value);
            } else {
                const double sum = Number(cell) + Number(value);
                SetRealResult(cell, sum);
            }
            return;
        }
        case DsGridOp_Multiply: {
            if (IsString(cell) || IsString(value)) return;
            const double product = Number(cell) * Number(value);
            SetRealResult(cell, product);
            return;
        }
    }
}

void CDS_Grid::OperateCell(int32_t index, DsGridOp op, int32_t x, int32_t y, const ScriptValue* value) {
    if (!Contains(x, y)) {
        MessageConsole->Output(DsGridWriteOutOfBounds, index, x, y, width, height);
        return;
    }
    ApplyToCell(op, Cell(x, y), value);
}

void CDS_Grid::OperateRegion(DsGridOp op, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                             const ScriptValue* value) {
    WalkRegion(x1, y1, x2, y2, [&](int32_t, int32_t, ScriptValue* cell) {
        ApplyToCell(op, cell, value);
        return true;
    });
}

void CDS_Grid::OperateDisk(DsGridOp op, double xm, double ym, double r, const ScriptValue* value) {
    WalkDisk(xm, ym, r, [&](int32_t, int32_t, ScriptValue* cell) {
        ApplyToCell(op, cell, value);
        return true;
    });
}

void CDS_Grid::OperateGridRegion(DsGridOp op, const CDS_Grid* source, int32_t x1, int32_t y1, int32_t x2,
                                 int32_t y2, int32_t x, int32_t y) {
    // 64 bits: script coordinates may sit anywhere in the 32-bit range.
    int64_t sx1 = std::max<int64_t>(std::min(x1, x2), 0);
    int64_t sx2 = std::min<int64_t>(std::max(x1, x2), source->width - 1);
    int64_t sy1 = std::max<int64_t>(std::min(y1, y2), 0);
    int64_t sy2 = std::min<int64_t>(std::max(y1, y2), source->height - 1);
    int64_t dx = x, dy = y;
    if (dx < 0) {
        sx1 -= dx;
        dx = 0;
    }
    if (dy < 0) {
        sy1 -= dy;
        dy = 0;
    }
    if (sx2 - sx1 + dx > width - 1) sx2 = sx1 + width - dx - 1;
    if (sy2 - sy1 + dy > height - 1) sy2 = sy1 + height - dy - 1;
    if (sx1 > sx2 || sy1 > sy2) return;

    const bool xDown = sx1 < dx, yDown = sy1 < dy;
    for (int64_t i = 0; i <= sx2 - sx1; ++i) {
        const int64_t sx = xDown ? sx2 - i : sx1 + i;
        for (int64_t j = 0; j <= sy2 - sy1; ++j) {
            const int64_t sy = yDown ? sy2 - j : sy1 + j;
            const int64_t tx = dx + sx - sx1, ty = dy + sy - sy1;
            if (tx < 0 || ty < 0 || tx >= width || ty >= height) continue;
            if (sx < 0 || sy < 0 || sx >= source->width || sy >= source->height) continue;
            ApplyToCell(op, Cell(static_cast<int32_t>(tx), static_cast<int32_t>(ty)),
                        source->Cell(static_cast<int32_t>(sx), static_cast<int32_t>(sy)));
        }
    }
}

void CDS_Grid::Shuffle() {
    const int64_t swaps = static_cast<int64_t>(width) * height * 8;
    for (int64_t i = 1; i <= swaps; ++i) {
        const int32_t xa = static_cast<int32_t>(Random_Int(width));
        const int32_t xb = static_cast<int32_t>(Random_Int(width));
        const int32_t ya = static_cast<int32_t>(Random_Int(height));
        const int32_t yb = static_cast<int32_t>(Random_Int(height));
        if (xa == xb && ya == yb) continue;
        ScriptValue t;
        Ds_MoveSlot(&t, Cell(xa, ya));
        Ds_MoveSlot(Cell(xa, ya), Cell(xb, yb));
        Ds_MoveSlot(Cell(xb, yb), &t);
    }
}

void CDS_Grid::Sort(int32_t column, int sign) {
    if (column < 0 || column >= width || height <= 1) return;
    // A merge sort of the row numbers: the comparison (with its precision) need not be a strict
    // ordering, and this sort stays within bounds whatever it answers.
    std::vector<int32_t> order(static_cast<size_t>(height)), spare(static_cast<size_t>(height));
    for (int32_t i = 0; i < height; ++i)
        order[static_cast<size_t>(i)] = i;
    auto after = [&](int32_t a, int32_t b) {
        return ScriptValue_Compare(Cell(column, a), Cell(column, b), DsPrecision) * sign > 0;
    };
    for (size_t run = 1; run < order.size(); run *= 2) {
        for (size_t lo = 0; lo < order.size(); lo += 2 * run) {
            const size_t mid = std::min(lo + run, order.size()), hi = std::min(lo + 2 * run, order.size());
            size_t i = lo, j = mid, k = lo;
            while (i < mid && j < hi)
                spare[k++] = after(order[i], order[j]) ? order[j++] : order[i++];
            while (i < mid)
                spare[k++] = order[i++];
            while (j < hi)
                spare[k++] = order[j++];
        }
        order.swap(spare);
    }
    // Cells move as they are: no reference changes.
    ScriptValue* sorted = nullptr;
    Ds_ResizeSlots(&sorted, 0, width * height);
    for (int32_t row = 0; row < height; ++row)
        for (int32_t x = 0; x < width; ++x)
            Ds_MoveSlot(
                &sorted[static_cast<size_t>(x) + static_cast<size_t>(row) * static_cast<size_t>(width)],
                Cell(x, order[static_cast<size_t>(row)]));
    MemoryManager::Free(cells);
    cells = sorted;
}

// ---- Statistics and searches ----

namespace {

enum class Extreme { Max, Min };

// The candidate of a maximum or minimum over the covered cells, with the mixed-kinds warning.
template <typename Walk>
void FindExtreme(ScriptValue* out, Extreme which, const char* warning, Walk walk) {
    const ScriptValue* best = nullptr;
    bool mixed = false;
    walk([&](int32_t, int32_t, ScriptValue* cell) {
        if (!best) {
            best = cell;
            return true;
        }
        const bool bestText = IsString(best), cellText = IsString(cell);
        // With the checks on a string before a real warns as well as a real before a string.
        if (DsGridAccessChecks ? bestText != cellText : !bestText && cellText) mixed = true;
        const int32_t c = ScriptValue_Compare(best, cell, DsPrecision);
        if (which == Extreme::Max ? c < 0 : c > 0) best = cell;
        return true;
    });
    if (!best) return;
    if (mixed) MessageConsole->Output("%s", warning);
    Ds_StoreCopy(out, best);
}

const char* const kMaxWarning =
    "Warning:: ds_grid_get_max called on grid with mix of strings and numerical values\n";
const char* const kMinWarning =
    "Warning:: ds_grid_get_min called on grid with mix of strings and numerical values\n";
const char* const kDiskMinWarning =
    "Warning:: ds_grid_get_disk_min called on grid with mix of strings and numerical values\n";

// Sum (or mean) of the covered plain reals: cells whose whole kind word is 0.
template <typename Walk>
void SumReals(ScriptValue* out, bool mean, Walk walk) {
    SetRealResult(out, 0.0);
    double sum = 0.0;
    int64_t n = 0;
    walk([&](int32_t, int32_t, ScriptValue* cell) {
        if (cell->kindWord == 0) {
            sum += cell->real;
            ++n;
        }
        return true;
    });
    if (!mean)
        out->real = sum;
    else if (n > 0)
        out->real = sum / static_cast<double>(n);
}

enum class Found { Exists, X, Y };

template <typename Walk>
void Search(ScriptValue* out, Found what, const ScriptValue* value, Walk walk) {
    SetRealResult(out, what == Found::Exists ? 0.0 : -1.0);
    walk([&](int32_t x, int32_t y, ScriptValue* cell) {
        if (ScriptValue_Compare(cell, value, DsPrecision) != 0) return true;
        out->real = what == Found::Exists ? 1.0 : what == Found::X ? x : y;
        return false;
    });
}

}  // namespace

#define OVER_REGION [&](auto&& v) { WalkRegion(x1, y1, x2, y2, v); }
#define OVER_DISK [&](auto&& v) { WalkDisk(xm, ym, r, v); }

void CDS_Grid::RegionSum(ScriptValue* out, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const {
    SetRealResult(out, 0.0);
    double sum = 0.0;
    WalkRegion(x1, y1, x2, y2, [&](int32_t, int32_t, ScriptValue* cell) {
        sum += Number(cell);
        return true;
    });
    out->real = sum;
}

void CDS_Grid::RegionMean(ScriptValue* out, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const {
    SumReals(out, true, OVER_REGION);
}

void CDS_Grid::RegionMax(ScriptValue* out, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const {
    FindExtreme(out, Extreme::Max, kMaxWarning, OVER_REGION);
}

void CDS_Grid::RegionMin(ScriptValue* out, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const {
    FindExtreme(out, Extreme::Min, kMinWarning, OVER_REGION);
}

void CDS_Grid::DiskSum(ScriptValue* out, double xm, double ym, double r) const {
    SumReals(out, false, OVER_DISK);
}

void CDS_Grid::DiskMean(ScriptValue* out, double xm, double ym, double r) const {
    SumReals(out, true, OVER_DISK);
}

void CDS_Grid::DiskMax(ScriptValue* out, double xm, double ym, double r) const {
    FindExtreme(out, Extreme::Max, kMaxWarning, OVER_DISK);
}

void CDS_Grid::DiskMin(ScriptValue* out, double xm, double ym, double r) const {
    FindExtreme(out, Extreme::Min, kDiskMinWarning, OVER_DISK);
}

void CDS_Grid::ValueExists(ScriptValue* out, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                           const ScriptValue* value) const {
    Search(out, Found::Exists, value, OVER_REGION);
}

void CDS_Grid::ValueX(ScriptValue* out, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                      const ScriptValue* value) const {
    Search(out, Found::X, value, OVER_REGION);
}

void CDS_Grid::ValueY(ScriptValue* out, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                      const ScriptValue* value) const {
    Search(out, Found::Y, value, OVER_REGION);
}

void CDS_Grid::ValueDiskExists(ScriptValue* out, double xm, double ym, double r,
                               const ScriptValue* value) const {
    Search(out, Found::Exists, value, OVER_DISK);
}

void CDS_Grid::ValueDiskX(ScriptValue* out, double xm, double ym, double r, const ScriptValue* value) const {
    Search(out, Found::X, value, OVER_DISK);
}

void CDS_Grid::ValueDiskY(ScriptValue* out, double xm, double ym, double r, const ScriptValue* value) const {
    Search(out, Found::Y, value, OVER_DISK);
}

#undef OVER_REGION
#undef OVER_DISK

bool DsGrid_DiskBox(const CDS_Grid* grid, double xm, double ym, double r, int32_t box[4]) {
    // Clamped in doubles before any conversion: the centre and radius come from scripts.
    double xlo = std::floor(xm - r), xhi = std::ceil(xm + r);
    double ylo = std::floor(ym - r), yhi = std::ceil(ym + r);
    if (!(xlo >= 0.0)) xlo = 0.0;
    if (!(ylo >= 0.0)) ylo = 0.0;
    if (!(xhi <= grid->Width() - 1.0)) xhi = grid->Width() - 1.0;
    if (!(yhi <= grid->Height() - 1.0)) yhi = grid->Height() - 1.0;
    if (xlo > xhi || ylo > yhi) return false;
    box[0] = static_cast<int32_t>(xlo);
    box[1] = static_cast<int32_t>(xhi);
    box[2] = static_cast<int32_t>(ylo);
    box[3] = static_cast<int32_t>(yhi);
    return true;
}

// ---- Text form ----

char* CDS_Grid::WriteToString() const {
    CStream stream(0);
    stream.WriteInteger(kGridHeader);
    stream.WriteInteger(width);
    stream.WriteInteger(height);
    for (int32_t x = 0; x < width && cells; ++x)
        for (int32_t y = 0; y < height; ++y)
            DsValue_Write(&stream, Cell(x, y));
    return DsStream_ToText(&stream);
}

bool CDS_Grid::ReadFromString(const char* text, bool legacy) {
    DsReadMode mode;
    CStream* stream = DsStream_OpenForm(text, kGridHeader, kGridHeaderPrevious, legacy, &mode);
    if (!stream) return false;
    const int32_t newWidth = stream->ReadInteger();
    const int32_t newHeight = stream->ReadInteger();
    const bool ok = ValidSize(newWidth, newHeight) &&
                    static_cast<int64_t>(newWidth) * newHeight * kMinValueBytes <= DsStream_BytesLeft(stream);
    if (ok) {
        SetSize(newWidth, newHeight);
        for (int32_t x = 0; x < width && cells; ++x)
            for (int32_t y = 0; y < height; ++y)
                DsValue_Read(Cell(x, y), stream, mode);
    }
    CStream_Delete(stream);
    return ok;
}

void CDS_Grid::MarkObjects(DsMarkFn mark, void* context) const {
    const int32_t n = cells ? width * height : 0;
    for (int32_t i = 0; i < n; ++i)
        mark(&cells[i], context);
}

// ---- By index ----

CDS_Grid* DsGrid_Get(int32_t index) {
    return static_cast<CDS_Grid*>(DsIndexTable_Get(&DsGridTable, index));
}

bool DsGrid_Size(int32_t index, int32_t* width, int32_t* height) {
    const CDS_Grid* grid = DsGrid_Get(index);
    if (!grid) return false;
    *width = grid->Width();
    *height = grid->Height();
    return true;
}

void DsGrid_SetReal(int32_t index, int32_t x, int32_t y, double value) {
    CDS_Grid* grid = DsGrid_Get(index);
    if (!grid || !grid->Contains(x, y)) return;
    ScriptValue v;
    ScriptValue_MakeReal(&v, value);
    grid->SetCell(x, y, &v);
}

void DsGrid_SetString(int32_t index, int32_t x, int32_t y, const char* text) {
    CDS_Grid* grid = DsGrid_Get(index);
    if (!grid || !grid->Contains(x, y)) return;
    ScriptValue v;
    ScriptValue_MakeString(&v, text);
    grid->SetCell(x, y, &v);
    ScriptValue_Release(&v);
}

int32_t DsGrid_Create(int32_t width, int32_t height) {
    if (!ValidSize(width, height)) {
        Builtin_ReportError("ds_grid_create: Illegal size");
        return -1;
    }
    const int32_t index = DsIndexTable_NewIndex(&DsGridTable);
    DsGridTable.slots[index] = new CDS_Grid(width, height);
    return index;
}

namespace {

// Handed out where there is no cell: made undefined again on every such call, so whatever a
// caller did with it last time does not leak into the next read.
ScriptValue g_scratchCell = {};

const ScriptValue* Scratch() {
    ScriptValue_Release(&g_scratchCell);
    return &g_scratchCell;
}

}  // namespace

const ScriptValue* DsGrid_GetCellRef(int32_t index, int32_t x, int32_t y) {
    CDS_Grid* grid = DsGrid_Get(index);
    if (!grid) {
        if (DsGridAccessChecks) Builtin_ReportError(DsMissingIndexText);
        return Scratch();
    }
    if (static_cast<uint32_t>(x) >= static_cast<uint32_t>(grid->Width()) ||
        static_cast<uint32_t>(y) >= static_cast<uint32_t>(grid->Height())) {
        if (!DsGridAccessChecks) return Scratch();
        MessageConsole->Output(DsGridReadOutOfBounds, index, x, y, grid->Width(), grid->Height());
        return grid->Contains(0, 0) ? grid->Cell(0, 0) : Scratch();
    }
    return grid->Cell(x, y);
}

void DsGrid_SetCell(int32_t index, int32_t x, int32_t y, const ScriptValue* value) {
    CDS_Grid* grid = DsGrid_Get(index);
    if (!grid) {
        if (DsGridAccessChecks) Builtin_ReportError(DsMissingIndexText);
        return;
    }
    if (static_cast<uint32_t>(x) >= static_cast<uint32_t>(grid->Width()) ||
        static_cast<uint32_t>(y) >= static_cast<uint32_t>(grid->Height())) {
        if (DsGridAccessChecks)
            MessageConsole->Output(DsGridWriteOutOfBounds, index, x, y, grid->Width(), grid->Height());
        return;
    }
    grid->SetCell(x, y, value);
}

void DsGrid_ResetState() {
    ScriptValue_Release(&g_scratchCell);
    DsGridAccessChecks = true;
}
