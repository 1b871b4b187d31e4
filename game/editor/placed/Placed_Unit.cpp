// unit_ed_placehold (object 54), a unit placed on the map in the editor: its id and start state,
// its look from the ruleset's production record, the per-step upkeep (info boxes, depth, ground
// height, the rotate and drag requests), selection, side cycle and deletion, the light tint, the
// property panel's opening, and its drawing with the information overlay. It never turns or moves
// itself: the requests go to the match server, and the client applies the relayed messages.
#include <cmath>

#include "common/Common_Grid.h"
#include "editor/Editor_Kit.h"
#include "editor/Editor_Records.h"

using namespace wq;

namespace {

using K = editor::CheckKind;

constexpr double kWhite = 16777215;
constexpr double kFront = -99999;
constexpr int32_t kKeyR = 82, kKeyControl = 17;
constexpr double kInfoSteps = 60;
constexpr double kDoublePress = 31;

// Sprite and class by art number 1 to 20.
struct Art {
    int32_t sprite;
    double unitType;
};
constexpr Art kArt[20] = {
    {spr::spr_conyard_test, 1}, {spr::default_building_spr, 1},
    {spr::test_inf, 3},         {spr::tank_1_i, 4},
    {spr::spr_jet_1, 4},        {spr::tank_2_i, 4},
    {spr::spr_tank_4, 4},       {spr::spr_test_defence, 2},
    {spr::spr_inf_2, 3},        {spr::spr_harvester, 4},
    {spr::spr_chopper1, 4},     {spr::spr_defence_2, 2},
    {spr::spr_barracks, 1},     {spr::spr_beast_tank, 4},
    {spr::spr_refinery, 1},     {spr::spr_tech, 1},
    {spr::spr_warfac, 1},       {spr::spr_mag, 4},
    {spr::spr_launchpad, 2},    {spr::spr_artillery, 4},
};
// Turret sprite by turret type 0 to 7.
constexpr int32_t kTurret[8] = {spr::spr_nothing,       spr::spr_turret_debug, spr::spr_turret_4,
                                spr::spr_turret_blades, spr::spr_turret_5,     spr::spr_turret_6,
                                spr::spr_turret_art,    spr::spr_turret_range};
// Side colours 0 to 8 (border, ring and leader line of the info box).
constexpr double kSideColour[9] = {8421504, 255, 16711680, 65280, 8388736, 4235519, 16711935, 65535, 32896};

// The eight outline copies, as (dx, dy) steps of scaleoffset.
constexpr int kOutline[8][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};

// Variables Create sets to 0 (u_id, uni and the counters are set on their own).
constexpr InstanceVar kZeroed[] = {
    iv::side,
    iv::c_id,
    iv::c_cat,
    iv::current_angle,
    iv::turret_angle,
    iv::set_side,
    iv::my_script,
    iv::c_c_art,
    iv::hasturret,
    iv::turrettype,
    iv::turret_offset_z,
    iv::turret_image,
    iv::unit_type,
    iv::c_c_id,
    iv::selected,
    iv::press,
    iv::move,
    iv::p_open,
    iv::inst,
    iv::spawn_state,
    iv::red,
    iv::green,
    iv::blue,
    iv::col,
    iv::fake_height,
    iv::height,
    iv::float_,
    iv::floatbob,
    iv::canfloatbob,
    iv::floatbobdir,
    iv::depth_offset,
    iv::xxx,
    iv::yyy,
    iv::xx,
    iv::yy,
    iv::temp_x1,
    iv::temp_y1,
    iv::temp_x2,
    iv::temp_y2,
    iv::convert_inst,
};

// The placed unit's input guard: no Escape menu, rules editor, property panel or console, and an
// editor to work in. The dialog flags are not part of it.
bool InputGuard(Scope& s) {
    return editor::Passes(
        s, {{K::NoEscMenu}, {K::RulesHidden}, {K::NoPropertyPanel}, {K::ConsoleHidden}, {K::EditorExists}});
}

// Entry k of the first editor's view_setting (0 without the editor, the array or the entry).
Value ViewSetting(Scope& s, int32_t k) {
    const Value settings = common::OrZero(Of(obj::editor_ui, iv::view_setting));
    if (!settings.Is(ValueKind::Array) || s.Call(fn::array_length_1d, {settings}).Real() <= k) return 0;
    return settings.At(k);
}

// The unit's layer is shown: view_setting[k - 1] is 1 for unit_type k, k 1 to 4 (all four read
// first).
bool LayerShown(Scope& s) {
    Value shown[4];
    for (int32_t k = 0; k < 4; ++k)
        shown[k] = ViewSetting(s, k);
    for (int32_t k = 1; k <= 4; ++k)
        if (Eq(shown[k - 1], 1) && Eq(s.Self(iv::unit_type), k)) return true;
    return false;
}

Value Editor(Scope& s, InstanceVar var) {
    return editor::EditorVar(s, var);
}

bool Unlocked(Scope& s) {
    return Eq(Editor(s, iv::lock), 0);
}

// The editor's cursor cell is the unit's point.
bool CursorOnUnit(Scope& s) {
    return Eq(Editor(s, iv::mouse_xx_z), s.Self(bv::x)) && Eq(Editor(s, iv::mouse_yy_z), s.Self(bv::y));
}

void SetEveryInfoBox(Scope& s, double mode) {
    for (With with(s, obj::unit_ed_placehold); with.Next();)
        s.Self(iv::info_dis) = mode;
}

// Message 104: turn the body (0) or, with R held, the turret (1), one notch up (0) or down (1).
void SendTurn(Scope& s, int32_t direction) {
    const double turret = s.Call(fn::keyboard_check, {kKeyR}).Truth() ? 1 : 0;
    editor::Send(s, 104, {Global(gv::iam), s.Self(iv::u_id), turret, direction});
}

// The cell of the map grids under the room point: floor of the cell scripts' answer / 32.
double CellColumn(Scope& s, const Value& x, const Value& y) {
    return std::floor((s.Script(wql_Script_grid_iso_x, {x, y}) / 32).Real());
}
double CellRow(Scope& s, const Value& x, const Value& y) {
    return std::floor((s.Script(wql_Script_grid_iso_y, {x, y}) / 32).Real());
}

int32_t Whole(const Value& v) {
    const double d = std::trunc(v.Real());
    return std::isfinite(d) && std::fabs(d) < 1e9 ? static_cast<int32_t>(d) : -1;
}

void DrawOutline(Scope& s, const Value& sprite, const Value& frame, double px, double py, double colour) {
    const double step = s.Self(iv::scaleoffset).Real();
    for (const auto& d : kOutline)
        s.Call(fn::draw_sprite_ext, {sprite, frame, px + d[0] * step, py + d[1] * step, 1, 1, 0, colour, 1});
}

// Black outline when unselected with the console's outlines on; white (fogged) when selected.
void DrawOutlines(Scope& s, const Value& sprite, const Value& frame, double px, double py) {
    if (Eq(s.Self(iv::selected), 0) && Eq(common::OrZero(Of(obj::obj_console, iv::g_outline)), 1))
        DrawOutline(s, sprite, frame, px, py, 0);
    if (Eq(s.Self(iv::selected), 1)) {
        s.Call(fn::d3d_set_fog, {1, kWhite, 0, 0});
        DrawOutline(s, sprite, frame, px, py, kWhite);
        s.Call(fn::d3d_set_fog, {0, kWhite, 0, 0});
    }
}

void GlowRow(Scope& s, double x, double y, const Value& text) {
    s.Script(wql_Script_draw_text_glow, {x, y, kWhite, text});
}

Value Text(Scope& s, const Value& v) {
    return s.Call(fn::string, {v});
}

// The information box up and right of the ground point: 1 name and side on a translucent panel,
// 2 six rows on an opaque one.
void DrawOverlay(Scope& s) {
    s.Line(60);
    if (!Eq(ViewSetting(s, 8), 1) || !Eq(Editor(s, iv::s_x), -1) || !Eq(Editor(s, iv::s_y), -1)) return;
    const double x = s.Self(bv::x).Real();
    const double g = s.Self(bv::y).Real() - s.Self(iv::fake_height).Real();
    const Value nameRow = "Name: " + Text(s, s.Self(iv::label));
    // A name row wider than the 160 px the panel leaves it widens the panel, keeping the 8-px
    // margins on both sides.
    double width = 146;
    const double nameWidth = s.Call(fn::string_width, {nameRow}).Real();
    if (nameWidth > 160) width = nameWidth + 16;
    s.Line(62);
    s.Call(fn::draw_set_alpha, {0.4});
    const Value level = s.Self(iv::info_dis);
    if (!Gt(level, 0)) return;
    if (Eq(level, 2)) s.Call(fn::draw_set_alpha, {1});
    s.Call(fn::draw_set_colour, {0});
    const double top1 = g - 192, top2 = g - 320, bottom = g - 128;
    if (Eq(level, 1)) s.Call(fn::draw_rectangle, {x + 128, top1, x + 128 + width, bottom, 0});
    if (Eq(level, 2)) s.Call(fn::draw_rectangle, {x + 128, top2, x + 128 + width, bottom, 0});
    s.Call(fn::draw_set_alpha, {1});
    const int32_t side = Whole(s.Self(iv::set_side));
    s.Call(fn::draw_set_colour, {side >= 0 && side <= 8 ? kSideColour[side] : 0});
    s.Call(fn::draw_circle, {x, g, 4, 1});
    s.Call(fn::draw_line, {x + 2, g - 2, x + 128, g - 128});
    s.Call(fn::draw_set_valign, {1});
    s.Call(fn::draw_set_halign, {0});
    const Value sideRow = "Side: " + Text(s, s.Self(iv::set_side));
    const double tx = x + 136;
    if (Eq(level, 1)) {
        s.Line(70);
        s.Call(fn::draw_rectangle, {x + 128, top1, x + 128 + width, bottom, 1});
        GlowRow(s, tx, g - 176, nameRow);
        GlowRow(s, tx, g - 144, sideRow);
    }
    if (Eq(level, 2)) {
        s.Line(75);
        s.Call(fn::draw_rectangle, {x + 128, top2, x + 128 + width, bottom, 1});
        const Value px = s.Self(bv::x), py = s.Self(bv::y);
        const Value cellRow =
            "X: " + Text(s, CellColumn(s, px, py)) + Value(" Y: ") + Text(s, CellRow(s, px, py));
        const Value rows[6] = {nameRow,
                               sideRow,
                               cellRow,
                               "Base Angle: " + Text(s, s.Self(iv::current_angle) * 10),
                               "Turret Angle: " + Text(s, s.Self(iv::turret_angle) * 10),
                               "ID: " + Text(s, s.Self(iv::u_id))};
        for (int32_t k = 0; k < 6; ++k)
            GlowRow(s, tx, g - 304 + 32 * k, rows[k]);
    }
}

}  // namespace

