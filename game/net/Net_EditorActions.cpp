// The shared map edit on every client: each edit comes back from the server to every client, its
// author's included, and is applied here from the fields the decoder stored in the client's
// variables: strokes handed to the map editor, placements, moves, turns, recolours, the light
// paste and the eraser. Self is the client.
#include <cmath>

#include "common/Common_Grid.h"
#include "editor/palettes/Palettes.h"
#include "net/Net_Client.h"
#include "resources/Resources.h"

using namespace wq;

namespace {

constexpr double kCliffKind = 5;
constexpr int32_t kEraserKinds[] = {obj::unit_ed_placehold, obj::waypoint, obj::trigger, obj::light,
                                    obj::resource,          obj::debris,   obj::soundscape};

// The map editor's stroke inputs, then its painting event (user event 4 terrain, 8 cliff). Each
// kind leaves the other kind's own inputs (brush_c and paint_height, paint_height_cliff and append)
// as they were.
void Stroke(Scope& s, bool cliff) {
    for (With with(s, obj::editor_ui); with.Next();) {
        s.Self(iv::side_receive_c) = s.Other(iv::side_receive);
        s.Self(iv::mouse_xx_c) = s.Other(iv::mouse_xx);
        s.Self(iv::mouse_yy_c) = s.Other(iv::mouse_yy);
        s.Self(iv::s_x_c) = s.Other(iv::s_x);
        s.Self(iv::s_y_c) = s.Other(iv::s_y);
        if (cliff) {
            s.Self(iv::tile_set_c) = kCliffKind;
            s.Self(iv::paint_height_cliff) = s.Other(iv::set_height);
        } else {
            s.Self(iv::brush_c) = s.Other(iv::brush);
            s.Self(iv::tile_set_c) = s.Other(iv::tile_set);
            s.Self(iv::paint_height) = s.Other(iv::set_height);
        }
        s.Self(iv::set_w) = s.Other(iv::get_w);
        s.Self(iv::set_h) = s.Other(iv::get_h);
        s.Self(iv::cliff) = s.Other(iv::get_c);
        if (cliff) s.Self(iv::append) = s.Other(iv::get_a);
        s.UserEvent(cliff ? 8 : 4);
    }
}

// A new object of the kind at the message's point, unless one of the same kind stands exactly
// there; the new instance is self for `fill`.
template <typename Fill>
void Place(Scope& s, int32_t kind, Fill fill) {
    s.Self(iv::inst_check) = 1;
    for (With with(s, kind); with.Next();)
        if (Eq(s.Self(bv::x), s.Other(iv::mouse_x_r)) && Eq(s.Self(bv::y), s.Other(iv::mouse_y_r)))
            s.Other(iv::inst_check) = 0;
    if (!Eq(s.Self(iv::inst_check), 1)) return;
    s.Self(iv::mouse_inst) = InstanceCreate(s.Self(iv::mouse_x_r).Real(), s.Self(iv::mouse_y_r).Real(), kind);
    for (With with(s, s.Self(iv::mouse_inst).Get()); with.Next();) {
        s.Self(iv::side) = s.Other(iv::side_receive);
        fill();
    }
}

// The resource's tint from the light grids at its cell and the map's base colour, each channel at
// most 255.
void Recolour(Scope& s) {
    double column = 0, row = 0;
    net::MapCellOf(s.Self(bv::x).Real(), s.Self(bv::y).Real(), &column, &row);
    // Kept as reals: a resource moved far off the map reads the grid's answer for a cell outside it.
    const double c = std::trunc((column * 32 + 16) / 32);
    const double r = std::trunc((row * 32 + 16) / 32);
    const InstanceVar grids[3] = {iv::grid_red, iv::grid_green, iv::grid_blue};
    const InstanceVar bases[3] = {iv::base_rgb_red, iv::base_rgb_green, iv::base_rgb_blue};
    const InstanceVar channels[3] = {iv::red, iv::green, iv::blue};
    for (int i = 0; i < 3; ++i)
        s.Self(channels[i]) = s.Call(fn::ds_grid_get, {Of(obj::grid_light, grids[i]), c, r}) + Of(obj::obj_console, bases[i]);
    for (InstanceVar v : channels)
        if (Gt(s.Self(v), 255)) s.Self(v) = 255;
    s.Self(iv::col) = s.Call(fn::make_colour_rgb, {s.Self(iv::red), s.Self(iv::green), s.Self(iv::blue)});
}

// The object of the kind carrying the edited id, moved to the message's point.
void Move(Scope& s, int32_t kind) {
    for (With with(s, kind); with.Next();) {
        if (!Eq(s.Self(iv::u_id), s.Other(iv::u_id_r))) continue;
        // A light with automatic updates leaves the light grids at its old place first.
        const bool relight =
            kind == obj::light && Eq(common::OrZero(Of(obj::obj_console, iv::autoupdatelights)), 1);
        if (relight && (Ne(s.Self(bv::x), s.Other(iv::mouse_x_r)) || Ne(s.Self(bv::y), s.Other(iv::mouse_y_r))))
            s.UserEvent(1);
        s.Self(bv::x) = s.Other(iv::mouse_x_r);
        s.Self(bv::y) = s.Other(iv::mouse_y_r);
        if (relight && (Ne(s.Self(bv::x), s.Self(bv::xprevious)) || Ne(s.Self(bv::y), s.Self(bv::yprevious))))
            s.UserEvent(2);
        if (kind == obj::unit_ed_placehold &&
            (Ne(s.Self(bv::x), s.Self(bv::xprevious)) || Ne(s.Self(bv::y), s.Self(bv::yprevious))))
            s.UserEvent(1);
        if (kind == obj::resource) Recolour(s);
    }
}

// One step of a body or turret angle, 0..36 around.
void Turn(Scope& s, InstanceVar angle) {
    if (Eq(s.Other(iv::dir_angle), 0)) {
        s.Self(angle) += 1;
        if (Eq(s.Self(angle), 37)) s.Self(angle) = 0;
    } else if (Eq(s.Other(iv::dir_angle), 1)) {
        s.Self(angle) -= 1;
        if (Eq(s.Self(angle), -1)) s.Self(angle) = 36;
    }
}

void Rotate(Scope& s) {
    for (With with(s, obj::unit_ed_placehold); with.Next();) {
        if (!Eq(s.Self(iv::u_id), s.Other(iv::u_id_r))) continue;
        if (Eq(s.Other(iv::type_angle), 0))
            Turn(s, iv::current_angle);
        else if (Eq(s.Other(iv::type_angle), 1))
            Turn(s, iv::turret_angle);
    }
}

void PasteLight(Scope& s) {
    if (Gt(s.Call(fn::instance_place, {s.Self(iv::mouse_x_r), s.Self(iv::mouse_y_r), obj::light}), 0.5)) return;
    s.Self(iv::mouse_inst) = InstanceCreate(s.Self(iv::mouse_x_r).Real(), s.Self(iv::mouse_y_r).Real(), obj::light);
    for (With with(s, s.Self(iv::mouse_inst).Get()); with.Next();) {
        s.Self(iv::side) = s.Other(iv::side_receive);
        s.Self(iv::red) = s.Other(iv::get_r);
        s.Self(iv::green) = s.Other(iv::get_g);
        s.Self(iv::blue) = s.Other(iv::get_b);
        s.Self(iv::l_dropoff) = s.Other(iv::get_d);
        s.Self(iv::l_multi) = s.Other(iv::get_m);
    }
}

void Erase(Scope& s) {
    const double brush = std::trunc(s.Self(iv::deb_get).Real());
    if (!(brush >= 0 && brush <= 2)) return;  // any other size (NaN too) erases nothing
    const int32_t size = static_cast<int32_t>(brush);
    const double radius = size == 1 ? 32 : 64;
    for (int32_t kind : kEraserKinds) {
        for (With with(s, kind); with.Next();) {
            bool hit;
            if (size == 0) {
                hit = Eq(s.Self(bv::x), s.Other(iv::mouse_x_r)) && Eq(s.Self(bv::y), s.Other(iv::mouse_y_r));
            } else {
                const Value d = s.Call(fn::point_distance,
                                       {s.Self(bv::x), s.Self(bv::y), s.Other(iv::mouse_x_r), s.Other(iv::mouse_y_r)});
                hit = Le(d, radius);
            }
            if (hit) InstanceDestroy(s);
        }
    }
}

}  // namespace

