// sidebar Draw: run once for every view. View 1 is the sidebar column (credits, tab headers, the
// four button strips, the quantity slider and the hover frame), view 0 the map (placement preview
// and tooltip box), view 2 the minimap (panel and points-of-interest markers). Draw state carries
// over from section to section, so each sets what it relies on.
#include "sidebar/Sidebar_Draw.h"

#include <cmath>

#include "common/Common_Grid.h"

using namespace wq;

namespace sidebar::draw {

namespace {

// What the button strip of one tab reads.
struct StripTab {
    InstanceVar real, iconArt, cameo, queue, building, timer;
    std::optional<InstanceVar> ready;  // finished structures waiting to be placed (tabs 1 and 2)
    int32_t column;                    // of primaries
    int32_t badge[4];                  // the red badge's corners, from (L, Y)
};
const StripTab kStrips[4] = {
    {iv::real_1, iv::icon_art_1, iv::cameo_1, iv::queue_1, iv::building_1, iv::timer_1, iv::s_queue_1, 0,
     {38, -26, 58, -4}},
    {iv::real_2, iv::icon_art_2, iv::cameo_2, iv::queue_2, iv::building_2, iv::timer_2, iv::s_queue_2, 0,
     {38, -24, 58, -4}},
    {iv::real_3, iv::icon_art_3, iv::cameo_3, iv::queue_3, iv::building_3, iv::timer_3, std::nullopt, 1,
     {38, -24, 56, -6}},
    {iv::real_4, iv::icon_art_4, iv::cameo_4, iv::queue_4, iv::building_4, iv::timer_4, std::nullopt, 2,
     {36, -24, 58, -6}},
};

constexpr int32_t kRows = 10, kFirstRowCentre = 420, kButton = 64;
constexpr double kLabelWidth = 60, kIconScale = 0.8, kBandAlpha = 0.8;
// The quantity label's divisor: divide_factor, which nothing changes from its 1.
constexpr double kDivideFactor = 1;

bool InView(Scope& s, int32_t view) {
    return Eq(s.Self(bv::view_current), view);
}

bool SectionOn(Scope& s, int32_t k) {
    return Eq(s.Self(iv::tester).At(k), 0);
}

Value ListSize(Scope& s, InstanceVar list) {
    return s.Call(fn::ds_list_size, {s.Self(list)});
}

Value ListAt(Scope& s, InstanceVar list, const Value& index) {
    return s.Call(fn::ds_list_find_value, {s.Self(list), index});
}

// How many elements of the list equal `id`.
int32_t CountOf(Scope& s, InstanceVar list, const Value& id) {
    int32_t count = 0;
    const int32_t n = ListSize(s, list).Int();
    for (int32_t k = 0; k < n; ++k)
        if (Eq(ListAt(s, list, k), id)) ++count;
    return count;
}

// Section 1: empty slots below each tab's entries, the tab headers (red while the tab's producing
// structure is missing) and the credits.
void Header(Scope& s) {
    s.Line(3);
    s.Call(fn::draw_set_alpha, {1});
    Value left = s.Self(iv::get_xview2);
    for (int32_t c = 1; c <= 4; ++c)
        for (int32_t i = ListSize(s, kStrips[c - 1].real).Int(); i < kRows; ++i)
            s.Call(fn::draw_sprite, {spr::sprite117, 0, left + 64 * c - 32, kFirstRowCentre + kButton * i});
    s.Line(9);
    for (int32_t j = 0; j < 4; ++j) {
        const double tint = PrimaryStands(s, kStrips[j].column) ? kWhite : kRed;
        s.Call(fn::draw_sprite_ext, {spr::spr_infocat, j, left + 32 + 64 * j, s.Self(iv::get_yview2) + 360, 1, 1,
                                     0, tint, 1});
    }
    s.Line(16);
    s.Call(fn::draw_set_valign, {1});
    s.Call(fn::draw_set_halign, {1});
    s.Script(wql_Script_draw_text_glow, {s.Self(bv::room_width) - 128, 312, kWhite,
                                          s.Call(fn::string, {s.Call(fn::round, {s.Self(iv::fake_money)})})});
    s.Call(fn::draw_set_valign, {0});
}

// The label of a button: the cameo text's letters and digits, cut after the character that brings
// its width to 60 pixels or more.
Value Label(Scope& s, const Value& cameo) {
    Value label = "";
    Value position = 0;
    do {
        position += 1;
        label = label + s.Call(fn::string_char_at, {cameo, position});
        label = s.Call(fn::string_lettersdigits, {label});
    } while (!(Ge(s.Call(fn::string_width, {label}), kLabelWidth) ||
               Ge(position, s.Call(fn::string_length, {cameo}))));
    return label;
}

void Button(Scope& s, const StripTab& tab, int32_t i, const Value& left) {
    const Value centre = left + 32, y = kFirstRowCentre + kButton * i;
    const Value id = ListAt(s, tab.real, i);
    s.Line(24);
    s.Call(fn::draw_sprite, {spr::spr_ico_grad, 0, centre, y});
    Value icon = ListAt(s, tab.iconArt, i);
    if (NamesSprite(s, icon))
        s.Call(fn::draw_sprite_ext, {icon, 0, centre, y, kIconScale, kIconScale, 0, kWhite, 1});
    const double tint = PrimaryStands(s, tab.column) ? kWhite : kRed;
    s.Call(fn::draw_sprite_ext, {spr::sm_blank, 0, centre, y, 1, 1, 0, tint, 1});

    s.Line(30);
    s.Call(fn::draw_set_colour, {kBlack});
    s.Call(fn::draw_set_alpha, {kBandAlpha});
    Value cameo = ListAt(s, tab.cameo, i);
    if (Ne(cameo, "")) {
        s.Call(fn::draw_rectangle, {left, y + 16, left + 64, y + 32, 0});
        Value label = Label(s, cameo);
        s.Call(fn::draw_set_valign, {1});
        s.Script(wql_Script_draw_text_glow, {centre, y + 24, kWhite, label});
        s.Call(fn::draw_set_valign, {0});
    }
    s.Call(fn::draw_set_alpha, {1});

    // Queued items of this entry: a red badge at the top right.
    s.Line(42);
    int32_t queued = CountOf(s, tab.queue, id);
    if (queued != 0) {
        s.Call(fn::draw_set_colour, {kRed});
        s.Call(fn::draw_set_alpha, {kBandAlpha});
        s.Call(fn::draw_roundrect,
               {left + tab.badge[0], y + tab.badge[1], left + tab.badge[2], y + tab.badge[3], 0});
        s.Call(fn::draw_set_colour, {kWhite});
        s.Call(fn::draw_set_alpha, {1});
        if (queued > 99) queued = 99;
        s.Call(fn::draw_text, {left + 48, y - 24, queued});
    }
    // Finished structures of this entry waiting to be placed: a green badge at the top left.
    if (tab.ready) {
        int32_t waiting = CountOf(s, *tab.ready, id);
        if (waiting != 0) {
            s.Call(fn::draw_set_colour, {kGreen});
            s.Call(fn::draw_set_alpha, {kBandAlpha});
            s.Call(fn::draw_roundrect, {left + 2, y - 26, left + 22, y - 4, 0});
            s.Call(fn::draw_set_colour, {kWhite});
            s.Call(fn::draw_set_alpha, {1});
            if (waiting > 99) waiting = 99;
            s.Call(fn::draw_text, {left + 12, y - 24, waiting});
        }
    }
    // The entry in production: a dark band with the time left.
    s.Line(60);
    if (Eq(s.Self(tab.building), 1) && Eq(ListAt(s, tab.queue, 0), id)) {
        s.Call(fn::draw_set_colour, {kBlack});
        s.Call(fn::draw_set_alpha, {kBandAlpha});
        s.Call(fn::draw_rectangle, {left, y, left + 64, y + 16, 0});
        s.Script(wql_Script_draw_text_glow, {centre, y, kWhite, s.Self(tab.timer)});
    }
}

// Section 3: the four strips, then the hold indicator at the mouse.
void ButtonStrips(Scope& s) {
    for (int32_t c = 0; c < 4; ++c) {
        const Value left = s.Self(iv::get_xview2) + 64 * c;
        const int32_t n = ListSize(s, kStrips[c].real).Int();
        for (int32_t i = 0; i < n; ++i)
            Button(s, kStrips[c], i, left);
    }
    s.Line(130);
    if (Gt(s.Self(iv::right_t_var), 0))
        s.Call(fn::draw_sprite,
               {spr::spr_load_circle, s.Self(iv::right_t_var), s.Self(bv::mouse_x), s.Self(bv::mouse_y)});
}

// Section 4: the quantity slider over the pressed button, once the hold delay is over.
void Slider(Scope& s) {
    s.Line(136);
    if (StandardGate(s) && SectionOn(s, 2) && Eq(s.Self(iv::ui_var), 1) && Eq(s.Self(iv::time_ui_var), 0)) {
        Value c = s.Self(iv::select_var_x_pre), m = s.Self(iv::multiplier_generate_var);
        Value xc = s.Self(iv::get_xview2) + 64 * (c - 1);
        Value by = s.Self(iv::get_yview2) + kFirstRowCentre + 64 * s.Self(iv::select_var_y_pre);
        s.Call(fn::draw_rectangle, {xc + 20, by - 140, xc + 44, by + 4, 0});
        s.Call(fn::draw_set_colour, {kBlack});
        s.Call(fn::draw_rectangle, {xc + 20, by - 140, xc + 44, by + 4, 1});
        s.Call(fn::draw_rectangle, {xc + 22, by - 6 - m, xc + 42, by - m, 0});
        Value text = "x" + s.Call(fn::string, {s.Call(fn::round, {m / kDivideFactor})});
        if (Eq(c, 1) || Eq(c, 2)) {
            s.Call(fn::draw_sprite, {spr::spr_multi, c, xc + 64, by - 2 - m});
            s.Call(fn::draw_text, {xc + 64, by - 12 - m, text});
        }
        if (Eq(c, 3) || Eq(c, 4)) {
            s.Call(fn::draw_sprite, {spr::spr_multi, c, xc, by - 2 - m});
            s.Call(fn::draw_text, {xc - 2, by - 12 - m, text});
        }
    }
    s.Line(152);
    s.Call(fn::draw_set_colour, {kWhite});
}

// Section 5: the footprint of the structure being placed, every cell free or blocked.
void PlacementPreview(Scope& s) {
    s.Line(156);
    s.Call(fn::draw_set_alpha, {0.4});
    Value mx = s.Self(bv::mouse_x), my = s.Self(bv::mouse_y);
    if (Eq(s.Self(iv::place_mode), 1) && Lt(mx, s.Self(bv::view_xview, 1))) {
        const double w = s.Self(iv::place_width).Real(), h = s.Self(iv::place_height).Real();
        Value grid = Of(obj::grid_handle, iv::grid), zone = Of(obj::grid_handle, iv::build_grid);
        const double offset = Value(Of(obj::ingame_sys, iv::game_height_offset)).Real();
        const Value baseX = s.Script(wql_Script_grid_iso_x, {mx, my});
        const Value baseY = s.Script(wql_Script_grid_iso_y, {mx, my});
        for (double i = -std::floor(w / 2); Lt(i, std::floor(w / 2 + 0.5)); i += 1) {
            for (double j = -std::floor(h / 2); Lt(j, std::floor(h / 2 + 0.5)); j += 1) {
                s.Line(160);
                Value gx = baseX + 32 * i, gy = baseY + 32 * j;
                const double cx = std::trunc((gx.Real() + offset) / 32), cy = std::trunc((gy.Real() + offset) / 32);
                bool blocked = Eq(s.Call(fn::mp_grid_get_cell, {grid, cx, cy}), -1);
                if (!blocked) blocked = Le(s.Call(fn::ds_grid_get, {zone, cx, cy}), 0);
                s.Call(fn::draw_sprite, {spr::place_sprite_part, blocked ? 1 : 0,
                                         s.Script(wql_Script_iso_x, {gx, gy}), s.Script(wql_Script_iso_y, {gx, gy})});
            }
        }
    }
    s.Line(170);
    s.Call(fn::draw_set_alpha, {1});
}

// Section 8: white, centred, and in view 2 the points of interest.
void Markers(Scope& s) {
    s.Line(300);
    s.Call(fn::draw_set_colour, {kWhite});
    s.Call(fn::draw_set_halign, {1});
    if (!InView(s, 2)) return;
    s.Call(fn::draw_set_alpha, {1});
    for (int32_t i = 0; Lt(i, s.Call(fn::ds_list_size, {Of(obj::ingame_sys, iv::poi_x)})); ++i) {
        s.Line(304);
        Value x = s.Call(fn::ds_list_find_value, {Of(obj::ingame_sys, iv::poi_x), i});
        Value y = s.Call(fn::ds_list_find_value, {Of(obj::ingame_sys, iv::poi_y), i});
        Value frame = s.Call(fn::ds_list_find_value, {Of(obj::ingame_sys, iv::poi_frame), i});
        Value colour = s.Call(fn::ds_list_find_value, {Of(obj::ingame_sys, iv::poi_col), i});
        s.Call(fn::draw_sprite_ext, {spr::spr_mm_landmove, frame.Int(), x, y, 1, 1, 0, colour.Int(), 1});
    }
}

}  // namespace

bool MatchShown(Scope& s) {
    if (!Eq(Of(obj::ingame_sys, iv::paused), 0)) return false;
    if (s.Call(fn::keyboard_check_direct, {kTabKey}).Truth() && !Eq(Of(obj::ingame_sys, iv::allow_tab), 0))
        return false;
    return Eq(Of(obj::ingame_sys, iv::my_state), 0);
}

bool StandardGate(Scope& s) {
    return Eq(s.Self(iv::draw_static), 1) && MatchShown(s);
}

bool PrimaryStands(Scope& s, int32_t column) {
    s.Self(iv::retu) = kNoone;
    const double side = Global(gv::iam).Real();
    // A side without a row of the grid has no primaries.
    s.Self(iv::other_temp1) =
        side >= 0 && side < 10 ? GridGet(s.Self(iv::primaries).Int(), column, static_cast<int32_t>(side)) : Value(0);
    for (With with(s, obj::test_u); with.Next();)
        if (Eq(s.Other(iv::other_temp1), s.Self(iv::u_id)) && Ne(s.Other(iv::other_temp1), 0))
            s.Other(iv::retu) = s.Self(bv::id).Get();
    return s.Call(fn::instance_exists, {s.Self(iv::retu)}).Truth();
}

bool NamesSprite(Scope& s, const Value& sprite) {
    switch (sprite.Kind()) {
        case ValueKind::Real:
        case ValueKind::Int32:
        case ValueKind::Int64:
            return s.Call(fn::sprite_exists, {sprite}).Truth();
        default:
            return false;
    }
}

}  // namespace sidebar::draw

using namespace sidebar::draw;

WQ_EVENT(wql_Object_sidebar_Draw_0) {
    s.Line(1);
    const bool sidebarView = Eq(s.Self(bv::view_current), 1), mapView = Eq(s.Self(bv::view_current), 0);
    if (sidebarView && StandardGate(s) && SectionOn(s, 0)) Header(s);
    if (sidebarView) {
        s.Line(20);
        s.Call(fn::draw_set_alpha, {1});
        s.Call(fn::draw_set_halign, {1});
        s.Call(fn::draw_set_colour, {kWhite});
        if (StandardGate(s) && SectionOn(s, 1)) ButtonStrips(s);
        Slider(s);
    }
    if (mapView && StandardGate(s) && SectionOn(s, 3)) PlacementPreview(s);
    MinimapPanel(s);
    s.Line(200);
    s.Call(fn::draw_set_alpha, {1});
    Tooltip(s);
    Markers(s);
}
