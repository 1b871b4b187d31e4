// light: the editor's light source. It holds a colour, a radius (l_multi) and a radius step
// (l_dropoff), joins the match's list of lights, and writes itself into the map's light grids
// (user event 2) or takes its disk out of them (user event 1), re-tinting the tiles it touched.
// Ctrl+C copies its values to the editor's clipboard; Insert adds every light once more.
#include <algorithm>
#include <cmath>
#include <vector>

#include "Files/DataStructures/DS_Grid.h"

#include "common/Common_Grid.h"
#include "editor/Editor_Kit.h"
#include "editor/placed/Placed_Objects.h"

using namespace wq;

namespace {

const placed::Member& kMember = placed::kLight;
constexpr int32_t kLightPanel = 3;
constexpr int32_t kLastCell = 379;
constexpr InstanceVar kLayers[] = {iv::layer_0, iv::layer_1, iv::layer_2, iv::layer_3, iv::layer_4,
                                   iv::layer_5, iv::layer_6, iv::layer_7, iv::layer_8};

int32_t Grid(int32_t object, InstanceVar v) {
    return common::OrZero(Of(object, v)).Int();
}

// The light point, midway between four cells.
struct Point {
    double cx, cy;
};
Point LightPoint(Scope& s) {
    const double x = s.Self(bv::x).Real(), y = s.Self(bv::y).Real();
    const double u = (y + 1970) / 32 + (x - 5888) / 64;
    const double v = (y + 1970) / 32 - (x - 5888) / 64;
    return {std::floor(u) + 0.5, std::floor(v) + 0.5};
}

// The radius, within the panel's range 0-255.
double Radius(Scope& s) {
    const double r = s.Self(iv::l_multi).Real();
    return std::isnan(r) ? 0 : std::clamp(r, 0.0, 255.0);
}

double Clamp255(double v) {
    return std::clamp(v, 0.0, 255.0);
}

struct Colour {
    double r, g, b;
};

// The cell's tiles tinted with the colour, each level lifted by the blend multiplier.
void Retint(Scope& s, int32_t i, int32_t j, const Colour& c, double multiplier, int32_t heights,
            const int32_t* layers) {
    auto tint = [&](double level) {
        const double add = level * multiplier;
        return std::floor(Clamp255(c.r + add)) + 256 * std::floor(Clamp255(c.g + add)) +
               65536 * std::floor(Clamp255(c.b + add));
    };
    const Value ground = GridGet(layers[0], i, j);
    if (Gt(ground, 0)) s.Call(fn::tile_set_blend, {ground, tint(GridGet(heights, i, j).Real())});
    for (int32_t k = 0; Lt(Value(k), GridGet(heights, i, j)); ++k) {
        if (k > 7) continue;
        const Value tile = GridGet(layers[k + 1], i, j);
        if (Gt(tile, 0)) s.Call(fn::tile_set_blend, {tile, tint(k + 1)});
    }
}

// The square around the light point that holds its disk, clipped to the grids.
struct Square {
    int32_t c0, c1, r0, r1;
};
Square Around(const Point& p, double r) {
    auto lo = [](double v) { return std::clamp(static_cast<int32_t>(std::floor(v)), 0, kLastCell); };
    auto hi = [](double v) { return std::clamp(static_cast<int32_t>(std::ceil(v)), 0, kLastCell); };
    return {lo(p.cx - r), hi(p.cx + r), lo(p.cy - r), hi(p.cy + r)};
}

// Every marked cell of the square in column order: visited, then unmarked.
template <typename Visit>
void EachMarked(Scope& s, const Point& p, double r, Visit visit) {
    const int32_t reveal = Grid(obj::ingame_sys, iv::reveal_grid);
    s.Call(fn::ds_grid_set_disk, {reveal, p.cx, p.cy, r, 1});
    if (r <= 0) return;
    const Square q = Around(p, r);
    for (int32_t i = q.c0; i <= q.c1; ++i)
        for (int32_t j = q.r0; j <= q.r1; ++j) {
            if (!Eq(GridGet(reveal, i, j), 1)) continue;
            visit(i, j);
            GridSet(reveal, i, j, 0);
        }
}

// Every ring added to one grid at once: a cell gains the amount once per ring whose disk holds it,
// ring after ring, the same additions one disk add per ring makes (its test: dy² + dx² <= r²).
void AddRings(Scope& s, int32_t grid, const Point& p, const std::vector<double>& radii, const Value& amount) {
    CDS_Grid* g = DsGrid_Get(grid);
    if (!g || radii.empty()) return;
    const bool realAmount = amount.Is(ValueKind::Real);
    const double a = realAmount ? amount.Real() : 0;
    const Square q = Around(p, radii[0]);
    for (int32_t i = q.c0; i <= q.c1; ++i)
        for (int32_t j = q.r0; j <= q.r1; ++j) {
            if (!g->Contains(i, j)) continue;
            const double dx = i - p.cx, dy = j - p.cy;
            const double d2 = dy * dy + dx * dx;
            size_t n = 0;
            while (n < radii.size() && d2 <= radii[n] * radii[n])
                ++n;
            if (n == 0) continue;
            ScriptValue* cell = g->Cell(i, j);
            if (realAmount && cell->Is(ValueKind::Real)) {
                double v = cell->real;
                for (size_t k = 0; k < n; ++k)
                    v += a;
                cell->real = v;
            } else {
                for (size_t k = 0; k < n; ++k)
                    s.Call(fn::ds_grid_add, {grid, i, j, amount});
            }
        }
}

struct Terrain {
    int32_t heights;
    int32_t layers[9];
    double multiplier;
};
Terrain TerrainGrids() {
    Terrain t{Grid(obj::ingame_sys, iv::ds_grid), {}, 0};
    for (int k = 0; k < 9; ++k)
        t.layers[k] = Grid(obj::ingame_sys, kLayers[k]);
    t.multiplier = common::OrZero(Of(obj::obj_console, iv::blend_multiplier)).Real();
    return t;
}

}  // namespace

