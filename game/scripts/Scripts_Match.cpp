// Match helpers: alliances, rectangle tests, the light tint under an instance, footprints in the
// path grid, easing; the pause helpers that freeze and thaw units and projectiles; console lines;
// the list swap and the destruction of every instance a target names.
#include "net/Net_TestOptions.h"
#include "scripts/Scripts_Library.h"

using namespace wq;
using wq::lib::CheckArguments;
using wq::lib::Truth;
using wq::lib::Want;

WQ_SCRIPT(wql_Script_scr_ally) {
    s.Line(2);
    int32_t i = s.Arg(0).Int(), j = s.Arg(1).Int();
    // The first active controller's element [i, j]: the real 0 outside the array, nothing at all
    // (the caller's result untouched) when no controller is active.
    Value relation = Of(obj::ingame_sys, iv::ally, i, j);
    if (!relation.Is(ValueKind::Undefined)) return s.Return(relation);
}

namespace {
// px, py inside [left, right] x [top, bottom]; `strict` leaves the edges out. The tests run in the
// order left, right, top, bottom.
bool InBox(const ScriptScope& s, bool strict) {
    Value px = s.Arg(0), py = s.Arg(1), left = s.Arg(2), top = s.Arg(3), right = s.Arg(4), bottom = s.Arg(5);
    if (strict) return Gt(px, left) && Lt(px, right) && Gt(py, top) && Lt(py, bottom);
    return Ge(px, left) && Le(px, right) && Ge(py, top) && Le(py, bottom);
}
}  // namespace

WQ_SCRIPT(wql_Script_scr_boundary) {
    s.Line(2);
    return s.Return(Truth(InBox(s, false)));
}

WQ_SCRIPT(wql_Script_scr_boundary_in) {
    s.Line(2);
    return s.Return(Truth(InBox(s, true)));
}

// Near the view: a 1920-unit square from view 0's corner, widened by the margin.
WQ_SCRIPT(wql_Script_scr_scrbdr) {
    s.Line(2);
    Value px = s.Arg(0), py = s.Arg(1), margin = s.Arg(2);
    Value vx = s.Self(bv::view_xview, 0), vy = s.Self(bv::view_yview, 0);
    bool near = !Lt(px, vx - margin) && !Lt(py, vy - margin) && !Gt(px, vx + 1920 + margin) &&
                !Gt(py, vy + 1920 + margin);
    return s.Return(Truth(near));
}

// The light colour at the caller's cell: light grid + the map's base colour + 64, capped at 255.
WQ_SCRIPT(wql_Script_scr_rgb) {
    struct Channel {
        InstanceVar grid;
        InstanceVar base;
    };
    static const Channel kChannels[3] = {{iv::grid_red, iv::base_rgb_red},
                                         {iv::grid_green, iv::base_rgb_green},
                                         {iv::grid_blue, iv::base_rgb_blue}};
    s.Line(2);
    int32_t column = (s.Call(fn::floor, {s.Self(bv::x)}) / 32).Int();
    int32_t row = (s.Call(fn::floor, {s.Self(bv::y)}) / 32).Int();
    Value channel[3];
    for (int c = 0; c < 3; ++c) {
        s.Line(3 + c);
        Value light = GridGet(Value(Of(obj::grid_light, kChannels[c].grid).Get().Real()).Int(), column, row);
        channel[c] = light + Of(obj::obj_console, kChannels[c].base).Get() + 64;
    }
    for (int c = 0; c < 3; ++c) {
        s.Line(6 + c);
        if (Gt(channel[c], 255)) channel[c] = 255;
    }
    s.Line(9);
    return s.Return(s.Call(fn::make_colour_rgb, {channel[0], channel[1], channel[2]}));
}