WQ_EVENT(wql_Object_unit_ed_placehold_Create_0) {
    s.Line(1);
    for (InstanceVar v : kZeroed)
        s.Self(v) = 0;
    s.Self(iv::info_count) = kInfoSteps;
    s.Self(iv::info_dis) = 1;
    s.Self(iv::scaleoffset) = 2;
    s.Self(bv::image_speed) = 0;
    // The map id: the counter's next value that no other placed unit holds; every value tried is
    // used up.
    s.Line(50);
    s.Self(iv::u_id) = 0;
    s.Self(iv::uni) = 0;
    while (Eq(s.Self(iv::uni), 0)) {
        s.Line(52);
        s.Self(iv::u_id) = Global(gv::placehold_uid).Get();
        Global(gv::placehold_uid) += 1;
        s.Self(iv::uni) = 1;
        for (With with(s, obj::unit_ed_placehold); with.Next();)
            if (Eq(s.Self(iv::u_id), s.Other(iv::u_id)) && Ne(s.Self(bv::id), s.Other(bv::id)))
                s.Other(iv::uni) = 0;
    }
    s.Line(60);
    s.UserEvent(1);
    s.Line(61);
    s.Self(bv::alarm, 0) = 1;
}

// The record of c_id in the ruleset's production file gives the name, the sprite and class, and
// the turret; then the unit shows.
WQ_EVENT(wql_Object_unit_ed_placehold_Alarm_0) {
    s.Line(1);
    common::TextReader file(s, common::CompiledRulesetPath(s, "prod_default"));
    // A ruleset name that is not one plain path component opens nothing, as a missing file.
    s.Self(iv::file) = file.IsOpen() ? file.Handle() : Value(-1);
    if (file.IsOpen()) {
        s.Line(4);
        const editor::ProductionRecord record =
            editor::ReadProductionRecord(file, s.Self(iv::c_id),
                                         {editor::kFieldArt, editor::kFieldHasTurret,
                                          editor::kFieldTurretType, editor::kFieldTurretOffsetZ});
        s.Self(iv::label) = record.name;
        s.Self(iv::c_c_id) = record.id;
        s.Line(10);
        s.Self(iv::c_c_art) = record.values[0];
        s.Self(iv::hasturret) = record.values[1];
        s.Self(iv::turrettype) = record.values[2];
        s.Self(iv::turret_offset_z) = record.values[3];
        s.Line(20);
        s.Self(bv::sprite_index) = spr::spr_empty;
        const int32_t art = Whole(s.Self(iv::c_c_art));
        if (art >= 1 && art <= 20) {
            s.Self(bv::sprite_index) = kArt[art - 1].sprite;
            s.Self(iv::unit_type) = kArt[art - 1].unitType;
        }
        s.Line(45);
        const int32_t turret = Whole(s.Self(iv::turrettype));
        if (turret >= 0 && turret <= 7) s.Self(iv::turret_image) = kTurret[turret];
    }
    s.Line(60);
    s.Self(bv::visible) = 1;
}

