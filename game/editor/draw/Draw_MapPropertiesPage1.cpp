// The map properties dialog's first page: the eight player slots (faction, computer player,
// spawn), the faction list dropped under one slot, the row of light, elevation and weather values,
// and the map's note. Values are drawn as stored: no clipping, no range check.
#include <cmath>

#include "editor/draw/Draw_MapProperties.h"

using namespace wq;

namespace editor::draw::mapprop {

namespace {

constexpr double kHeaderY = 164, kLabelX = 664, kFactionX = (kFactionLeft + kFactionRight) / 2;
constexpr double kRowY = 576, kFrameInset = 2;

struct Header {
    const char* text;
    double x;
};
constexpr Header kHeaders[] = {{"Faction", kFactionX}, {"Slot", kSlotSwitchX}, {"Spawns", kSpawnSwitchX}};

// The red, green, blue and cliff boxes: their label (left-aligned at x) and the value they show;
// the box is kValueBox[k], framed while x_edit is k.
struct LightField {
    const char* label;
    double labelX;
    InstanceVar value;
};
const LightField kLightFields[] = {
    {"R:", 720, iv::col_r}, {"G:", 788, iv::col_g}, {"B:", 856, iv::col_b}, {"Cliff:", 932, iv::col_c}};
constexpr int32_t kElevation = 4;

constexpr const char* kWeathers[] = {"None", "Space", "Void", "Rain", "Lightning", "Thunder", "Storm"};
constexpr double kWeatherX = 1209;  // one pixel right of the box's middle

constexpr double kNoteTitleX = 712, kNoteTitleY = 622, kNoteX = 656, kNoteY = 648, kNoteWidth = 608;

Value SlotLabel(Scope& s, double slot) {
    return Value("Player ") + Text(s, slot) + Value(": ");
}

double Middle(const ViewRect& r) {
    return (r.left + r.right) / 2;
}

// The black input frame two pixels inside value box k, then white again.
void InputFrame(Scope& s, int32_t k) {
    const ViewRect& b = kValueBox[k];
    SetColour(s, kBlack);
    Box(s, {b.left + kFrameInset, b.top + kFrameInset, b.right - kFrameInset, b.bottom - kFrameInset}, true);
    SetColour(s, kWhite);
}

Value Sys(InstanceVar var) {
    return Of(obj::ingame_sys, var).Get();
}

}  // namespace

void PlayerTable(Scope& s) {
    for (const Header& h : kHeaders)
        GlowAt(s, h.x, kHeaderY, kWhite, h.text);
    for (double i = 1; Le(i, static_cast<double>(kSlots)); i += 1) {
        const double y = SlotY(i);
        SetHAlign(s, kAlignLeft);
        GlowAt(s, kLabelX, y, kWhite, SlotLabel(s, i));
        SetColour(s, kWhite);
        Box(s, FactionBox(i), false);
        SetColour(s, kBlack);
        Box(s, FactionBox(i), true);
        SetHAlign(s, kAlignCentre);
        const Value faction = s.Call(fn::ds_list_find_value, {Sys(iv::player_fac_list), i});
        GlowAt(s, kFactionX, y, kBlack, s.Call(fn::ds_list_find_value, {s.Self(iv::faction_list), faction}));
        Switch(s, s.Call(fn::ds_list_find_value, {Sys(iv::bot_list), i}), kSlotSwitchX, y);
        Switch(s, s.Call(fn::ds_list_find_value, {Sys(iv::spawn_list), i}), kSpawnSwitchX, y);
    }
}

void FactionDropDown(Scope& s) {
    SetHAlign(s, kAlignCentre);
    if (Is(s, iv::faction_open, 0)) return;
    const double slot = s.Self(iv::faction_open).Real();
    const Value list = s.Self(iv::faction_list);
    const double top = FactionBox(slot).bottom;
    const ViewRect panel{kFactionLeft, top, kFactionRight,
                         top + kFactionEntryHeight * s.Call(fn::ds_list_size, {list}).Real()};
    SetColour(s, kGrey);
    Box(s, panel, false);
    SetColour(s, kBlack);
    Box(s, panel, true);
    for (double k = 0; Lt(k, s.Call(fn::ds_list_size, {list}).Real()); k += 1) {
        SetColour(s, kBlack);
        GlowAt(s, kFactionX, top + kFactionEntryHeight * k + kFactionEntryHeight / 2, kBlack,
               s.Call(fn::ds_list_find_value, {list, k}));
    }
}

void LightRow(Scope& s) {
    SetHAlign(s, kAlignLeft);
    GlowAt(s, kLabelX, kRowY, kWhite, "Amb:");
    for (int32_t k = 0; k < static_cast<int32_t>(std::size(kLightFields)); ++k) {
        GlowAt(s, kLightFields[k].labelX, kRowY, kWhite, kLightFields[k].label);
        Box(s, kValueBox[k], false);  // white, as the label left it
        if (Is(s, iv::x_edit, k)) InputFrame(s, k);
    }
    SetHAlign(s, kAlignCentre);
    for (int32_t k = 0; k < static_cast<int32_t>(std::size(kLightFields)); ++k)
        GlowAt(s, Middle(kValueBox[k]), kRowY, kBlack, Sys(kLightFields[k].value));

    GlowAt(s, 1060, kRowY, kWhite, "Elevation:");
    Box(s, kValueBox[kElevation], false);
    GlowAt(s, 1148, kRowY, kWhite, "S:");
    Box(s, kWeatherBox, false);
    // The weather by its integer part; anything outside 0 to 6 (NaN included) has no name.
    const double weather = std::trunc(Sys(iv::fx).Real());
    if (weather >= 0 && weather < static_cast<double>(std::size(kWeathers)))
        GlowAt(s, kWeatherX, kRowY, kBlack, kWeathers[static_cast<int32_t>(weather)]);
    if (Is(s, iv::x_edit, kElevation)) InputFrame(s, kElevation);
    GlowAt(s, Middle(kValueBox[kElevation]), kRowY, kBlack, Sys(iv::z_off));
}

void Notes(Scope& s) {
    SetColour(s, kWhite);
    Box(s, kLightFrame, true);
    s.Call(fn::draw_roundrect,
           {Vx(s) + kNoteBox.left, Vy(s) + kNoteBox.top, Vx(s) + kNoteBox.right, Vy(s) + kNoteBox.bottom, 0});
    SetHAlign(s, kAlignCentre);
    GlowAt(s, kNoteTitleX, kNoteTitleY, kWhite, "Map Notes");
    SetAlign(s, kAlignLeft, kAlignTop);
    if (Is(s, iv::enter_note, 0))
        GlowExt(s, Vx(s) + kNoteX, Vy(s) + kNoteY, kNoteWidth, kBlack, Sys(iv::map_note));
    if (Is(s, iv::enter_note, 1))
        GlowExt(s, Vx(s) + kNoteX, Vy(s) + kNoteY, kNoteWidth, kBlack, Typing(s, Sys(iv::map_note)));
    s.Call(fn::draw_set_valign, {kAlignMiddle});
}

}  // namespace editor::draw::mapprop