namespace {
// Every footprint cell of every instance of the target, in the path grid: the instance's own cell
// is the block's largest column and row.
void ForFootprint(ScriptScope& s, Builtin cellRoutine) {
    for (With with(s, s.Arg(0)); with.Next();) {
        s.Line(3);
        Value w = s.Self(iv::c_w) - 1, h = s.Self(iv::c_h) - 1;
        for (Value i = 0; Le(i, w); i++) {
            for (Value j = 0; Le(j, h); j++) {
                s.Line(6);
                s.Call(cellRoutine,
                       {Of(obj::grid_handle, iv::grid), s.Self(bv::x) / 32 - i, s.Self(bv::y) / 32 - j});
            }
        }
    }
}
}  // namespace

WQ_SCRIPT(wql_Script_scr_clearmp) {
    s.Line(2);
    ForFootprint(s, fn::mp_grid_clear_cell);
}

WQ_SCRIPT(wql_Script_scr_addmp) {
    s.Line(2);
    ForFootprint(s, fn::mp_grid_add_cell);
}

// One easing step of value toward target; within tolerance it snaps onto the target.
WQ_SCRIPT(wql_Script_scr_inc) {
    s.Line(2);
    Value value = s.Arg(0), target = s.Arg(1), divisor = s.Arg(2), tolerance = s.Arg(3);
    if (Ge(value, target - tolerance) && Le(value, target + tolerance)) return s.Return(target);
    s.Line(3);
    return s.Return(value + (target - value) / divisor);
}

// Statements of their own: none.
WQ_SCRIPT(wql_Script_PRINTSAVEBUFFER) {}

// ---- Pause helpers ----

namespace {
// The variables a unit's still copy takes from the unit, in the order of copying; height comes
// from height - floatbob and is copied in its place in the order.
struct CopiedVar {
    InstanceVar copy;
    InstanceVar unit;
};
}  // namespace

WQ_SCRIPT(wql_Script_deactivate_lag) {
    static const CopiedVar kAfterImage[] = {{iv::turret_image, iv::turret_image},
                                            {iv::t_current_angle, iv::real_turret_rot},
                                            {iv::turret_offset_z, iv::turret_offset_z},
                                            {iv::u_id, iv::u_id}};
    static const CopiedVar kAfterHeight[] = {{iv::side, iv::side},
                                             {iv::dis_x, iv::dis_x},
                                             {iv::dis_y, iv::dis_y},
                                             {iv::isx, iv::isx},
                                             {iv::isy, iv::isy},
                                             {iv::str, iv::str},
                                             {iv::c_w, iv::c_w},
                                             {iv::c_h, iv::c_h},
                                             {iv::selected, iv::selected},
                                             {iv::vehicle, iv::vehicle},
                                             {iv::canstealth, iv::canstealth},
                                             {iv::pu_stealth, iv::pu_stealth}};
    static const CopiedVar kAfterVisible[] = {{iv::tar_x, iv::tar_x},
                                              {iv::tar_y, iv::tar_y},
                                              {iv::fogged, iv::fogged},
                                              {iv::my_bound_x1, iv::my_bound_x1},
                                              {iv::my_bound_x2, iv::my_bound_x2},
                                              {iv::my_bound_y1, iv::my_bound_y1},
                                              {iv::my_bound_y2, iv::my_bound_y2}};
    s.Line(2);
    for (With unit(s, obj::test_u); unit.Next();) {
        s.Line(4);
        s.Self(iv::inst_fake) = s.Call(fn::instance_create, {s.Self(bv::x), s.Self(bv::y), obj::test_f});
        s.Line(5);
        for (With copy(s, s.Self(iv::inst_fake)); copy.Next();) {
            // self: the copy; other: the unit.
            s.Self(bv::depth) = s.Other(bv::depth);
            s.Self(bv::sprite_index) = s.Other(iv::c_image);
            s.Self(bv::image_index) = s.Other(iv::c_calc_angle);
            for (const CopiedVar& v : kAfterImage)
                s.Self(v.copy) = s.Other(v.unit);
            s.Self(iv::height) = s.Other(iv::height) - s.Other(iv::floatbob);
            for (const CopiedVar& v : kAfterHeight)
                s.Self(v.copy) = s.Other(v.unit);
            s.Self(bv::visible) = s.Other(bv::visible);
            for (const CopiedVar& v : kAfterVisible)
                s.Self(v.copy) = s.Other(v.unit);
        }
        s.Line(35);
        if (Ne(s.Self(iv::my_snd), 0)) s.Call(fn::audio_pause_sound, {s.Self(iv::my_snd)});
    }
    s.Line(37);
    for (With proj(s, obj::obj_proj); proj.Next();)
        if (Ne(s.Self(iv::snd_loop), 0)) s.Call(fn::audio_pause_sound, {s.Self(iv::snd_loop)});
    s.Line(39);
    s.Call(fn::instance_deactivate_object, {obj::test_u});
    s.Line(40);
    s.Call(fn::instance_deactivate_object, {obj::obj_proj});
}

