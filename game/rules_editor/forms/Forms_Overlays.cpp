// What the draw event draws after every form: the help text of the hovered form row, the open
// picker panel and the label of a definition dragged out of the tree. The help follows `visible`;
// the picker and the drag label do not.
#include <array>
#include <cstdint>
#include <iterator>

#include "rules_editor/forms/Forms_Draw.h"

using namespace wq;

namespace forms::draw {

namespace {

// ---- Help ----

constexpr int32_t kWindowRows = 27;       // form rows rule_start_a to rule_start_a + 26 are on screen
constexpr int32_t kHelpFirstLine = 4895;  // the sidebar's block; each kind's block is 29 lines on
constexpr int32_t kHelpBlockLines = 29;

// One kind's help loop. Every row is tested (the loop never stops at a match); the bands are
// disjoint and open, so at most one text is drawn.
void HelpOfKind(Scope& s, DrawLocals& locals, int32_t kind) {
    const int32_t base = kHelpFirstLine + kHelpBlockLines * kind;
    const Value list = s.Self(Table(kind).helps);
    s.Line(base);
    locals.row = 0;
    while (true) {
        s.Line(base + 1);
        if (!Lt(Value(locals.row), Value(ListSize(s, list)))) break;
        const double i = locals.row, start = s.Self(iv::rule_start_a).Real();
        const double my = s.Self(bv::mouse_y).Real();
        s.Line(base + 3);
        if (Gt(my, Vy(s) + 136 + i * 32 - start * 32) && Lt(my, Vy(s) + 168 + i * 32 - start * 32) &&
            Le(i, start + (kWindowRows - 1)) && Ge(i, start)) {
            s.Line(base + 5);
            SetColour(s, kWhite);
            s.Line(base + 6);
            SetHAlign(s, kAlignLeft);
            s.Line(base + 7);
            SetVAlign(s, kAlignTop);
            s.Line(base + 8);
            SetAlpha(s, 1);
            s.Line(base + 10);
            const Value text = Text(s, ListValue(s, list, static_cast<int32_t>(i)));
            s.Line(base + 12);
            GlowExt(s, Vx(s) + 1224, Vy(s) + 136, 368, kWhite, text);
            s.Line(base + 14);
            SetVAlign(s, kAlignTop);
        }
        s.Line(base + 24);
        locals.row += 1;
    }
}

// ---- Picker ----

// The pictures of one picker: the sprite of value v is sprites[v]; the statement that draws value v
// is on line firstLine + 6v.
struct PickerTable {
    int32_t panelType;
    int32_t firstLine;
    const int32_t* sprites;
    int32_t count;
};

constexpr int32_t kIconSprites[] = {spr::sm_blank,     spr::sm_infantry1, spr::sm_infantry2,
                                    spr::sm_tank1,     spr::sm_infantry3, spr::sm_tank2,
                                    spr::sm_infantry1, spr::sm_infantry2};
// Value 8 repeats the last turret.
constexpr int32_t kTurretSprites[] = {spr::spr_unset, spr::p_tur_1, spr::p_tur_2, spr::p_tur_3, spr::p_tur_4,
                                      spr::p_tur_5,   spr::p_tur_6, spr::p_tur_7, spr::p_tur_7};
constexpr int32_t kSoundCount = 47;  // 0 unset, 1 to 46 the one sound icon
constexpr auto kSoundSprites = [] {
    std::array<int32_t, kSoundCount> sprites{};
    sprites[0] = spr::spr_unset;
    for (int32_t v = 1; v < kSoundCount; ++v)
        sprites[static_cast<size_t>(v)] = spr::spr_soundicon;
    return sprites;
}();
constexpr int32_t kUnitArtSprites[] = {
    spr::spr_unset, spr::p_str_1, spr::p_str_2, spr::p_inf_1, spr::p_veh_1, spr::p_veh_2, spr::p_veh_3,
    spr::p_veh_4,   spr::p_def_1, spr::p_inf_2, spr::p_veh_5, spr::p_veh_6, spr::p_def_2, spr::p_str_3,
    spr::p_veh_7,   spr::p_str_4, spr::p_str_5, spr::p_str_6, spr::p_veh_8, spr::p_str_7, spr::p_veh_9};

constexpr PickerTable kPickers[] = {
    {kTypeIcon, 5108, kIconSprites, static_cast<int32_t>(std::size(kIconSprites))},
    {kTypeTurret, 5192, kTurretSprites, static_cast<int32_t>(std::size(kTurretSprites))},
    {kTypeVoice, 5282, kSoundSprites.data(), kSoundCount},
    {kTypeUnitArt, 5600, kUnitArtSprites, static_cast<int32_t>(std::size(kUnitArtSprites))},
};

const PickerTable* PickerOf(int32_t panelType) {
    for (const PickerTable& p : kPickers)
        if (p.panelType == panelType) return &p;
    return nullptr;
}

// The grid: entry k of panel_list in column k mod 5, row k div 5, centred at
// (1264 + 64 column, 304 + 64 row); its picture first, then the selection frame over it.
void PickerGrid(Scope& s, DrawLocals& locals, const PickerTable& table) {
    const int32_t first = table.firstLine;
    const int32_t after = first + 6 * (table.count - 1);  // the line after the table's last
    const Value list = s.Self(iv::panel_list);
    s.Line(first - 16);
    locals.panelRow = 0;
    while (true) {
        s.Line(first - 14);
        if (!Lt(Value(locals.panelRow), Value(4 * ListSize(s, list)))) break;
        s.Line(first - 12);
        locals.panelCol = 0;
        while (true) {
            s.Line(first - 10);
            if (!Lt(Value(locals.panelCol), Value(5))) break;
            s.Line(first - 8);
            if (!Lt(Value(locals.panelIndex), Value(ListSize(s, list)))) break;
            const double x = Vx(s) + 1264 + 64 * locals.panelCol, y = Vy(s) + 304 + 64 * locals.panelRow;
            s.Line(first - 3);
            const int32_t v = ListValue(s, list, static_cast<int32_t>(locals.panelIndex)).Int();
            if (v >= 0 && v < table.count) {
                s.Line(first + 6 * v);
                s.Call(fn::draw_sprite_ext, {table.sprites[v], 0, x, y, 1, 1, 0, kWhite, 1});
            }
            s.Line(after + 8);
            if (Eq(s.Self(iv::select_panel).Get(), Value(locals.panelIndex))) {
                for (int32_t h = 32, line = after + 9; h >= 30; --h, ++line) {
                    s.Line(line);
                    Rect(s, x - h, y - h, x + h, y + h, true);
                }
            }
            s.Line(after + 13);
            locals.panelIndex += 1;
            s.Line(after + 14);
            if (!Lt(Value(locals.panelIndex), Value(ListSize(s, list)))) break;
            s.Line(after + 16);
            locals.panelCol += 1;
        }
        s.Line(after + 19);
        locals.panelRow += 1;
    }
}

}  // namespace

// Only while visible and the mouse is strictly between x 640 and 1200: the help entry whose row
// band holds the mouse, for kinds 0 to 5.
void Help(Scope& s, DrawLocals& locals) {
    s.Line(4883);
    if (!Visible(s)) return;
    const double mx = s.Self(bv::mouse_x).Real();
    if (!(Gt(mx, Vx(s) + 640) && Lt(mx, Vx(s) + 1200))) return;
    s.Line(4885);
    const int32_t kind = Value(s.Self(iv::active_tab_type)).Int();
    if (kind < 0 || kind >= kKindCount) return;
    HelpOfKind(s, locals, kind);
}

// The counters to 0 and the alpha to 1 in every frame; then the picker of trunc(panel_type).
void Picker(Scope& s, DrawLocals& locals) {
    s.Line(5077);
    locals.panelCol = 0;
    s.Line(5078);
    locals.panelRow = 0;
    s.Line(5079);
    locals.panelIndex = 0;
    s.Line(5081);
    SetAlpha(s, 1);
    s.Line(5083);
    if (Eq(s.Self(iv::panel_type).Get(), Value(-1))) return;
    s.Line(5085);
    if (const PickerTable* table = PickerOf(Value(s.Self(iv::panel_type)).Int()))
        PickerGrid(s, locals, *table);
    s.Line(5089);
}

// While a definition is held and the mouse is more than 32 pixels from where the drag began: the
// name in a pale band at the mouse (room coordinates).
void DragLabel(Scope& s, DrawLocals&) {
    s.Line(5754);
    if (Eq(s.Self(iv::hold_uid).Get(), Value(-1))) return;
    const Value mx = s.Self(bv::mouse_x), my = s.Self(bv::mouse_y);
    s.Line(5756);
    const Value distance = s.Call(fn::point_distance, {s.Self(iv::hold_x), s.Self(iv::hold_y), mx, my});
    if (!Gt(distance, Value(32))) return;
    s.Line(5758);
    SetAlpha(s, 0.6);
    s.Line(5759);
    SetColour(s, kWhite);
    s.Line(5760);
    s.Call(fn::draw_rectangle, {mx - 64, my - 12, mx + 64, my + 4, 0});
    s.Line(5762);
    SetAlpha(s, 1);
    s.Line(5763);
    SetHAlign(s, kAlignCentre);
    s.Line(5764);
    SetVAlign(s, kAlignMiddle);
    s.Line(5766);
    s.Script(wql_Script_draw_text_glow, {mx, my - 4, kBlack, Text(s, s.Self(iv::hold_string))});
    s.Line(5772);
}

}  // namespace forms::draw