namespace net {

void ApplyEditorAction(Scope& s, uint32_t id) {
    switch (id) {
        case 101: Stroke(s, false); break;
        case 102: palettes::MoveCursorMarkers(s); break;
        case 120: Stroke(s, true); break;
        case 103:
            Place(s, obj::unit_ed_placehold, [&] {
                s.Self(iv::c_id) = s.Other(iv::c_id_r);
                s.Self(iv::c_cat) = s.Other(iv::list_type_r);
                s.Self(iv::set_side) = s.Other(iv::c_side_get);
                s.Self(iv::my_script) = s.Other(iv::c_script_get);
                s.Self(iv::my_script_text) = s.Call(fn::string, {s.Self(iv::my_script)});
            });
            break;
        case 104: Rotate(s); break;
        case 105: Move(s, obj::unit_ed_placehold); break;
        case 106: Place(s, obj::waypoint, [] {}); break;
        case 107: Move(s, obj::waypoint); break;
        case 108: Move(s, obj::trigger); break;
        case 109: Place(s, obj::trigger, [] {}); break;
        case 128: Move(s, obj::resource); break;
        case 129: Place(s, obj::resource, [] {}); break;
        case 131: Place(s, obj::light, [] {}); break;
        case 132: Move(s, obj::light); break;
        case 2000: PasteLight(s); break;
        case 2400: Place(s, obj::debris, [&] { s.Self(iv::type) = s.Other(iv::deb_get); }); break;
        case 2555: Erase(s); break;
        case 2556: Place(s, obj::soundscape, [] {}); break;
        default: break;  // 100 and 2001 act in the decoder
    }
}

}  // namespace net
