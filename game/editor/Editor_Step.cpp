// editor_ui's step event: the cursor broadcast to the other editing players, the cursor cell and
// the face of raised terrain under the pointer, the left-press height, the wheel on the cliff
// brush and cliff strip, the lighting copy, the measuring tool, the view keys and the hover row of
// the context menu. Blocks run in this order; later blocks read what earlier ones wrote.
#include "editor/Editor_Kit.h"

using namespace wq;

namespace {

constexpr int32_t kMouseLeft = 1, kMouseMiddle = 3;
constexpr int32_t kKeyF1 = 112, kViewKeys = 12;
constexpr int32_t kScanDepth = 512;   // 16 rows of 32 pixels below the cursor
constexpr int32_t kLevelPixels = 64;  // one height level on the screen
constexpr int32_t kCliffTab = 5;
constexpr double kCliffHeightMax = 8, kStripScrollMax = 384, kStripRow = 96;
constexpr int32_t kMenuRow = 32, kMenuPadding = 16, kMenuWidthEntries = 5;
// The cliff piece strip at the bottom of view 0.
constexpr editor::ViewRect kCliffStrip{320, 888, 1600, 1016};

// The step's locals, 0 at the start of every step.
struct Locals {
    Value cursor_height = 0;
    Value scan_y = 0;
    Value band_top = 0;
    Value found = 0;
    Value scan_y_next = 0;
};

// cliff_s_side from the two front neighbours of the cursor cell: +1 lower-left lower, +2
// lower-right lower than cursor_height.
void CliffSides(Scope& s, const Value& cursor_height, int32_t line) {
    s.Line(line);
    s.Self(iv::cliff_s_side) = 0;
    s.Line(line + 2);
    if (Lt(editor::CellLevel(s, s.Self(iv::mouse_xx_z) - 32, s.Self(iv::mouse_yy_z) + 16), cursor_height)) {
        s.Line(line + 3);
        s.Self(iv::cliff_s_side) += 1;
    }
    s.Line(line + 5);
    if (Lt(editor::CellLevel(s, s.Self(iv::mouse_xx_z) + 32, s.Self(iv::mouse_yy_z) + 16), cursor_height)) {
        s.Line(line + 6);
        s.Self(iv::cliff_s_side) += 2;
    }
}

// One band of the scanned cell's cliff: a hit when the cursor lies within band_top - 64 ..
// band_top above the cell's ground.
void BandTest(Scope& s, Locals& l) {
    s.Line(98);
    l.scan_y_next = l.scan_y + 32;
    const Value drop = s.Self(iv::tile_check) * kLevelPixels;
    const Value d = ((l.scan_y_next - s.Self(iv::mouse_yy_z)) - 32) - drop;
    if (!Ge(d, (l.band_top - drop) - 64) || !Le(d, l.band_top - drop) || !Eq(l.found, 0)) return;
    s.Line(102);
    s.Self(iv::mouse_c_z) = l.band_top - 64;
    s.Line(103);
    l.found = 1;
    s.Line(104);
    s.Self(iv::select_type) = 2;
    s.Line(105);
    s.Self(iv::mouse_yy_z) = l.scan_y;
    s.Line(107);
    l.cursor_height = editor::CellLevel(s, s.Self(iv::mouse_xx_z), s.Self(iv::mouse_yy_z));
    CliffSides(s, l.cursor_height, 109);
}

// The cells straight below the cursor, farthest first: the first whose top face or cliff covers
// the pointer becomes the cursor cell.
void ElevatedPick(Scope& s, Locals& l) {
    s.Line(58);
    l.scan_y = s.Self(iv::mouse_yy_z) + kScanDepth;
    while (Gt(l.scan_y, s.Self(iv::mouse_yy_z))) {
        if (Eq(l.found, 0)) {
            s.Line(61);
            s.Self(iv::tile_check) = editor::CellLevel(s, s.Self(iv::mouse_xx_z), l.scan_y);
            s.Line(63);
            if (Gt(s.Self(iv::tile_check), -1) &&
                Eq((l.scan_y - s.Self(iv::mouse_yy_z)) - s.Self(iv::tile_check) * kLevelPixels, 0)) {
                s.Line(65);
                s.Self(iv::mouse_yy_z) = l.scan_y;
                l.found = 1;
                s.Self(iv::select_type) = 1;
            }
            s.Line(90);
            if (Eq(l.found, 0) && Gt(s.Self(iv::tile_check), -1)) {
                s.Line(92);
                l.band_top = s.Self(iv::tile_check) * kLevelPixels;
                for (s.Line(93); Gt(l.band_top, 0); s.Line(93), l.band_top -= 64)
                    BandTest(s, l);
            }
        }
        s.Line(117);
        l.scan_y -= 32;
        s.Line(58);
    }
}

// Nothing below covers the pointer: the cursor's own cell decides, a cliff when raised, a top face
// at ground level.
void OwnCell(Scope& s, Locals& l) {
    s.Line(127);
    if (Eq(l.found, 0)) {
        s.Line(128);
        if (Gt(editor::CellLevel(s, s.Self(iv::mouse_xx_z), s.Self(iv::mouse_yy_z)), 0)) {
            s.Line(131);
            s.Self(iv::select_type) = 2;
            s.Line(133);
            l.cursor_height = editor::CellLevel(s, s.Self(iv::mouse_xx_z), s.Self(iv::mouse_yy_z));
            CliffSides(s, l.cursor_height, 135);
        }
    }
    s.Line(145);
    if (Eq(l.found, 0)) {
        s.Line(146);
        if (Eq(editor::CellLevel(s, s.Self(iv::mouse_xx_z), s.Self(iv::mouse_yy_z)), 0)) {
            s.Line(147);
            s.Self(iv::select_type) = 1;
        }
    }
}

bool Pressed(Scope& s, int32_t button) {
    return s.Call(fn::mouse_check_button_pressed, {button}).Truth();
}

// The context menu's width: the widest of its first five entries, plus 16.
Value MenuWidth(Scope& s) {
    const Value list = s.Self(iv::select_options_list);
    Value w[kMenuWidthEntries];
    for (int32_t k = 0; k < kMenuWidthEntries; ++k)
        w[k] = s.Call(fn::string_width, {s.Call(fn::ds_list_find_value, {list, k})});
    return s.Call(fn::max, {w[0], w[1], w[2], w[3], w[4]}) + kMenuPadding;
}

}  // namespace