WQ_EVENT(wql_Object_unit_ed_placehold_Step_0) {
    s.Line(1);
    s.Self(bv::visible) = common::OrZero(Of(obj::ingame_sys, iv::editing));
    s.Line(2);
    if (InputGuard(s) && LayerShown(s)) {
        s.Line(4);
        if (Eq(s.Self(iv::press), 1)) s.Self(iv::info_count) -= 1;
        s.Line(5);
        if (Eq(s.Self(iv::info_count), 0)) SetEveryInfoBox(s, 0);
        s.Line(6);
        if (Gt(s.Self(iv::info_dis), 0)) {
            if (Eq(s.Self(iv::selected), 1)) {
                s.Self(iv::info_dis) = 2;
                s.Self(bv::depth) = kFront;
            }
            const bool onUnit = CursorOnUnit(s);
            if (onUnit) {
                s.Self(iv::info_dis) = 2;
                s.Self(bv::depth) = kFront;
            }
            if (!onUnit && Eq(s.Self(iv::selected), 0)) s.Self(iv::info_dis) = 1;
        }
        s.Line(12);
        if (Eq(s.Self(bv::visible), 1)) {
            s.Line(13);
            if (Eq(s.Self(iv::selected), 0))
                s.Self(bv::depth) = -s.Self(bv::y).Real() + (s.Self(iv::depth_offset) / 2 + 32) - 1925;
            s.Line(14);
            s.Self(iv::fake_height) = Value(64) * editor::CellLevel(s, s.Self(bv::x), s.Self(bv::y));
            s.Line(15);
            if (Gt(s.Self(iv::p_open), 0)) s.Self(iv::p_open) -= 1;
            s.Line(17);
            if (Eq(s.Self(iv::selected), 1) && Unlocked(s)) {
                s.Line(18);
                if (s.Call(fn::mouse_wheel_up).Truth()) SendTurn(s, 0);
                s.Line(20);
                if (s.Call(fn::mouse_wheel_down).Truth()) SendTurn(s, 1);
                s.Line(22);
                if (Eq(s.Self(iv::move), 1)) {
                    const bool away = !Eq(s.Self(bv::x), common::OrZero(Of(obj::mouse_pos, iv::place_x))) ||
                                      !Eq(s.Self(bv::y), common::OrZero(Of(obj::mouse_pos, iv::place_y)));
                    const Value mx = Editor(s, iv::mouse_xx_z), my = Editor(s, iv::mouse_yy_z);
                    if (away && !s.Call(fn::instance_place, {mx, my, obj::unit_ed_placehold}).Truth())
                        editor::Send(s, 105, {Global(gv::iam), s.Self(iv::u_id), mx, my});
                }
            }
            s.Line(26);
            s.Self(iv::xxx) = s.Self(bv::x) - common::OrZero(Of(obj::grid_handle, iv::offset_x)) + 16;
            s.Self(iv::yyy) = s.Self(bv::y) - common::OrZero(Of(obj::grid_handle, iv::offset_y)) + 16;
            const Value along = s.Self(iv::yyy) / 32, across = s.Self(iv::xxx) / 64;
            s.Self(iv::xx) = s.Call(fn::floor, {along + across}) * 32 + 16;
            s.Self(iv::yy) = s.Call(fn::floor, {along - across}) * 32 + 16;
        }
    }
    // Structures and defences always face the last frame of their sprite.
    s.Line(31);
    if (Eq(s.Self(iv::unit_type), 1) || Eq(s.Self(iv::unit_type), 2))
        s.Self(iv::current_angle) = s.Call(fn::sprite_get_number, {s.Self(bv::sprite_index)}) - 1;
}

