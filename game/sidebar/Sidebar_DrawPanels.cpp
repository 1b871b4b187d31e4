// sidebar Draw, the panels: the minimap (terrain, shroud, resource, unit and structure dots, the
// main view's frame, superweapon markers) and the hover frame with its tooltip box.
#include <array>

#include "sidebar/Sidebar_Draw.h"

using namespace wq;

namespace sidebar::draw {

namespace {

constexpr double kMinimap = 256;

// A room rectangle scaled onto the 256 x 256 minimap. A span of 0 maps nothing.
struct MapBounds {
    double x1, x2, y1, y2;
    bool Usable() const { return Ne(x2, x1) && Ne(y2, y1); }
    double X(double px) const { return kMinimap * (px - x1) / (x2 - x1); }
    double Y(double py) const { return kMinimap * (py - y1) / (y2 - y1); }
};

MapBounds OwnBounds(Scope& s) {
    return {s.Self(iv::my_bound_x1).Real(), s.Self(iv::my_bound_x2).Real(), s.Self(iv::my_bound_y1).Real(),
            s.Self(iv::my_bound_y2).Real()};
}

constexpr std::array<double, 9> kSideColours = {8421504, 255, 16711680, 65280, 8388736,
                                                4235519, 16711935, 65535, 32896};

void Dot(Scope& s, double x, double y) {
    s.Call(fn::draw_rectangle, {x - 1, y - 1, x + 1, y + 1, 0});
}

void UnitDots(Scope& s) {
    for (With with(s, obj::test_u); with.Next();) {
        s.Line(14);
        const double side = s.Self(iv::side).Real();
        if (side >= 0 && side < 9) s.Call(fn::draw_set_colour, {kSideColours[static_cast<size_t>(side)]});
        if (Eq(s.Self(iv::selected), 1)) s.Call(fn::draw_set_colour, {kWhite});
        const MapBounds own = OwnBounds(s);
        if (!own.Usable()) continue;
        s.Line(17);
        if (Eq(s.Self(bv::visible), 1) && Eq(s.Self(iv::str), 0))
            Dot(s, own.X(s.Self(iv::isx).Real()), own.Y(s.Self(iv::isy).Real()));
        s.Line(19);
        if (Eq(s.Self(iv::str), 1) && Eq(s.Self(iv::fogged), 0)) {
            for (int32_t a = 0; Lt(a, s.Self(iv::c_w)); ++a)
                for (int32_t b = 0; Lt(b, s.Self(iv::c_h)); ++b)
                    Dot(s, own.X(s.Self(iv::dis_x).At(a).Real()), own.Y(s.Self(iv::dis_y).At(b).Real()));
        }
    }
}

// The part of the map the main view (1920 x 1080) shows: a white frame between two black ones.
void ViewFrame(Scope& s, const MapBounds& map) {
    const double vx = s.Self(iv::get_xview).Real(), vy = s.Self(iv::get_yview).Real();
    const double x1 = map.X(vx), y1 = map.Y(vy), x2 = map.X(vx + 1920), y2 = map.Y(vy + 1080);
    s.Call(fn::draw_set_colour, {kBlack});
    s.Call(fn::draw_rectangle, {x1 - 1, y1 - 1, x2 + 1, y2 + 1, 1});
    s.Call(fn::draw_rectangle, {x1 + 1, y1 + 1, x2 - 1, y2 - 1, 1});
    s.Call(fn::draw_set_colour, {kWhite});
    s.Call(fn::draw_rectangle, {x1, y1, x2, y2, 1});
}

// A yellow ring and a cross-hair over every superweapon projectile in flight.
void SuperweaponMarkers(Scope& s, const MapBounds& map) {
    for (With with(s, obj::obj_proj); with.Next();) {
        s.Line(40);
        if (!Eq(s.Self(iv::super), 1)) continue;
        s.Call(fn::draw_set_colour, {kYellow});
        const double x = map.X(s.Self(iv::isx).Real());
        const double y =
            map.Y(s.Self(iv::isy).Real() - (s.Self(iv::height_temp_apply).Real() - s.Self(iv::calc_dir).Real()));
        for (int32_t k = 16; k <= 18; ++k)
            s.Call(fn::draw_rectangle, {x - k, y - k, x + k, y + k, 1});
        s.Call(fn::draw_line_width, {x, 0, x, kMinimap, 2});
        s.Call(fn::draw_line_width, {0, y, kMinimap, y, 2});
    }
}

// The tooltip's working values, fresh on every run of the event.
struct Tip {
    Value costColour = 0, extra = 256, inset = 4, attack = "", name = "";
    Value cost = 0, hp = 0, att = 0, rof = 0, ag = 0, aa = 0;
    Value desc = "", mins = 0, secs = 0, pad = "", built = 0, limit = 0, limitText = "";
};

struct TipLists {
    InstanceVar name, cost, hp, att, rof, ag, aa, desc, time, built, limit;
};
const TipLists kTipLists[4] = {
    {iv::name_1, iv::cost_1, iv::hp_1, iv::att_1, iv::rof_1, iv::ag_1, iv::aa_1, iv::string_1, iv::time_1, iv::built_1,
     iv::buildlimit_1},
    {iv::name_2, iv::cost_2, iv::hp_2, iv::att_2, iv::rof_2, iv::ag_2, iv::aa_2, iv::string_2, iv::time_2, iv::built_2,
     iv::buildlimit_2},
    {iv::name_3, iv::cost_3, iv::hp_3, iv::att_3, iv::rof_3, iv::ag_3, iv::aa_3, iv::string_3, iv::time_3, iv::built_3,
     iv::buildlimit_3},
    {iv::name_4, iv::cost_4, iv::hp_4, iv::att_4, iv::rof_4, iv::ag_4, iv::aa_4, iv::string_4, iv::time_4, iv::built_4,
     iv::buildlimit_4},
};

void Fetch(Scope& s, Tip& t) {
    const Value hx = s.Self(iv::highlight_x), row = s.Self(iv::highlight_y);
    const int32_t column = hx.Int();
    if (column >= 0 && column < 4) {
        const TipLists& l = kTipLists[column];
        auto at = [&](InstanceVar list) { return s.Call(fn::ds_list_find_value, {s.Self(list), row}); };
        t.name = at(l.name);
        t.cost = at(l.cost);
        t.hp = at(l.hp);
        t.att = at(l.att);
        t.rof = at(l.rof);
        t.ag = at(l.ag);
        t.aa = at(l.aa);
        t.desc = at(l.desc);
        t.secs = s.Call(fn::round, {at(l.time) / 60});
        t.built = at(l.built);
        t.limit = at(l.limit);
    }
    // The description follows the id on its line of the string file: drop the blank between.
    t.desc = s.Call(fn::string_delete, {t.desc, 1, 1});
}

void AttackKind(Tip& t) {
    if (Eq(t.ag, 1) && Eq(t.aa, 0)) t.attack = "AG";
    if (Eq(t.aa, 1) && Eq(t.ag, 0)) t.attack = "AA";
    if (Eq(t.ag, 1) && Eq(t.aa, 1)) t.attack = "AG+AA";
    if (Eq(t.ag, 0) && Eq(t.aa, 0)) t.attack = "Cannot attack!";
}

void Glow(Scope& s, const Value& x, const Value& y, double width, const Value& colour, const Value& text) {
    s.Script(wql_Script_draw_text_glow_ext, {x, y, width, colour, text});
}

// The box beside the sidebar, in view 0: name, figures, build limit, description and cost line.
void Box(Scope& s, Tip& t) {
    const Value cy = s.Self(iv::get_yview) + 420 + 64 * s.Self(iv::highlight_y);
    const Value xview = s.Self(iv::get_xview);
    const Value left = xview + 1344 - t.extra, right = xview + 1632, text = xview + 1360 - t.extra;
    s.Line(70);
    s.Call(fn::draw_set_colour, {kBlack});
    s.Call(fn::draw_set_alpha, {0.6});
    s.Call(fn::draw_rectangle, {left, cy - 128, right, cy + 128, 0});
    s.Call(fn::draw_set_colour, {kWhite});
    s.Call(fn::draw_set_alpha, {1});
    s.Call(fn::draw_line_width, {xview + 1632, cy, xview + 1666, cy, 4});
    s.Call(fn::draw_rectangle, {left, cy - 128, right, cy + 128, 1});
    Glow(s, text, cy - 120, 288, kWhite, t.name);

    s.Line(80);
    s.Call(fn::draw_set_font, {font::font_test_1});
    Glow(s, text, cy - 68, 288, kWhite, "Hit-Points: " + s.Call(fn::string, {t.hp}));
    Glow(s, text, cy - 44, 288, kWhite,
         "Attack: " + s.Call(fn::string, {t.att}) + " / " + s.Call(fn::string, {t.rof}) + " / " +
             s.Call(fn::string, {t.attack}));
    if (Ne(t.limit, 1000000)) t.limitText = s.Call(fn::string, {t.built}) + " / " + s.Call(fn::string, {t.limit});
    if (Eq(t.limit, 1000000)) t.limitText = "Unlimited";
    Glow(s, text, cy - 20, 288, kWhite, "Build Limit: " + t.limitText);
    s.Call(fn::draw_line, {left, cy + 8, right, cy + 8});
    Glow(s, text, cy + 18, 260, kWhite, t.desc);
    s.Call(fn::draw_line, {left, cy + 76, right, cy + 76});

    s.Line(95);
    s.Call(fn::draw_set_font, {font::headfont});
    t.costColour = kLime;
    if (Lt(Of(obj::ingame_sys, iv::my_money), t.cost)) t.costColour = kRed;
    Glow(s, text, cy + 84, 288, t.costColour,
         "Cost: " + s.Call(fn::string, {t.cost}) + " / " + s.Call(fn::string, {t.mins}) + ":" + t.pad +
             s.Call(fn::string, {t.secs}));
    s.Call(fn::draw_set_font, {font::font_test_1});
}

}  // namespace

void MinimapPanel(Scope& s) {
    s.Line(180);
    if (!(Eq(s.Self(bv::view_current), 2) && Eq(s.Self(iv::draw_static), 1) && Eq(s.Self(iv::tester).At(4), 0) &&
          s.Call(fn::surface_exists, {s.Self(iv::surf)}).Truth() && Eq(s.Self(iv::mmshow), 1)))
        return;
    s.Call(fn::draw_surface, {s.Self(iv::surf), 0, 0});
    if (Eq(s.Self(iv::draw_shroud), 1)) s.Call(fn::draw_surface, {s.Self(iv::shroudsurf), 0, 0});

    s.Line(184);
    s.Call(fn::draw_set_colour, {kWhite});
    s.Call(fn::draw_set_alpha, {0.4});
    for (With with(s, obj::obj_resource); with.Next();) {
        const MapBounds own = OwnBounds(s);
        if (Eq(s.Self(iv::see_me), 1) && own.Usable())
            s.Call(fn::draw_point, {own.X(s.Self(iv::isx).Real()), own.Y(s.Self(iv::isy).Real())});
    }
    s.Line(190);
    s.Call(fn::draw_set_alpha, {1});
    s.Call(fn::draw_set_colour, {kRed});
    UnitDots(s);

    const MapBounds map = {s.Self(iv::side_bound_x1).Real(), s.Self(iv::side_bound_x2).Real(),
                           s.Self(iv::side_bound_y1).Real(), s.Self(iv::side_bound_y2).Real()};
    s.Line(195);
    if (map.Usable()) ViewFrame(s, map);
    s.Call(fn::draw_set_alpha, {0.6});
    if (map.Usable()) SuperweaponMarkers(s, map);
}

void Tooltip(Scope& s) {
    Tip t;
    s.Line(50);
    s.Call(fn::draw_set_colour, {kWhite});
    s.Call(fn::draw_set_alpha, {1});
    if (s.Call(fn::mouse_check_button, {1}).Truth()) return;
    if (!MatchShown(s)) return;
    s.Call(fn::draw_set_valign, {0});
    if (Lt(s.Self(iv::highlight_x), 0) || Lt(s.Self(iv::highlight_y), 0)) return;

    // The hover frame and the view-1 half of the connector.
    s.Line(56);
    if (Eq(s.Self(bv::view_current), 1)) {
        const Value cellLeft = s.Self(iv::get_xview2) + 64 * s.Self(iv::highlight_x);
        const Value cellTop = s.Self(iv::get_yview2) + 388 + 64 * s.Self(iv::highlight_y);
        for (int32_t k = 0; k < 3; ++k) {
            s.Call(fn::draw_rectangle,
                   {cellLeft + t.inset, cellTop + t.inset, cellLeft + 64 - t.inset, cellTop + 64 - t.inset, 1});
            t.inset -= 1;
        }
        s.Call(fn::draw_line_width, {cellLeft, cellTop + 32, s.Self(iv::get_xview2) - 2, cellTop + 32, 4});
    }

    s.Line(62);
    Fetch(s, t);
    AttackKind(t);
    s.Call(fn::draw_set_halign, {0});
    s.Call(fn::draw_set_font, {font::headfont});
    if (Ge(t.secs, 60)) {
        do {
            t.secs -= 60;
            t.mins += 1;
        } while (!Lt(t.secs, 60));
    }
    if (Lt(t.secs, 10)) t.pad = "0";

    // The box is as wide as the name or the cost text needs, 256 pixels at least.
    s.Line(66);
    Value width = s.Call(fn::string_width, {t.name});
    if (Gt(width, t.extra)) t.extra = width;
    Value measure = "Cost: " + s.Call(fn::string, {t.cost}) + " | " + s.Call(fn::string, {t.mins}) + ":" + t.pad +
                    s.Call(fn::string, {t.secs});
    width = s.Call(fn::string_width, {measure});
    if (Gt(width, t.extra)) t.extra = width;
    t.extra -= 256;

    if (Eq(s.Self(bv::view_current), 0)) Box(s, t);
}

}  // namespace sidebar::draw
