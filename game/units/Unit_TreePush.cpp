// test_u user event 8, the tree push: a cone of force (7 at the centre, one less per cell out to
// 7 cells) stamped into ingame_sys.force_grid_0 around (sp_a, sp_b), handed to the tree of each
// cell (obj_debris.rot_speed, capped at 24) and cleared again. Nothing performs it yet.
#include <optional>

#include "common/Common_Grid.h"
#include "kit/Kit.h"
#include "resources/Resources.h"

using namespace wq;

namespace {
constexpr int32_t kGridCells = 380;
constexpr double kNoTree = -4;
}  // namespace

WQ_EVENT(wql_Object_test_u_Other_18) {
    s.Line(1);
    std::optional<Value> force = common::Find(Of(obj::ingame_sys, iv::force_grid_0));
    std::optional<Value> trees = common::Find(Of(obj::ingame_sys, iv::tree_grid_0));
    if (!force || !trees) return;
    const Value a = s.Self(iv::sp_a) / 32, b = s.Self(iv::sp_b) / 32;
    s.Line(2);
    for (int32_t r = 7; r >= 1; --r)
        s.Call(fn::ds_grid_add_disk, {*force, a, b, r, 1});
    s.Line(9);
    // The square of +-8 cells covers the cone; its cells off the grid are skipped.
    for (Value i = a - 8; Le(i, a + 8); i = i + 1)
        for (Value j = b - 8; Le(j, b + 8); j = j + 1) {
            const int32_t c = i.Int(), r = j.Int();
            if (c < 0 || c >= kGridCells || r < 0 || r >= kGridCells) continue;
            s.Line(11);
            const Value tree = GridGet(trees->Int(), c, r);
            if (!Eq(tree, kNoTree)) {
                TargetCell sway = Of(tree, iv::rot_speed);
                sway = common::OrZero(sway) + GridGet(force->Int(), c, r);
                if (Gt(sway.Get(), 24)) sway = 24;
            }
            s.Line(16);
            GridSet(force->Int(), c, r, 0);
        }
}