// Left press anywhere: select the unit under the cursor, start its drag and arm the double press;
// a second press inside the window opens the property panel.
WQ_EVENT(wql_Object_unit_ed_placehold_Mouse_53) {
    s.Line(1);
    if (!Eq(s.Self(bv::visible), 1) || !InputGuard(s) || !LayerShown(s)) return;
    s.Line(3);
    if (CursorOnUnit(s) && Eq(Editor(s, iv::unit_selected), 0) && Unlocked(s)) {
        s.Self(iv::selected) = 1;
        s.Self(iv::press) = 1;
    }
    s.Line(8);
    if (CursorOnUnit(s) && Eq(s.Self(iv::selected), 1) && Unlocked(s)) {
        s.Self(iv::move) = 1;
        if (Eq(s.Self(iv::p_open), 0)) s.Self(iv::p_open) = kDoublePress;
    }
    s.Line(13);
    if (CursorOnUnit(s) && Eq(s.Self(iv::selected), 1) && Gt(s.Self(iv::p_open), 0) &&
        Lt(s.Self(iv::p_open), 30) && Unlocked(s))
        s.UserEvent(0);
}

// Right press anywhere: deselect (unless locked), and the unit under the cursor takes the next
// side, 8 wrapping to 0 (also while locked).
WQ_EVENT(wql_Object_unit_ed_placehold_Mouse_54) {
    s.Line(1);
    if (!InputGuard(s) || !LayerShown(s)) return;
    s.Line(3);
    if (Eq(s.Self(bv::visible), 1) && Unlocked(s)) s.Self(iv::selected) = 0;
    s.Line(5);
    if (CursorOnUnit(s)) s.Self(iv::set_side) += 1;
    s.Line(6);
    if (Eq(s.Self(iv::set_side), 9)) s.Self(iv::set_side) = 0;
}

