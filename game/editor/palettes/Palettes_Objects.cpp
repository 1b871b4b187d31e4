// The seven object tool buttons of palette lists 5 to 11: waypoint_s, trigger_s, light_s and
// soundscape_s place one object per press on the map; resource_s, deb_s and eraser_s paint or erase
// in every step the left button is held. A button only sends the request (through client_main);
// every client creates or removes the object when the server relays it.
#include <array>

#include "editor/Editor_Records.h"
#include "editor/menus/Menus.h"
#include "editor/palettes/Palettes.h"
#include "kit/Kit_Random.h"

using namespace wq;

namespace {

using editor::Check;
using K = editor::CheckKind;

enum class Field : uint8_t { Type, Amtype, DebrisChoice };

struct Tool {
    int32_t object;
    int32_t icon;
    const char* caption;  // nullptr: the button's label
    int32_t message;
    Field field;              // the message's last field
    int32_t occupant;         // asked with instance_place before sending; -1: not asked
    bool picksWithListOpen;   // a category list does not block the press
    bool silentWithListOpen;  // the pick sound needs no category list open
    bool countsEntries;       // the builder numbers its buttons (amtype, send_type)
    std::span<const int32_t> resets;
};

constexpr int32_t kResetsSix[] = {obj::unit_s,    obj::tile_s,  obj::waypoint_s,
                                  obj::trigger_s, obj::light_s, obj::resource_s};
constexpr int32_t kResetsSeven[] = {obj::unit_s,  obj::tile_s,     obj::waypoint_s, obj::trigger_s,
                                    obj::light_s, obj::resource_s, obj::deb_s};
constexpr int32_t kResetsEight[] = {obj::unit_s,  obj::tile_s,     obj::waypoint_s, obj::trigger_s,
                                    obj::light_s, obj::resource_s, obj::deb_s,      obj::eraser_s};
constexpr int32_t kResetsAll[] = {obj::unit_s,    obj::tile_s,   obj::waypoint_s,
                                  obj::trigger_s, obj::light_s,  obj::resource_s,
                                  obj::deb_s,     obj::eraser_s, obj::soundscape_s};

// The seven tools. The first four send on a press (the trigger's 110 comes back as 109), the last
// three in every held step.
enum ToolRow { kWaypoint, kTrigger, kLight, kSoundscape, kResource, kDebris, kEraser };
// clang-format off
constexpr Tool kTools[] = {
    {obj::waypoint_s,   spr::waypoint_spr,   "Waypoint", 106,  Field::Type,         obj::waypoint, false, true,  false, kResetsSix},
    {obj::trigger_s,    spr::spr_trigger,    "Trigger",  110,  Field::Type,         obj::trigger,  false, true,  false, kResetsSeven},
    {obj::light_s,      spr::spr_light,      "Light",    131,  Field::Type,         obj::light,    false, true,  false, kResetsSix},
    {obj::soundscape_s, spr::spr_soundscape, nullptr,    2556, Field::Amtype,       -1,            true,  true,  true,  kResetsAll},
    {obj::resource_s,   spr::spr_resource_2, "Resource", 129,  Field::Type,         obj::resource, true,  false, false, kResetsSix},
    {obj::deb_s,        spr::spr_debris_ed,  nullptr,    2400, Field::DebrisChoice, obj::debris,   true,  true,  true,  kResetsSeven},
    {obj::eraser_s,     spr::spr_erase,      nullptr,    2555, Field::Amtype,       -1,            true,  true,  true,  kResetsEight},
};
// clang-format on

constexpr int32_t kWhite = 16777215;
constexpr Check kBeforeLists[] = {{K::NoEscMenu}, {K::RulesHidden}, {K::NoPropertyPanel}, {K::ConsoleHidden}};
constexpr Check kAfterLists[] = {{K::EditorExists}, {K::DialogsClosed}, {K::Unlocked}};
constexpr Check kRightPress[] = {{K::NoEscMenu},     {K::RulesHidden},  {K::NoPropertyPanel},
                                 {K::ConsoleHidden}, {K::EditorExists}, {K::DialogsClosed},
                                 {K::Unlocked}};

// Every button variable but y_space and label starts at 0.
// clang-format off
constexpr InstanceVar kZeroAtCreate[] = {
    iv::selected,  iv::pre_selected, iv::hover,      iv::xxx,        iv::yyy,             iv::yoffset,
    iv::type,      iv::c_id,         iv::id_check,   iv::c_c_art,    iv::hasturret,       iv::turrettype,
    iv::turret_offset_z, iv::sprite_set, iv::xx,     iv::yy,         iv::c_cat,           iv::c_w,
    iv::c_h,       iv::wall,         iv::sprite_r,   iv::inst};
// clang-format on

void Create(Scope& s, const Tool& t) {
    s.Line(1);
    for (InstanceVar v : kZeroAtCreate)
        s.Self(v) = 0;
    s.Self(iv::y_space) = 24;
    s.Self(iv::label) = "";
    if (t.countsEntries) {
        s.Self(iv::amtype) = 0;
        s.Self(iv::send_type) = 0;
    }
    s.Line(2);
    s.Self(bv::alarm, 0) = 1;
}

void Alarm0(Scope& s) {
    s.Line(1);
    palettes::FitIcon(s);
    s.Line(2);
    s.Self(bv::visible) = 1;
}

void RightPress(Scope& s) {
    s.Line(1);
    if (editor::Passes(s, kRightPress)) s.Self(iv::selected) = 0;
}

// The message's last field; the debris brush draws a variant of its kind for each message.
Value LastField(Scope& s, const Tool& t) {
    switch (t.field) {
        case Field::Type:
            return s.Other(iv::type).Get();
        case Field::Amtype:
            return s.Other(iv::amtype).Get();
        case Field::DebrisChoice:
            break;
    }
    s.Other(iv::send_type) = s.Other(iv::amtype).Get();
    const Value kind = s.Other(iv::amtype).Get();
    if (Eq(kind, 0) || Eq(kind, 1) || Eq(kind, 2)) {
        // Which variant shows is cosmetic; the value travels in the message, so every client agrees.
        CosmeticRandom cosmetic;
        const Value k = s.Call(fn::round, {s.Call(fn::random, {9})});
        s.Other(iv::send_type) = k * 3 + (3 + kind.Int());
    }
    return s.Other(iv::send_type).Get();
}

// The placement or stroke message for the editor's cursor point, once through every client.
void Send(Scope& s, const Tool& t) {
    const Value pointX = Of(obj::editor_ui, iv::mouse_xx_z).Get();
    const Value pointY = Of(obj::editor_ui, iv::mouse_yy_z).Get();
    // The buttons have no mask, so this finds nothing; the receivers drop doubles.
    if (t.occupant >= 0 && s.Call(fn::instance_place, {pointX, pointY, t.occupant}).Truth()) return;
    for (With with(s, obj::client_main); with.Next();) {
        const Value buffer = s.Self(iv::client_buffer);
        constexpr int32_t kU32 = 5;
        s.Call(fn::buffer_seek, {buffer, 0, 0});
        for (const Value& field :
             std::array<Value, 5>{Value(1), Value(t.message), Global(gv::iam).Get(), pointX, pointY})
            s.Call(fn::buffer_write, {buffer, kU32, field});
        s.Call(fn::buffer_write, {buffer, kU32, LastField(s, t)});
        s.Call(fn::network_send_packet, {s.Self(iv::socket), buffer, s.Call(fn::buffer_tell, {buffer})});
    }
}

// The placement event (a press, or every held step): send while picked over the map, pick on the
// button's tile.
void Place(Scope& s, const Tool& t) {
    s.Line(1);
    if (editor::Passes(s, kBeforeLists) && (t.picksWithListOpen || !palettes::ListOpen(s)) &&
        editor::Passes(s, kAfterLists)) {
        s.Line(2);
        if (palettes::OutsidePaletteColumn(s) && Eq(s.Self(iv::selected), 1)) Send(s, t);
        s.Line(3);
        if (palettes::OnTile(s, palettes::kToolGrid, editor::Edges::Strict)) {
            palettes::TakePick(s, t.resets, !t.silentWithListOpen || !palettes::ListOpen(s));
            Of(obj::editor_ui, iv::tile_selected) = 0;
            palettes::ClearSelectionRect(s);
        }
    }
    s.Line(4);
    palettes::KeepPreSelected(s);
}

// The production record of c_id: its name, turret and art, and a sprite from the art.
void LookUp(Scope& s) {
    s.Line(1);
    const editor::ProductionRecord r = editor::ReadProductionRecord(
        s, s.Self(iv::c_id).Get(),
        {editor::kFieldHasTurret, editor::kFieldTurretType, editor::kFieldTurretOffsetZ, editor::kFieldArt});
    if (!r.opened) return;
    s.Line(2);
    s.Self(iv::id_check) = r.id;
    if (!r.found) return;
    s.Line(3);
    s.Self(iv::hasturret) = r.values[0];
    s.Self(iv::turrettype) = r.values[1];
    s.Self(iv::turret_offset_z) = r.values[2];
    s.Self(iv::c_c_art) = r.values[3];
    s.Self(iv::label) = r.name;
    const Value art = s.Self(iv::c_c_art).Get();
    constexpr int32_t kByArt[] = {spr::test_inf, spr::default_building_spr, spr::spr_dev_conyard,
                                  spr::tank_2_i, spr::spr_jet_1};
    for (int32_t k = 1; k <= 5; ++k)
        if (Eq(art, k)) s.Self(iv::sprite_set) = kByArt[k - 1];
    if (Le(art, 0) || Ge(art, 6)) s.Self(iv::sprite_set) = spr::test_inf;
}

// The tile, the hover and pick marks, the icon and the caption.
void Draw(Scope& s, const Tool& t) {
    s.Line(1);
    s.Call(fn::draw_set_colour, {kWhite});
    s.Line(2);
    if (!InstanceExists(s, obj::editor_ui)) return;
    const editor::ViewRect r = palettes::TileOf(s, palettes::kToolGrid);
    const double left = s.Self(bv::view_xview, 0).Real() + r.left;
    const double top = s.Self(bv::view_yview, 0).Real() + r.top;
    s.Line(3);
    s.Call(fn::draw_sprite, {spr::tile_spr_s, 0, left, top});
    s.Line(4);
    palettes::Hover(s, palettes::kToolGrid, editor::Edges::Inclusive);
    s.Line(6);
    if (Eq(s.Self(iv::selected), 1)) palettes::Outline(s, palettes::kToolGrid);
    s.Line(7);
    s.Call(fn::draw_sprite_ext, {t.icon, 0, left + 32, top + 16 + s.Self(iv::yoffset),
                                 s.Self(bv::image_xscale), s.Self(bv::image_yscale), 0, kWhite, 1});
    s.Line(8);
    s.Call(fn::draw_rectangle, {left, top + 32, left + 64, top + 56, 1});
    s.Line(9);
    s.Call(fn::draw_set_halign, {1});
    s.Call(fn::draw_set_valign, {1});
    if (t.caption)
        s.Call(fn::draw_text, {left + 32, top + 44, t.caption});
    else
        s.Call(fn::draw_text, {left + 32, top + 44, s.Self(iv::label)});
    s.Call(fn::draw_set_valign, {0});
    s.Call(fn::draw_set_halign, {0});
}

}  // namespace