WQ_EVENT(wql_Object_light_Create_0) {
    s.Line(1);
    for (InstanceVar v :
         {iv::depth_offset, iv::type, iv::side, iv::u_id, iv::move, iv::selected, iv::height_z, iv::uni})
        s.Self(v) = 0;
    s.Self(iv::l_multi) = 14;
    s.Self(iv::l_dropoff) = 1;
    s.Self(bv::sprite_index) = spr::spr_light;
    // Where it stands from the start, so that a light saved before its first step is saved there.
    s.Self(iv::xx) = s.Self(bv::x).Get();
    s.Self(iv::yy) = s.Self(bv::y).Get();
    for (InstanceVar v : {iv::red, iv::green, iv::blue})
        s.Self(v) = 128;
    s.Self(iv::p_open) = 0;
    s.Self(iv::scaleoffset) = 2;
    s.Self(iv::current_angle) = 0;
    s.Self(iv::height) = editor::CellLevel(s, s.Self(bv::x), s.Self(bv::y)) * 64;
    s.Self(iv::floatbob) = 0;
    s.Line(2);
    s.Call(fn::ds_list_add, {common::OrZero(Of(obj::ingame_sys, iv::light_list)), s.Self(bv::id)});
    s.Line(3);
    placed::TakeId(s, obj::light, gv::light_uid);
    s.Line(4);
    s.Self(iv::table_x_event).Set(0, 0);
    s.Self(iv::table_y_event) = s.Call(fn::ds_list_create);
    s.Self(iv::table_x_action).Set(0, 0);
    s.Self(iv::table_y_action) = s.Call(fn::ds_list_create);
    s.Line(5);
    s.Self(bv::alarm, 0) = 1;
}

// Its lists freed, and its id out of the match's list of lights, so the map writer's count and
// records agree.
WQ_EVENT(wql_Object_light_Destroy_0) {
    s.Line(1);
    s.Call(fn::ds_list_destroy, {s.Self(iv::table_y_event)});
    s.Call(fn::ds_list_destroy, {s.Self(iv::table_y_action)});
    s.Line(2);
    if (!InstanceExists(s, obj::ingame_sys)) return;
    const Value list = Of(obj::ingame_sys, iv::light_list);
    if (!s.Call(fn::ds_exists, {list, 2}).Truth()) return;
    const Value at = s.Call(fn::ds_list_find_index, {list, s.Self(bv::id)});
    if (Ge(at, 0)) s.Call(fn::ds_list_delete, {list, at});
}

WQ_EVENT(wql_Object_light_Alarm_0) {
    placed::Alarm0(s, kMember);
}

WQ_EVENT(wql_Object_light_Step_0) {
    placed::FollowEditing(s);
    placed::StepPattern(s, kMember);
    s.Line(20);
    s.Self(iv::current_angle) += 1;
}

WQ_EVENT(wql_Object_light_Mouse_53) {
    placed::LeftPress(s, kMember);
}

WQ_EVENT(wql_Object_light_Mouse_54) {
    placed::RightPress(s, kMember);
}

WQ_EVENT(wql_Object_light_Mouse_56) {
    placed::LeftRelease(s, kMember);
}

