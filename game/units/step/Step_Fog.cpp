// Phase 12 of the unit's step: a structure stays hidden until a cell of its footprint is first
// seen, then takes its light from the map and announces itself; under the shroud every other unit
// is shown exactly while the cell under it is in sight.
#include "common/Common_Grid.h"
#include "units/step/Step_Phases.h"

using namespace wq;

namespace units::step {

namespace {

constexpr int32_t kGreen = 65280;

// Any cell of the footprint, from the unit's own cell towards smaller columns and rows (c_w + 1
// columns, c_h + 1 rows: the indexes keep their fractions), seen in the fog grid.
bool FootprintSeen(Scope& s, const Value& fog) {
    const double cx = SelfX(s) / 32, cy = SelfY(s) / 32;
    const double lastX = cx - Real(s, iv::c_w), lastY = cy - Real(s, iv::c_h);
    for (double i = cx; Ge(i, lastX); i -= 1)
        for (double j = cy; Ge(j, lastY); j -= 1)
            if (Eq(s.Call(fn::ds_grid_get, {fog, i, j}), 1)) return true;
    return false;
}

void TakeLight(Scope& s) {
    const double cx = Floor(s, SelfX(s)) / 32, cy = Floor(s, SelfY(s)) / 32;
    const struct {
        InstanceVar channel, grid, base;
    } channels[] = {{iv::red, iv::grid_red, iv::base_rgb_red},
                    {iv::green, iv::grid_green, iv::base_rgb_green},
                    {iv::blue, iv::grid_blue, iv::base_rgb_blue}};
    for (const auto& c : channels) {
        std::optional<Value> grid = common::Find(Of(obj::grid_light, c.grid));
        const Value light = grid ? s.Call(fn::ds_grid_get, {*grid, cx, cy}) : Value(0);
        s.Self(c.channel) = common::LightTint(light, common::OrZero(Of(obj::obj_console, c.base)));
    }
    s.Self(iv::col) = s.Call(fn::make_colour_rgb, {s.Self(iv::red), s.Self(iv::green), s.Self(iv::blue)});
}

void Reveal(Scope& s, const Value& fog) {
    if (!(Eq(Real(s, iv::str), 1) && Eq(Real(s, iv::fogged), 1))) return;
    if (!FootprintSeen(s, fog) || !Eq(s.Self(bv::visible).Get(), 0)) return;
    Put(s, iv::fogged, 0);
    TakeLight(s);
    const Value text = "[ " + s.Call(fn::string, {s.Self(bv::id)}) + " ] has become visible!";
    s.Script(wql_Script_console_print, {kGreen, text});
}

}  // namespace

void VisibilityAndFog(Scope& s) {
    std::optional<Value> fog = common::Find(Of(obj::ingame_sys, iv::fog_grid));
    if (fog) Reveal(s, *fog);
    if (!Eq(common::OrZero(Of(obj::sidebar, iv::draw_shroud)), 1)) return;
    if (Eq(Real(s, iv::str), 0) && fog)
        s.Self(bv::visible) = s.Call(fn::ds_grid_get, {*fog, SelfX(s) / 32, SelfY(s) / 32});
    if (Eq(Real(s, iv::str), 1)) s.Self(bv::visible) = Le(Real(s, iv::fogged), 0.5) ? 1 : 0;
}

}  // namespace units::step
