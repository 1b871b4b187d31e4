#include "common/Common_Grid.h"

#include <cmath>

using namespace wq;

namespace common {

std::optional<Value> Find(const TargetCell& cell) {
    Value v = cell.Get();
    if (v.Is(ValueKind::Undefined) || v.Is(ValueKind::Unset)) return std::nullopt;
    return v;
}

Value OrZero(const TargetCell& cell) {
    std::optional<Value> v = Find(cell);
    return v ? *v : Value(0);
}

Value OrZero(const Cell& cell) {
    Value v = cell.Get();
    if (v.Is(ValueKind::Undefined) || v.Is(ValueKind::Unset)) return 0;
    return v;
}

int32_t CellOf(double v) {
    return static_cast<int32_t>(std::floor(v / 32));
}

std::vector<CellOffset> FootprintOffsets(const Value& w, const Value& h) {
    std::vector<CellOffset> cells;
    for (int32_t i = 0; Lt(Value(i), w); ++i)
        for (int32_t j = 0; Lt(Value(j), h); ++j)
            cells.push_back({i, j});
    return cells;
}

Value LightTint(const Value& light, const Value& base) {
    Value sum = light + base;
    if (Gt(sum, 255)) return 255;
    return sum;
}

}  // namespace common
