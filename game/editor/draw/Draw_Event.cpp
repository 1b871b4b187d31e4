// editor_ui's draw event: the fourteen steps in order. The map marks (footprint, paste preview,
// measuring tool) hide while the Escape menu, the rules editor, the unit property panel or any
// dialog is up; the held and selected areas, bars, menus and dialogs do not.
#include "editor/draw/Draw_Frame.h"

using namespace wq;

namespace {

using K = editor::CheckKind;

// The marks' guard, after the view test: no Escape menu, rules hidden, no property panel, the five
// dialog flags 0.
constexpr editor::Check kMapGuard[] = {
    {K::NoEscMenu}, {K::RulesHidden}, {K::NoPropertyPanel}, {K::DialogsClosed}};
// The measuring tool's: an obj_ruled first, then the same.
constexpr editor::Check kMeasureGuard[] = {
    {K::RulesExist}, {K::NoEscMenu}, {K::RulesHidden}, {K::NoPropertyPanel}, {K::DialogsClosed}};

bool HoldsArea(Scope& s) {
    return editor::draw::Is(s, iv::select_mode, 0) || editor::draw::Is(s, iv::select_mode, 1);
}

}  // namespace

WQ_EVENT(wql_Object_editor_ui_Draw_0) {
    using namespace editor::draw;
    s.Line(2);
    if (ViewZero(s) && editor::Passes(s, kMapGuard)) BrushFootprint(s);

    s.Line(10);
    if (ViewZero(s)) {
        s.Line(11);
        if (editor::Passes(s, kMapGuard) && HoldsArea(s)) PastePreview(s);
        s.Line(13);
        if (HoldsArea(s)) PendingArea(s);
    }
    s.Line(20);
    if (ViewZero(s)) SelectionRect(s);

    s.Line(30);
    SetAlign(s, kAlignLeft, kAlignTop);

    s.Line(32);
    if (ViewZero(s)) {
        BoundsAndBackdrops(s);
        s.Line(40);
        StatusBar(s);
        s.Line(42);
        BrushPanel(s);
    }
    s.Line(50);
    if (ViewZero(s)) MenuBar(s);

    s.Line(60);
    if (ViewZero(s) && Is(s, iv::saveas, 1)) SaveMapDialog(s);
    s.Line(62);
    if (ViewZero(s) && Is(s, iv::open, 1)) OpenMapDialog(s);
    s.Line(64);
    if (ViewZero(s) && Is(s, iv::saverule, 1)) SaveRulesDialog(s);
    s.Line(66);
    if (ViewZero(s) && Is(s, iv::openrule, 1)) OpenRulesDialog(s);
    s.Line(68);
    if (ViewZero(s) && Is(s, iv::open_mapprop, 1)) MapProperties(s);

    s.Line(70);
    if (ViewZero(s) && editor::Passes(s, kMeasureGuard) && Is(s, iv::measuring, 1)) MeasuringTool(s);
    s.Line(72);
    if (ViewZero(s) && Is(s, iv::select_options, 1)) ContextMenu(s);
}