// Left release anywhere: the drag ends, a release away from the unit without Control drops the
// selection, and the info boxes come back when this unit's hold hid them.
WQ_EVENT(wql_Object_unit_ed_placehold_Mouse_56) {
    s.Line(1);
    if (Eq(s.Self(bv::visible), 1) && InputGuard(s)) {
        s.Line(3);
        if (LayerShown(s)) {
            s.Line(4);
            if (!CursorOnUnit(s) && !s.Call(fn::keyboard_check, {kKeyControl}).Truth() && Unlocked(s))
                s.Self(iv::selected) = 0;
            s.Line(6);
            if (Unlocked(s) && Eq(s.Self(iv::move), 1)) s.Self(iv::move) = 0;
        }
        s.Line(8);
        s.Self(iv::press) = 0;
        s.Line(9);
        if (Le(s.Self(iv::info_count), 0)) SetEveryInfoBox(s, 1);
    }
    s.Line(12);
    s.Self(iv::info_count) = kInfoSteps;
}

// User event 0: the property panel for this unit; the grid cell is handed over crosswise.
WQ_EVENT(wql_Object_unit_ed_placehold_Other_10) {
    s.Line(1);
    if (!Eq(s.Self(bv::visible), 1)) return;
    s.Line(2);
    s.Self(iv::move) = 0;
    s.Line(3);
    s.Self(iv::inst) = InstanceCreate(0, 0, obj::unit_ed_prop);
    s.Line(4);
    for (With with(s, s.Self(iv::inst).Get()); with.Next();) {
        s.Self(iv::xx) = s.Other(iv::yy);
        s.Self(iv::yy) = s.Other(iv::xx);
        s.Self(iv::u_id) = s.Other(iv::u_id);
        s.Self(iv::c_id) = s.Other(iv::c_id);
        s.Self(iv::child) = s.Other(bv::id);
    }
}