// User event 0: the light panel with the light's five values; xx and yy crosswise.
WQ_EVENT(wql_Object_light_Other_10) {
    s.Line(1);
    placed::OpenPanel(s, kLightPanel, [&] {
        s.Self(iv::xx) = s.Other(iv::yy).Get();
        s.Self(iv::yy) = s.Other(iv::xx).Get();
        s.Self(iv::u_id) = s.Other(iv::u_id).Get();
        s.Self(iv::rgb_red) = s.Other(iv::red).Get();
        s.Self(iv::rgb_green) = s.Other(iv::green).Get();
        s.Self(iv::rgb_blue) = s.Other(iv::blue).Get();
        s.Self(iv::dropoff) = s.Other(iv::l_dropoff).Get();
        s.Self(iv::multi) = s.Other(iv::l_multi).Get();
    });
}

// User event 1: the light's disk back to the map's base colour (every light's share there goes).
WQ_EVENT(wql_Object_light_Other_11) {
    s.Line(1);
    const Point p = LightPoint(s);
    const double r = Radius(s);
    const Terrain t = TerrainGrids();
    const Colour base{common::OrZero(Of(obj::obj_console, iv::base_rgb_red)).Real(),
                      common::OrZero(Of(obj::obj_console, iv::base_rgb_green)).Real(),
                      common::OrZero(Of(obj::obj_console, iv::base_rgb_blue)).Real()};
    const int32_t red = Grid(obj::grid_light, iv::grid_red), green = Grid(obj::grid_light, iv::grid_green),
                  blue = Grid(obj::grid_light, iv::grid_blue);
    s.Line(2);
    EachMarked(s, p, r, [&](int32_t i, int32_t j) {
        Retint(s, i, j, base, t.multiplier, t.heights, t.layers);
        GridSet(red, i, j, base.r);
        GridSet(green, i, j, base.g);
        GridSet(blue, i, j, base.b);
    });
}

// User event 2: the light added to the grids ring by ring (each ring l_dropoff smaller), then the
// touched cells re-tinted.
WQ_EVENT(wql_Object_light_Other_12) {
    s.Line(1);
    const Point p = LightPoint(s);
    const double r = Radius(s);
    const int32_t grids[3] = {Grid(obj::grid_light, iv::grid_red), Grid(obj::grid_light, iv::grid_green),
                              Grid(obj::grid_light, iv::grid_blue)};
    const Value amounts[3] = {s.Self(iv::red).Get(), s.Self(iv::green).Get(), s.Self(iv::blue).Get()};
    // A step of 0 or less would never end: taken as 1, as the panel stores it.
    double step = s.Self(iv::l_dropoff).Real();
    if (!(step > 0) || Le(step, 0)) step = 1;
    s.Line(3);
    std::vector<double> radii;
    for (double ring = r;;) {
        radii.push_back(ring);
        ring -= step;
        if (Le(ring, 0)) break;
    }
    for (int c = 0; c < 3; ++c)
        AddRings(s, grids[c], p, radii, amounts[c]);
    s.Line(4);
    const Terrain t = TerrainGrids();
    EachMarked(s, p, r, [&](int32_t i, int32_t j) {
        const Colour c{GridGet(grids[0], i, j).Real(), GridGet(grids[1], i, j).Real(),
                       GridGet(grids[2], i, j).Real()};
        Retint(s, i, j, c, t.multiplier, t.heights, t.layers);
    });
}

WQ_EVENT(wql_Object_light_Draw_0) {
    placed::Draw(s, kMember);
}

// Insert: the light added to the grids once more, editor open or not.
WQ_EVENT(wql_Object_light_KeyPress_45) {
    s.Line(1);
    s.UserEvent(2);
}

WQ_EVENT(wql_Object_light_KeyPress_46) {
    placed::DeleteKey(s, kMember);
}

// Ctrl+C: the selected light's colour and disk settings into the editor's clipboard.
WQ_EVENT(wql_Object_light_KeyPress_67) {
    s.Line(1);
    using namespace placed;
    if (!Gate(s, kMember, kNoEscMenu | kRulesHidden | kNoPanel | kConsoleHidden | kLayerShown)) return;
    if (!CtrlHeld(s, kMember) || !Eq(s.Self(iv::selected), 1)) return;
    s.Line(2);
    for (With with(s, obj::editor_ui); with.Next();) {
        s.Self(iv::paste_type) = 0;
        s.Self(iv::c_r) = s.Other(iv::red).Get();
        s.Self(iv::c_g) = s.Other(iv::green).Get();
        s.Self(iv::c_b) = s.Other(iv::blue).Get();
        s.Self(iv::c_d) = s.Other(iv::l_dropoff).Get();
        s.Self(iv::c_m) = s.Other(iv::l_multi).Get();
    }
}