WQ_SCRIPT(wql_Script_reactivate_lag) {
    s.Line(2);
    for (With copy(s, obj::test_f); copy.Next();)
        s.Call(fn::instance_destroy);
    s.Line(3);
    s.Call(fn::instance_activate_object, {obj::test_u});
    s.Line(4);
    s.Call(fn::instance_activate_object, {obj::obj_proj});
    s.Line(5);
    for (With unit(s, obj::test_u); unit.Next();) {
        s.Line(7);
        s.Self(iv::outline_me) = Of(obj::obj_console, iv::g_outline).Get();
        s.Line(8);
        if (Ne(s.Self(iv::my_snd), 0)) s.Call(fn::audio_resume_sound, {s.Self(iv::my_snd)});
    }
    s.Line(10);
    for (With proj(s, obj::obj_proj); proj.Next();)
        if (Ne(s.Self(iv::snd_loop), 0)) s.Call(fn::audio_resume_sound, {s.Self(iv::snd_loop)});
}

// ---- Console lines ----

// Adds a line at the top of the console; a colour outside the standard named colours shows white.
WQ_SCRIPT(wql_Script_console_print) {
    static const int32_t kNamedColours[] = {
        16776960, 0,     16711680, 4210752, 16711935, 8421504,  32768,   65280,    12632256, 128,
        8388608,  32896, 4235519,  8388736, 255,      12632256, 8421376, 16777215, 65535};
    s.Line(2);
    Value colour = s.Arg(0), text = s.Arg(1);
    Value named = s.Call(fn::ds_list_create);
    for (int32_t c : kNamedColours)
        s.Call(fn::ds_list_add, {named, c});
    s.Line(22);
    if (Eq(s.Call(fn::ds_list_find_index, {named, colour}), -1)) colour = 16777215;
    s.Line(23);
    s.Call(fn::ds_list_destroy, {named});
    s.Line(24);
    s.Call(fn::ds_list_insert, {Of(obj::obj_console, iv::colour_string), 0, s.Call(fn::real, {colour})});
    s.Line(25);
    s.Call(fn::ds_list_insert, {Of(obj::obj_console, iv::print_string), 0, text});
    net::test::ConsoleLine(text);
}

// ---- Lists and instances ----

WQ_SCRIPT(wql_Script_ds_list_swap) {
    s.Line(2);
    Value list = s.Arg(0), first = s.Arg(1), second = s.Arg(2);
    CheckArguments(s, {{3,
                        Want::Natural,
                        {first, second},
                        "ds_list_swap(...): `index_1` and `index_2` must be natural numbers."}});
    s.Line(4);
    Value kept = s.Call(fn::ds_list_find_value, {list, first});
    s.Line(5);
    s.Call(fn::ds_list_replace, {list, first, s.Call(fn::ds_list_find_value, {list, second})});
    s.Line(6);
    s.Call(fn::ds_list_replace, {list, second, kept});
}

WQ_SCRIPT(wql_Script_object_destroy) {
    s.Line(2);
    for (With with(s, s.Arg(0)); with.Next();)
        s.Call(fn::instance_destroy);
}