// Each button's events in its row's order: create, alarm 0, placement, right press, user event 0,
// draw, and the two arrow keys, which do nothing.
#define PALETTE_TOOL(name, row, placement)          \
    static_assert(kTools[row].object == obj::name); \
    WQ_EVENT(wql_Object_##name##_Create_0) {        \
        Create(s, kTools[row]);                     \
    }                                               \
    WQ_EVENT(wql_Object_##name##_Alarm_0) {         \
        Alarm0(s);                                  \
    }                                               \
    WQ_EVENT(wql_Object_##name##_##placement) {     \
        Place(s, kTools[row]);                      \
    }                                               \
    WQ_EVENT(wql_Object_##name##_Mouse_54) {        \
        RightPress(s);                              \
    }                                               \
    WQ_EVENT(wql_Object_##name##_Other_10) {        \
        LookUp(s);                                  \
    }                                               \
    WQ_EVENT(wql_Object_##name##_Draw_0) {          \
        Draw(s, kTools[row]);                       \
    }                                               \
    WQ_EVENT(wql_Object_##name##_KeyPress_38) {}    \
    WQ_EVENT(wql_Object_##name##_KeyPress_40) {}

PALETTE_TOOL(waypoint_s, kWaypoint, Mouse_53)
PALETTE_TOOL(trigger_s, kTrigger, Mouse_53)
PALETTE_TOOL(light_s, kLight, Mouse_53)
PALETTE_TOOL(resource_s, kResource, Mouse_50)
PALETTE_TOOL(deb_s, kDebris, Mouse_50)
PALETTE_TOOL(eraser_s, kEraser, Mouse_50)
PALETTE_TOOL(soundscape_s, kSoundscape, Mouse_53)
