// The Map Properties dialog, block 9 of editor_ui's left press: its closing buttons and page tabs,
// and the controls of its three pages (player slots, notes, ambient light and weather; alliances
// and computer players; scoreboard options and resource worth). Every change is written at once
// into ingame_sys or obj_console; "Cancel" and "Accept" both only close. A text target selected
// here is typed into by the editor's key handler.
#include <initializer_list>

#include "editor/Editor_Kit.h"
#include "editor/draw/Draw_MapPropertiesLayout.h"
#include "editor/menus/Menus.h"

using namespace wq;
using K = editor::CheckKind;
using namespace editor::mapprop;  // the rectangles the draw event draws

namespace {

constexpr int32_t kWeathers = 7;  // None, Space, Void, Rain, Lightning, Thunder, Storm

bool In(Scope& s, const editor::ViewRect& r) {
    return editor::PointerIn(s, r, editor::Edges::Inclusive);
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

void SlotControls(Scope& s) {
    for (int32_t i = 1; i <= kSlots; ++i) {
        if (In(s, FactionBox(i))) {
            s.Self(iv::faction_open) = i;
            s.Self(iv::x_edit) = -1;
            s.Self(iv::enter_note) = 0;
        }
        if (In(s, Around(kSlotSwitchX, SlotY(i)))) {
            ToggleListEntry(s, iv::bot_list, i);
            s.Self(iv::x_edit) = -1;
        }
        if (In(s, Around(kSpawnSwitchX, SlotY(i)))) {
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
    const double first = FactionBox(slot).bottom;
    for (int32_t j = 0; j < entries; ++j) {
        const double top = first + kFactionEntryHeight * j;
        if (Ge(vx, kFactionLeft) && Le(vx, kFactionRight) && Gt(vy, top) &&
            Lt(vy, top + kFactionEntryHeight)) {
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
        if (In(s, kNoteBox)) {
            s.Self(iv::enter_note) = 1;
            s.Self(iv::x_edit) = -1;
            s.Self(bv::keyboard_string) = Of(obj::ingame_sys, iv::map_note).Get();
        } else {
            s.Self(iv::enter_note) = 0;
        }
    }
    if (In(s, kLightFrame)) s.Self(iv::x_edit) = -1;
    // The weather box, its press area reaching down to the light frame's bottom.
    if (In(s, {kWeatherBox.left, kWeatherBox.top, kWeatherBox.right, kLightFrame.bottom}) &&
        Eq(s.Self(iv::enter_note).Get(), 0) && Eq(s.Self(iv::x_edit).Get(), -1)) {
        Of(obj::ingame_sys, iv::fx) += 1;
        if (Ge(Of(obj::ingame_sys, iv::fx).Get(), kWeathers)) Of(obj::ingame_sys, iv::fx) = 0;
        for (With with(s, obj::o_main); with.Next();)
            InstanceDestroy(s);
        InstanceCreate(0, 0, obj::o_main);
    }
    if (openList != 0 || !In(s, {-1e9, kRowTop, 1e9, kRowBottom})) return;
    s.Self(iv::x_edit) = -1;
    // In x_edit order, the boxes of kValueBox.
    const TargetCell values[kValueBoxes] = {Of(obj::ingame_sys, iv::col_r), Of(obj::ingame_sys, iv::col_g),
                                            Of(obj::ingame_sys, iv::col_b), Of(obj::ingame_sys, iv::col_c),
                                            Of(obj::ingame_sys, iv::z_off)};
    for (int32_t k = 0; k < kValueBoxes; ++k) {
        if (!In(s, kValueBox[k])) continue;
        s.Self(iv::x_edit) = k;
        s.Self(bv::keyboard_string) = s.Call(fn::string, {values[k].Get()});
        s.Self(iv::enter_note) = 0;
    }
}

// ---- Page 2: alliances and computer players; page 3: match options ----

// The switch or field of side `column` in row `row` of the grid whose first row is at `firstRow`.
bool InCell(Scope& s, int32_t column, int32_t row, double firstRow) {
    return In(s, Around(ColumnX(column), firstRow + kGridPitch * row));
}

void PageTwo(Scope& s) {
    for (int32_t i = 0; i < kSides; ++i)
        for (int32_t j = 0; j < kSides; ++j)
            if (InCell(s, i, j, kAllianceRowY)) Toggle(Of(obj::ingame_sys, iv::ally, i, j));
    for (int32_t i = 0; i < kSides; ++i)
        s.Self(iv::response_input).Set(i, 0);
    for (int32_t i = 0; i < kSides; ++i)
        for (int32_t j = 0; j <= kBotSwitches; ++j) {
            if (!InCell(s, i, j, kBotRowY)) continue;
            if (j < kBotSwitches) {
                Toggle(Of(obj::ingame_sys, iv::bot_prop, i, j));
            } else {
                s.Self(iv::response_input).Set(i, 1);
                s.Self(bv::keyboard_string) = s.Call(fn::string, {Of(obj::ingame_sys, iv::ai_response, i)});
            }
        }
}

void PageThree(Scope& s) {
    if (In(s, Around(kOptionX, kAllowTabY))) Toggle(Of(obj::ingame_sys, iv::allow_tab));
    if (In(s, Around(kOptionX, kAllowAllyY))) Toggle(Of(obj::ingame_sys, iv::allow_ally));
    if (In(s, kWorthBox)) {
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
    if (editor::PointerIn(s, kCancel, editor::Edges::Strict) ||
        editor::PointerIn(s, kAccept, editor::Edges::Strict)) {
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
    for (int32_t page = 0; page < kPages; ++page)
        if (In(s, kTabs[page])) {
            s.Self(iv::map_prop_page) = page;
            EndTextEntry(s);
        }
}

}  // namespace menus
