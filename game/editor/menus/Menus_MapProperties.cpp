// The Map Properties dialog, block 9 of editor_ui's left press: its closing buttons and page tabs,
// and the controls of its three pages (player slots, notes, ambient light and weather; alliances
// and computer players; scoreboard options and resource worth). Every change is written at once
// into ingame_sys or obj_console; "Cancel" and "Accept" both only close. A text target selected
// here is typed into by the editor's key handler.
#include <initializer_list>

#include "editor/Editor_Kit.h"
#include "editor/menus/Menus.h"

using namespace wq;
using K = editor::CheckKind;

namespace {

constexpr int32_t kSides = 9;     // side 0 (neutral) and the eight player slots
constexpr int32_t kWeathers = 7;  // None, Space, Void, Rain, Lightning, Thunder, Storm

bool In(Scope& s, double left, double top, double right, double bottom) {
    return editor::PointerIn(s, {left, top, right, bottom}, editor::Edges::Inclusive);
}

void EndTextEntry(Scope& s) {
    s.Self(iv::enter_note) = 0;
    s.Self(iv::x_edit) = -1;
    s.Self(iv::resource_type) = 0;
    for (int32_t i = 0; i < kSides; ++i)
        s.Self(iv::response_input).Set(i, 0);
}

void ToggleListEntry(Scope& s, InstanceVar list, int32_t index) {
    const Value handle = Of(obj::ingame_sys, list).Get();
    const Value now = editor::Toggled(s.Call(fn::ds_list_find_value, {handle, index}));
    s.Call(fn::ds_list_replace, {handle, index, now});
}

void Toggle(TargetCell cell) {
    cell = editor::Toggled(cell.Get());
}

// ---- Page 1: player slots, notes, ambient light, weather ----

constexpr int32_t kSlots = 8;
constexpr double kSlotTop = 180, kSlotPitch = 48, kSlotHeight = 32;
constexpr double kFactionLeft = 752, kFactionRight = 960, kFactionRowHeight = 32;

struct AmbientField {
    double left, right;
    TargetCell value;
};

void SlotControls(Scope& s) {
    for (int32_t i = 1; i <= kSlots; ++i) {
        const double top = kSlotTop + kSlotPitch * (i - 1), bottom = top + kSlotHeight;
        if (In(s, kFactionLeft, top, kFactionRight, bottom)) {
            s.Self(iv::faction_open) = i;
            s.Self(iv::x_edit) = -1;
            s.Self(iv::enter_note) = 0;
        }
        if (In(s, 1008, top, 1040, bottom)) {
            ToggleListEntry(s, iv::bot_list, i);
            s.Self(iv::x_edit) = -1;
        }
        if (In(s, 1072, top, 1104, bottom)) {
            ToggleListEntry(s, iv::spawn_list, i);
            s.Self(iv::x_edit) = -1;
        }
    }
}

// The open faction list of slot `slot`: one 32-pixel entry a faction_list entry below the slot's
// field, the top and bottom edges not counting.
void FactionList(Scope& s, int32_t slot) {
    const double vx = editor::PointerViewX(s), vy = editor::PointerViewY(s);
    const int32_t entries = s.Call(fn::ds_list_size, {s.Self(iv::faction_list)}).Int();
    const double first = kSlotTop + kSlotPitch * (slot - 1) + kSlotHeight;
    for (int32_t j = 0; j < entries; ++j) {
        const double top = first + kFactionRowHeight * j;
        if (Ge(vx, kFactionLeft) && Le(vx, kFactionRight) && Gt(vy, top) && Lt(vy, top + kFactionRowHeight)) {
            s.Call(fn::ds_list_replace, {Of(obj::ingame_sys, iv::player_fac_list).Get(), slot, j});
            s.Self(iv::faction_open) = 0;
            s.Self(iv::x_edit) = -1;
            return;
        }
    }
}

void PageOne(Scope& s) {
    const int32_t openList = s.Self(iv::faction_open).Int();
    if (openList == 0) SlotControls(s);
    if (openList != 0) FactionList(s, openList);
    if (openList == 0) {
        if (In(s, 648, 640, 1272, 880)) {
            s.Self(iv::enter_note) = 1;
            s.Self(iv::x_edit) = -1;
            s.Self(bv::keyboard_string) = Of(obj::ingame_sys, iv::map_note).Get();
        } else {
            s.Self(iv::enter_note) = 0;
        }
    }
    if (In(s, 660, 554, 1008, 596)) s.Self(iv::x_edit) = -1;
    if (In(s, 1160, 558, 1256, 596) && Eq(s.Self(iv::enter_note).Get(), 0) &&
        Eq(s.Self(iv::x_edit).Get(), -1)) {
        Of(obj::ingame_sys, iv::fx) += 1;
        if (Ge(Of(obj::ingame_sys, iv::fx).Get(), kWeathers)) Of(obj::ingame_sys, iv::fx) = 0;
        for (With with(s, obj::o_main); with.Next();)
            InstanceDestroy(s);
        InstanceCreate(0, 0, obj::o_main);
    }
    if (openList != 0 || !In(s, -1e9, 558, 1e9, 592)) return;
    s.Self(iv::x_edit) = -1;
    const AmbientField fields[] = {{740, 772, Of(obj::ingame_sys, iv::col_r)},
                                   {808, 840, Of(obj::ingame_sys, iv::col_g)},
                                   {876, 908, Of(obj::ingame_sys, iv::col_b)},
                                   {972, 1004, Of(obj::ingame_sys, iv::col_c)},
                                   {1100, 1132, Of(obj::ingame_sys, iv::z_off)}};
    for (int32_t k = 0; k < static_cast<int32_t>(std::size(fields)); ++k) {
        if (!In(s, fields[k].left, 558, fields[k].right, 592)) continue;
        s.Self(iv::x_edit) = k;
        s.Self(bv::keyboard_string) = s.Call(fn::string, {fields[k].value.Get()});
        s.Self(iv::enter_note) = 0;
    }
}

// ---- Page 2: alliances and computer players; page 3: match options ----

constexpr double kColumnLeft = 744, kColumnPitch = 40, kCell = 32;
constexpr double kAllianceTop = 192, kBotTop = 576;
constexpr int32_t kBotSwitches = 6;  // Expand, Defences, Make Army, Harvesters, Attack, Patrol; then Response

bool InCell(Scope& s, int32_t column, int32_t row, double top) {
    const double left = kColumnLeft + kColumnPitch * column, cellTop = top + kColumnPitch * row;
    return In(s, left, cellTop, left + kCell, cellTop + kCell);
}

void PageTwo(Scope& s) {
    for (int32_t i = 0; i < kSides; ++i)
        for (int32_t j = 0; j < kSides; ++j)
            if (InCell(s, i, j, kAllianceTop)) Toggle(Of(obj::ingame_sys, iv::ally, i, j));
    for (int32_t i = 0; i < kSides; ++i)
        s.Self(iv::response_input).Set(i, 0);
    for (int32_t i = 0; i < kSides; ++i)
        for (int32_t j = 0; j <= kBotSwitches; ++j) {
            if (!InCell(s, i, j, kBotTop)) continue;
            if (j < kBotSwitches) {
                Toggle(Of(obj::ingame_sys, iv::bot_prop, i, j));
            } else {
                s.Self(iv::response_input).Set(i, 1);
                s.Self(bv::keyboard_string) = s.Call(fn::string, {Of(obj::ingame_sys, iv::ai_response, i)});
            }
        }
}

void PageThree(Scope& s) {
    if (In(s, 916, 148, 948, 180)) Toggle(Of(obj::ingame_sys, iv::allow_tab));
    if (In(s, 916, 188, 948, 220)) Toggle(Of(obj::ingame_sys, iv::allow_ally));
    if (In(s, 916, 228, 964, 260)) {
        s.Self(iv::resource_type) = 1;
        s.Self(bv::keyboard_string) = s.Call(fn::string, {Of(obj::ingame_sys, iv::resource_worth)});
    } else {
        s.Self(iv::resource_type) = 0;
    }
}

}  // namespace

