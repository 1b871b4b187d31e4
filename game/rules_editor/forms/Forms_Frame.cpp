// The rules editor's window: the panel's shapes, the definition tree at the left, the
// "Save & Compile" button, the tree's right-click menu and the tab strip; and the drawing helpers
// every section of the draw event uses.
#include "rules_editor/forms/Forms_Draw.h"

using namespace wq;

namespace forms::draw {

double Vx(Scope& s) {
    return s.Self(bv::view_xview, 0).Real();
}
double Vy(Scope& s) {
    return s.Self(bv::view_yview, 0).Real();
}
bool Visible(Scope& s) {
    return Eq(s.Self(bv::visible).Get(), Value(1));
}
void SetColour(Scope& s, double colour) {
    s.Call(fn::draw_set_colour, {colour});
}
void SetAlpha(Scope& s, double alpha) {
    s.Call(fn::draw_set_alpha, {alpha});
}
void SetHAlign(Scope& s, int32_t halign) {
    s.Call(fn::draw_set_halign, {halign});
}
void SetVAlign(Scope& s, int32_t valign) {
    s.Call(fn::draw_set_valign, {valign});
}
void Rect(Scope& s, double x1, double y1, double x2, double y2, bool outline) {
    s.Call(fn::draw_rectangle, {x1, y1, x2, y2, outline ? 1 : 0});
}
void Line(Scope& s, double x1, double y1, double x2, double y2) {
    s.Call(fn::draw_line, {x1, y1, x2, y2});
}
void Glow(Scope& s, double x, double y, double colour, const Value& text) {
    s.Script(wql_Script_draw_text_glow, {x, y, colour, text});
}
void GlowExt(Scope& s, double x, double y, double width, double colour, const Value& text) {
    s.Script(wql_Script_draw_text_glow_ext, {x, y, width, colour, text});
}
Value Text(Scope& s, const Value& v) {
    return s.Call(fn::string, {v});
}
int32_t ListSize(Scope& s, const Value& list) {
    return s.Call(fn::ds_list_size, {list}).Int();
}
Value ListValue(Scope& s, const Value& list, int32_t index) {
    return s.Call(fn::ds_list_find_value, {list, index});
}

namespace {

constexpr int32_t kTreeRows = 36;  // tree rows 0 to 35 are on screen

// The kinds' name lists in kind order: a folder's definitions.
constexpr InstanceVar kNameLists[kKindCount] = {iv::l_sidebar,  iv::l_units,       iv::l_weapons,
                                                iv::l_warheads, iv::l_projectiles, iv::l_particles};

bool OnScreen(const Value& treeRow) {
    return Ge(treeRow, Value(0)) && Le(treeRow, Value(kTreeRows - 1));
}

double RowTop(Scope& s, const Value& treeRow) {
    return Vy(s) + 136 + 24 * treeRow.Real();
}

// A filled band across the tree at tree row `treeRow`.
void TreeBand(Scope& s, const Value& treeRow) {
    Rect(s, Vx(s) + 336, RowTop(s, treeRow), Vx(s) + 640, RowTop(s, treeRow) + 24, false);
}

// One folder of the tree and, when it is expanded, its definitions.
void Folder(Scope& s, int32_t i, Value& prefix, Value& suffix) {
    const Value names = s.Self(kNameLists[i]);
    s.Line(20);
    if (OnScreen(s.Self(iv::y_sort))) {
        s.Line(21);
        SetColour(s, kBlack);
        s.Line(22);
        SetAlpha(s, 0.75);
        s.Line(23);
        TreeBand(s, s.Self(iv::y_sort));
    }
    s.Line(25);
    prefix = "-  ";
    suffix = "";
    s.Line(27);
    if (ListSize(s, names) == 0) {
        s.Line(28);
        suffix = " ( empty ) ";
        prefix = "   ";
    } else if (Eq(s.Self(iv::expand_array).At(i).Real(), 0)) {
        s.Line(31);
        prefix = "+ ";
    }
    s.Line(34);
    if (OnScreen(s.Self(iv::side_select_index))) {
        s.Line(35);
        SetColour(s, kBlack);
        s.Line(36);
        SetAlpha(s, 0.1);
        s.Line(37);
        TreeBand(s, s.Self(iv::side_select_index));
    }
    s.Line(40);
    if (OnScreen(s.Self(iv::y_sort))) {
        s.Line(41);
        SetAlpha(s, 1);
        s.Line(42);
        SetVAlign(s, kAlignTop);
        s.Line(43);
        Glow(s, Vx(s) + 340, RowTop(s, s.Self(iv::y_sort)) + 4, kWhite,
             prefix + ListValue(s, s.Self(iv::folder_list), i) + suffix);
    }
    s.Line(45);
    s.Self(iv::y_sort) += 1;
    s.Line(47);
    if (!Eq(s.Self(iv::expand_array).At(i).Real(), 1)) return;
    for (int32_t j = 0; j < ListSize(s, names); ++j) {
        s.Line(49);
        if (OnScreen(s.Self(iv::y_sort))) {
            s.Line(50);
            SetVAlign(s, kAlignTop);
            s.Line(51);
            Glow(s, Vx(s) + 356, RowTop(s, s.Self(iv::y_sort)) + 4, kBlack,
                 "|- " + Text(s, Value(j + 1)) + ": " + Text(s, ListValue(s, names, j)));
        }
        s.Line(53);
        s.Self(iv::y_sort) += 1;
    }
}

}  // namespace

// Panel shapes 1 to 4, the tree, the dividers and the button: straight-line drawing, while visible.
void Window(Scope& s, DrawLocals&) {
    s.Line(2);
    Value prefix = "", suffix = "";
    s.Line(4);
    if (!Visible(s)) return;
    const double vx = Vx(s), vy = Vy(s);
    s.Line(5);
    SetColour(s, kWhite);
    s.Line(6);
    SetAlpha(s, 1);
    s.Line(7);
    Rect(s, vx + 320, vy + 64, vx + 1600, vy + 1014, true);
    s.Line(8);
    SetColour(s, kBlack);
    s.Line(9);
    SetAlpha(s, 0.4);
    s.Line(10);
    Rect(s, vx + 320, vy + 64, vx + 1600, vy + 1014, false);
    s.Line(11);
    SetColour(s, kBlack);
    s.Line(12);
    SetAlpha(s, 0.4);
    s.Line(13);
    Rect(s, vx + 328, vy + 128, vx + 1592, vy + 1006, false);
    s.Line(14);
    SetColour(s, kWhite);
    s.Line(15);
    SetAlpha(s, 0.75);
    s.Line(16);
    Rect(s, vx + 336, vy + 136, vx + 640, vy + 998, false);

    s.Line(17);
    s.Self(iv::y_sort) = s.Self(iv::y_sort_start).Get();
    s.Line(18);
    SetColour(s, kBlack);
    SetHAlign(s, kAlignLeft);
    SetVAlign(s, kAlignMiddle);
    // One folder per kind: a folder list longer than the six kinds has no names for the rest.
    for (int32_t i = 0; i < ListSize(s, s.Self(iv::folder_list)) && i < kKindCount; ++i)
        Folder(s, i, prefix, suffix);

    s.Line(60);
    SetColour(s, kWhite);
    s.Line(61);
    SetAlpha(s, 1);
    s.Line(62);
    Line(s, Vx(s) + 1216, Vy(s) + 136, Vx(s) + 1216, Vy(s) + 998);
    s.Line(63);
    Line(s, Vx(s) + 1216, Vy(s) + 256, Vx(s) + 1592, Vy(s) + 256);
    s.Line(64);
    s.Call(fn::draw_roundrect, {Vx(s) + 1224, Vy(s) + 966, Vx(s) + 1584, Vy(s) + 998, 1});
    s.Line(65);
    SetHAlign(s, kAlignCentre);
    SetVAlign(s, kAlignMiddle);
    s.Line(67);
    const double mx = s.Self(bv::mouse_x).Real(), my = s.Self(bv::mouse_y).Real();
    if (Gt(mx, Vx(s) + 1224) && Lt(mx, Vx(s) + 1584) && Gt(my, Vy(s) + 966) && Lt(my, Vy(s) + 998)) {
        s.Line(68);
        SetAlpha(s, 0.4);
        s.Line(69);
        s.Call(fn::draw_roundrect, {Vx(s) + 1224, Vy(s) + 966, Vx(s) + 1584, Vy(s) + 998, 0});
        s.Line(70);
        SetColour(s, kBlack);
    }
    s.Line(72);
    Glow(s, Vx(s) + 1404, Vy(s) + 982, kWhite, "Save & Compile");
    s.Line(73);
    SetColour(s, kBlack);
}

// The tree's right-click menu, at the room point where it opened (no view offset).
void TreeMenu(Scope& s, DrawLocals&) {
    s.Line(80);
    if (!Visible(s) || !Eq(s.Self(iv::sub_menu_on).Get(), Value(1))) return;
    const Value x = s.Self(iv::sub_menu_x), y = s.Self(iv::sub_menu_y), width = s.Self(iv::s_width);
    const Value entries = s.Self(iv::sub_menu);
    s.Line(81);
    SetColour(s, kBlack);
    s.Line(82);
    SetAlpha(s, 1);
    s.Line(83);
    s.Call(fn::draw_rectangle, {x, y, x + 16 + width.Real(), y + 24 * ListSize(s, entries), 0});
    s.Line(84);
    SetHAlign(s, kAlignCentre);
    SetVAlign(s, kAlignMiddle);
    for (int32_t j = 0; j < ListSize(s, entries); ++j) {
        s.Line(86);
        SetColour(s, kWhite);
        s.Line(87);
        s.Script(wql_Script_draw_text_glow,
                 {x + (16 + width.Real()) / 2, y + 12 + 24 * j, kWhite, Text(s, ListValue(s, entries, j))});
    }
}

// One tab per open definition; the open one framed.
void Tabs(Scope& s, DrawLocals&) {
    s.Line(100);
    if (!Visible(s)) return;
    const Value tabs = s.Self(iv::tab_list);
    for (int32_t t = 0; t < ListSize(s, tabs); ++t) {
        const double x1 = Vx(s) + 328 + 128 * t, x2 = Vx(s) + 456 + 128 * t;
        s.Line(102);
        SetAlpha(s, 0.4);
        s.Line(103);
        SetColour(s, kBlack);
        s.Line(104);
        Rect(s, x1, Vy(s) + 92, x2, Vy(s) + 128, false);
        s.Line(105);
        SetAlpha(s, 1);
        s.Line(106);
        SetColour(s, kWhite);
        s.Line(107);
        if (Eq(Value(t + 1), s.Self(iv::active_tab_int).Get())) {
            s.Line(108);
            Rect(s, x1, Vy(s) + 92, x2, Vy(s) + 128, true);
        }
        s.Line(110);
        SetHAlign(s, kAlignCentre);
        SetVAlign(s, kAlignMiddle);
        s.Line(112);
        Glow(s, Vx(s) + 392 + 128 * t, Vy(s) + 108, kWhite, Text(s, ListValue(s, tabs, t)));
    }
}

}  // namespace forms::draw
