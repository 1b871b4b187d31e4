// editor_ui's left press: ten blocks in a fixed order, each behind its own guard, each seeing what
// the earlier ones left. Blocks 1-3 are here (palette tabs and the stroke start, the cliff piece
// row, the tool panel); 4-9 are the menu bar and the dialogs; 10 is the selection's.
#include "common/Common_Grid.h"
#include "editor/Editor_Kit.h"
#include "editor/input/Input.h"
#include "editor/menus/Menus.h"

using namespace wq;

namespace {

using editor::Edges;
using editor::ViewRect;

constexpr int32_t kCliffPieces = 12;
constexpr double kBrushMax = 8, kBrushMin = 1, kCliffHeightMax = 8, kSideMax = 8;
constexpr double kFirstUnitList = 1, kLastUnitList = 4;  // the lists whose units take side and script

// Palette buttons cleared when a cliff piece is picked (soundscape buttons keep theirs).
constexpr int32_t kPaletteButtons[] = {obj::tile_s,  obj::unit_s,     obj::trigger_s, obj::waypoint_s,
                                       obj::light_s, obj::resource_s, obj::deb_s,     obj::eraser_s};

bool Hit(Scope& s, const ViewRect& r) {
    return editor::PointerIn(s, r, Edges::Strict);
}

void Click(Scope& s) {
    menus::UiSound(s, snd::c_1);
}

// Block 1: the two palette-tab buttons, and the start of a stroke wherever the press is.
void TabsAndStrokeStart(Scope& s) {
    s.Line(1);
    if (!editor::Passes(s, editor::kInputGuardUnlocked)) return;
    s.Line(2);
    if (Hit(s, {180, 68, 204, 92})) s.UserEvent(2);
    s.Line(3);
    if (Hit(s, {1892, 68, 1916, 92})) s.UserEvent(3);
    s.Line(4);
    s.Self(iv::set_height) = common::OrZero(Of(obj::mouse_pos, iv::set_height));
    s.Self(iv::start_paint) = 1;
}

// Block 2: the row of twelve cliff pieces while the cliff tab is open.
void CliffRow(Scope& s) {
    s.Line(10);
    if (!editor::InputGuard(s) || !Eq(s.Self(iv::cliff_mode).Real(), 1)) return;
    for (int32_t i = 0; i < kCliffPieces; ++i) {
        s.Line(11);
        if (!Hit(s, {392.0 + 96 * i, 912, 472.0 + 96 * i, 1024})) continue;
        for (int32_t object : kPaletteButtons)
            for (With with(s, object); with.Next();)
                s.Self(iv::selected) = 0;
        s.Self(iv::s_x) = 64 * i;
        s.Self(iv::s_y) = s.Self(iv::cliff_select_y).Get();
        s.Self(iv::tile_selected) = 1;
        s.Self(iv::cliff_select_x) = i;
        Click(s);
    }
}

// One step button: +1 or -1 while the value is within its limit, with the click.
void Step(Scope& s, const ViewRect& r, InstanceVar v, double delta, double limit) {
    if (!Hit(s, r)) return;
    const double value = s.Self(v).Real();
    if (delta > 0 ? !Lt(value, limit) : !Gt(value, limit)) return;
    s.Self(v) += delta;
    Click(s);
}

void Toggle(Scope& s, const ViewRect& r, InstanceVar v) {
    if (!Hit(s, r)) return;
    s.Self(v) = editor::Toggled(s.Self(v));
    Click(s);
}

// Block 3: the tool panel's buttons, the right column only for the unit lists.
void ToolPanel(Scope& s) {
    s.Line(20);
    if (!editor::InputGuard(s)) return;
    s.Line(21);
    Step(s, {168, 740, 200, 756}, iv::send_w, +1, kBrushMax);
    Step(s, {168, 756, 200, 772}, iv::send_w, -1, kBrushMin);
    Step(s, {168, 776, 200, 792}, iv::send_h, +1, kBrushMax);
    Step(s, {168, 792, 200, 808}, iv::send_h, -1, kBrushMin);
    Step(s, {168, 812, 200, 828}, iv::cliff_paintheight, +1, kCliffHeightMax);
    Step(s, {168, 828, 200, 844}, iv::cliff_paintheight, -1, 0);
    Toggle(s, {168, 850, 200, 882}, iv::cliff_append);
    Toggle(s, {168, 894, 200, 914}, iv::send_once);
    s.Line(30);
    const double list = s.Self(iv::list_type).Real();
    if (!Ge(list, kFirstUnitList) || !Le(list, kLastUnitList)) return;
    if (Hit(s, {1880, 880, 1912, 896})) {
        s.Self(iv::u_script) += 1;
        Click(s);
    }
    Step(s, {1880, 896, 1912, 912}, iv::u_script, -1, 0);
    Step(s, {1880, 916, 1912, 932}, iv::u_side, +1, kSideMax);
    Step(s, {1880, 932, 1912, 948}, iv::u_side, -1, 0);
}

}  // namespace

WQ_EVENT(wql_Object_editor_ui_Mouse_53) {
    TabsAndStrokeStart(s);
    CliffRow(s);
    ToolPanel(s);
    s.Line(40);
    menus::MenuBarPress(s);
    menus::SaveAsPress(s);
    menus::OpenMapPress(s);
    menus::NewRulesPress(s);
    menus::OpenRulesPress(s);
    menus::MapPropertiesPress(s);
    s.Line(50);
    using editor::CheckKind;
    if (editor::Passes(s, {{CheckKind::RulesExist},
                           {CheckKind::NoEscMenu},
                           {CheckKind::RulesHidden},
                           {CheckKind::NoPropertyPanel},
                           {CheckKind::DialogsClosed},
                           {CheckKind::ConsoleHidden}}))
        input::SelectionPress(s);
}