// User event 1: the tint, the light grids at the unit's cell plus the map's base colour, each
// channel at most 255 (no lower bound).
WQ_EVENT(wql_Object_unit_ed_placehold_Other_11) {
    s.Line(1);
    if (!Eq(s.Self(bv::visible), 1)) return;
    const InstanceVar grids[3] = {iv::grid_red, iv::grid_green, iv::grid_blue};
    const InstanceVar bases[3] = {iv::base_rgb_red, iv::base_rgb_green, iv::base_rgb_blue};
    const InstanceVar channels[3] = {iv::red, iv::green, iv::blue};
    for (int k = 0; k < 3; ++k) {
        s.Line(2 + k);
        const double column = CellColumn(s, s.Self(bv::x), s.Self(bv::y));
        const double row = CellRow(s, s.Self(bv::x), s.Self(bv::y));
        const Value grid = Of(obj::grid_light, grids[k]).Get();
        Value cell = s.Call(fn::ds_grid_get, {grid, Whole(column), Whole(row)});
        // A cell off the grid is reported by the read, which answers nothing; the tint then takes
        // cell (0, 0), as the grid gives for a cell outside it.
        if (cell.Is(ValueKind::Undefined)) cell = s.Call(fn::ds_grid_get, {grid, 0, 0});
        s.Self(channels[k]) = cell + Of(obj::obj_console, bases[k]).Get();
    }
    s.Line(5);
    for (InstanceVar v : channels)
        if (Gt(s.Self(v), 255)) s.Self(v) = 255;
    s.Line(8);
    s.Self(iv::col) = s.Call(fn::make_colour_rgb, {s.Self(iv::red), s.Self(iv::green), s.Self(iv::blue)});
}

WQ_EVENT(wql_Object_unit_ed_placehold_Draw_0) {
    s.Line(1);
    if (!InstanceExists(s, obj::editor_ui)) return;
    s.Line(2);
    const double x = s.Self(bv::x).Real(), y = s.Self(bv::y).Real();
    const double ground = y - s.Self(iv::fake_height).Real();
    if (Eq(s.Self(bv::visible), 1) && LayerShown(s) && Eq(common::OrZero(Global(gv::drawcell)), 1)) {
        const double vx = s.Self(bv::view_xview, 0).Real(), vy = s.Self(bv::view_yview, 0).Real();
        s.Line(5);
        if (Gt(x, vx - 200) && Lt(x, vx + 2120) && Gt(ground, vy - 200) && Lt(ground, vy + 1280)) {
            const double body =
                y - s.Self(iv::height).Real() + s.Self(iv::floatbob).Real() - s.Self(iv::fake_height).Real();
            const double turretY = body - s.Self(iv::turret_offset_z).Real();
            const Value sprite = s.Self(bv::sprite_index), frame = s.Self(iv::current_angle);
            const Value turret = s.Self(iv::turret_image), turretFrame = s.Self(iv::turret_angle);
            const bool hasTurret = Eq(s.Self(iv::hasturret), 1);
            s.Line(10);
            DrawOutlines(s, sprite, frame, x, body);
            if (hasTurret) DrawOutlines(s, turret, turretFrame, x, turretY);
            s.Line(40);
            s.Call(fn::draw_sprite_ext, {sprite, frame, x, body, 1, 1, 0, s.Self(iv::col), 1});
            if (hasTurret)
                s.Call(fn::draw_sprite_ext, {turret, turretFrame, x, turretY, 1, 1, 0, s.Self(iv::col), 1});
            DrawOverlay(s);
        }
    }
    s.Line(90);
    s.Call(fn::draw_set_colour, {kWhite});
}

// Delete: every selected unit of a shown layer goes.
WQ_EVENT(wql_Object_unit_ed_placehold_KeyPress_46) {
    s.Line(1);
    if (!InputGuard(s) || !LayerShown(s)) return;
    s.Line(2);
    if (Eq(s.Self(iv::selected), 1)) InstanceDestroy(s);
}