namespace menus {

void MapPropertiesPress(Scope& s) {
    if (!editor::Passes(s, {{K::RulesExist},
                            {K::ConsoleHidden},
                            {K::DialogOpen, iv::open_mapprop},
                            {K::NoEscMenu},
                            {K::RulesHidden}}))
        return;
    // Cancel and Accept alike: the edits are already made.
    if (editor::PointerIn(s, {1100, 888, 1180, 920}, editor::Edges::Strict) ||
        editor::PointerIn(s, {1180, 888, 1260, 920}, editor::Edges::Strict)) {
        s.Self(iv::lock) = 0;
        s.Self(iv::open_mapprop) = 0;
        s.Self(iv::map_prop_page) = 0;
        EndTextEntry(s);
        for (InstanceVar v : {iv::select_tool_x1, iv::select_tool_y1, iv::select_tool_x2, iv::select_tool_y2})
            s.Self(v) = 0;
        s.Self(iv::select_mode) = -1;
    }
    switch (s.Self(iv::map_prop_page).Int()) {
        case 0:
            PageOne(s);
            break;
        case 1:
            PageTwo(s);
            break;
        case 2:
            PageThree(s);
            break;
        default:
            break;
    }
    struct Tab {
        double left, right;
    };
    const Tab tabs[] = {{668, 780}, {784, 900}, {904, 1012}};
    for (int32_t page = 0; page < 3; ++page)
        if (In(s, tabs[page].left, 890, tabs[page].right, 920)) {
            s.Self(iv::map_prop_page) = page;
            EndTextEntry(s);
        }
}

}  // namespace menus