WQ_EVENT(wql_Object_editor_ui_Step_0) {
    // The local pointer to the other editing players, every step, as it stands.
    s.Line(15);
    {
        const Value iam = Global(gv::iam), mx = s.Self(bv::mouse_x), my = s.Self(bv::mouse_y);
        editor::Send(s, 102, {iam, mx, my});
    }

    s.Line(33);
    s.Self(iv::mouse_c_z) = 0;
    Locals l;

    // The cursor cell, then the face of raised terrain under the pointer. Without a mouse_pos the
    // cursor keeps its last cell.
    if (editor::InputGuard(s, 48) && InstanceExists(s, obj::mouse_pos)) {
        s.Line(55);
        s.Self(iv::mouse_xx_z) = Of(obj::mouse_pos, iv::place_x).Get();
        s.Line(56);
        s.Self(iv::mouse_yy_z) = Of(obj::mouse_pos, iv::place_y).Get();
        ElevatedPick(s, l);
        OwnCell(s, l);
    }

    // The height a stroke of the terrain brush keeps to.
    if (editor::InputGuard(s, 153)) {
        s.Line(160);
        if (Pressed(s, kMouseLeft)) {
            s.Line(161);
            s.Self(iv::ds_static) = editor::CellLevel(s, s.Self(iv::mouse_xx_z), s.Self(iv::mouse_yy_z));
        }
    }

    // The wheel off the cliff strip sets the cliff height, 0 to 8.
    if (editor::InputGuard(s, 169)) {
        s.Line(175);
        if (Eq(s.Self(iv::tile_type_list), kCliffTab) &&
            !editor::PointerIn(s, kCliffStrip, editor::Edges::Inclusive)) {
            s.Line(178);
            if (s.Call(fn::mouse_wheel_up).Truth() && Lt(s.Self(iv::cliff_paintheight), kCliffHeightMax))
                s.Self(iv::cliff_paintheight) += 1;
            s.Line(183);
            if (s.Call(fn::mouse_wheel_down).Truth() && Gt(s.Self(iv::cliff_paintheight), 0))
                s.Self(iv::cliff_paintheight) -= 1;
        }
    }

    // The wheel over the cliff strip scrolls it a row of pieces, 0 to 384.
    if (editor::InputGuard(s, 200)) {
        s.Line(206);
        if (Eq(s.Self(iv::cliff_mode), 1) && editor::PointerIn(s, kCliffStrip, editor::Edges::Strict)) {
            s.Line(210);
            if (s.Call(fn::mouse_wheel_up).Truth() && Gt(s.Self(iv::cliff_select_y), 0))
                s.Self(iv::cliff_select_y) -= kStripRow;
            s.Line(220);
            if (s.Call(fn::mouse_wheel_down).Truth() && Lt(s.Self(iv::cliff_select_y), kStripScrollMax))
                s.Self(iv::cliff_select_y) += kStripRow;
        }
    }

    // The map's lighting and height offset, every step, dialogs open or not.
    s.Line(242);
    Of(obj::ingame_sys, iv::col_r) = Of(obj::obj_console, iv::base_rgb_red).Get();
    s.Line(243);
    Of(obj::ingame_sys, iv::col_g) = Of(obj::obj_console, iv::base_rgb_green).Get();
    s.Line(244);
    Of(obj::ingame_sys, iv::col_b) = Of(obj::obj_console, iv::base_rgb_blue).Get();
    s.Line(245);
    Of(obj::ingame_sys, iv::col_c) = Of(obj::obj_console, iv::blend_multiplier).Get();
    s.Line(247);
    Of(obj::ingame_sys, iv::game_height_offset) = Of(obj::ingame_sys, iv::z_off).Get() * kLevelPixels;

    // The measuring tool: anchored at the middle press, on while the button is held.
    if (editor::InputGuard(s, 253)) {
        s.Line(259);
        s.Self(iv::measuring) = 0;
        s.Line(261);
        if (Pressed(s, kMouseMiddle)) {
            s.Line(262);
            s.Self(iv::measure_x1) = s.Self(iv::mouse_xx_z).Get();
            s.Line(263);
            s.Self(iv::measure_y1) = s.Self(iv::mouse_yy_z).Get();
        }
        s.Line(266);
        if (s.Call(fn::mouse_check_button, {kMouseMiddle}).Truth()) {
            s.Line(267);
            s.Self(iv::measuring) = 1;
        }
    }

    // F1 to F12 flip View rows 0 to 11; of several keys in one step the last wins.
    s.Line(283);
    int32_t row = -1;
    if (editor::InputGuard(s, 285)) {
        for (int32_t r = 0; r < kViewKeys; ++r) {
            s.Line(291 + 3 * r);
            if (s.Call(fn::keyboard_check_pressed, {kKeyF1 + r}).Truth()) row = r;
        }
        s.Line(328);
        if (row > -1) {
            s.Line(330);
            s.Self(iv::view_setting).Set(row, editor::Toggled(s.Self(iv::view_setting).At(row)));
        }
    }

    // The context-menu row under the pointer, while the menu is open.
    s.Line(341);
    if (Eq(s.Self(iv::select_options), 1) && editor::InputGuard(s, 342)) {
        s.Line(348);
        s.Self(iv::select_option_set) = -1;
        const Value mx = s.Self(bv::mouse_x), my = s.Self(bv::mouse_y);
        for (int32_t i = 0;; ++i) {
            s.Line(350);
            if (!Lt(Value(i), s.Call(fn::ds_list_size, {s.Self(iv::select_options_list)}))) break;
            s.Line(352);
            const Value left = s.Self(iv::select_options_x) + s.Self(bv::view_xview, 0);
            const Value top = s.Self(iv::select_options_y) + s.Self(bv::view_yview, 0);
            if (Gt(mx, left) && Lt(mx, left + MenuWidth(s)) && Gt(my, top + kMenuRow * i) &&
                Lt(my, (top + kMenuRow * i) + kMenuRow)) {
                s.Line(356);
                s.Self(iv::select_option_set) = i;
            }
        }
    }
}
