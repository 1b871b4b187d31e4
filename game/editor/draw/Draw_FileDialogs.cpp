// Steps 8 to 11: the name dialogs (save map, new ruleset) and the list dialogs (open map, open
// ruleset). One look: a translucent black rounded panel with a white rim, and a white button strip
// split into "Cancel" and "Accept". Nothing is clipped: long names and lists run past their boxes.
#include "editor/draw/Draw_Frame.h"

using namespace wq;

namespace editor::draw {

namespace {

constexpr double kPanelAlpha = 0.8, kListRow = 16;

// The panel (x 640 to 1280) and its buttons, whose strip's top is `buttons`; leaves the alignment
// centre and middle, the colour black.
void Panel(Scope& s, double top, double bottom, double buttons) {
    SetColour(s, kBlack);
    SetAlpha(s, kPanelAlpha);
    s.Call(fn::draw_roundrect, {Vx(s) + 640, Vy(s) + top, Vx(s) + 1280, Vy(s) + bottom, 0});
    SetColour(s, kWhite);
    SetAlpha(s, 1);
    s.Call(fn::draw_roundrect, {Vx(s) + 640, Vy(s) + top, Vx(s) + 1280, Vy(s) + bottom, 1});
    Rect(s, Vx(s) + 1100, Vy(s) + buttons, Vx(s) + 1260, Vy(s) + buttons + 32, false);
    SetColour(s, kBlack);
    Rect(s, Vx(s) + 1100, Vy(s) + buttons, Vx(s) + 1180, Vy(s) + buttons + 32, true);
    Rect(s, Vx(s) + 1180, Vy(s) + buttons, Vx(s) + 1260, Vy(s) + buttons + 32, true);
    SetAlign(s, kAlignCentre, kAlignMiddle);
    Glow(s, Vx(s) + 1140, Vy(s) + buttons + 16, kBlack, "Cancel");
    Glow(s, Vx(s) + 1220, Vy(s) + buttons + 16, kBlack, "Accept");
}

void NameDialog(Scope& s, const char* warning) {
    Panel(s, 380, 700, 658);
    SetHAlign(s, kAlignRight);
    Glow(s, Vx(s) + 760, Vy(s) + 528, kWhite, "Map Name");
    SetColour(s, kWhite);
    Rect(s, Vx(s) + 768, Vy(s) + 512, Vx(s) + 1152, Vy(s) + 544, false);
    SetHAlign(s, kAlignCentre);
    Glow(s, Vx(s) + 960, Vy(s) + 608, kWhite, warning);
    SetColour(s, kBlack);
    Rect(s, Vx(s) + 768, Vy(s) + 512, Vx(s) + 1152, Vy(s) + 544, true);
    SetHAlign(s, kAlignLeft);
    Glow(s, Vx(s) + 776, Vy(s) + 528, kBlack, s.Self(bv::keyboard_string));
}

void ListDialog(Scope& s, InstanceVar names, const char* warning) {
    Panel(s, 128, 952, 888);
    SetColour(s, kWhite);
    Rect(s, Vx(s) + 648, Vy(s) + 136, Vx(s) + 952, Vy(s) + 944, false);
    SetHAlign(s, kAlignLeft);
    const Value list = s.Self(names);
    for (double i = 0; Lt(i, s.Call(fn::ds_list_size, {list}).Real()); i += 1) {
        if (Is(s, iv::open_select, i)) {
            SetColour(s, kGrey);
            Rect(s, Vx(s) + 648, Vy(s) + 144 + kListRow * i, Vx(s) + 952, Vy(s) + 160 + kListRow * i, false);
        }
        Glow(s, Vx(s) + 656, Vy(s) + 152 + kListRow * i, kBlack, s.Call(fn::ds_list_find_value, {list, i}));
    }
    GlowExt(s, Vx(s) + 968, Vy(s) + 152, 312, kWhite, warning);
}

}  // namespace

void SaveMapDialog(Scope& s) {
    NameDialog(s, "WARNING: Entering a name of an existing map will overwrite it");
}
void SaveRulesDialog(Scope& s) {
    NameDialog(s, "WARNING: Entering a name of an existing ruleset will overwrite it");
}
void OpenMapDialog(Scope& s) {
    ListDialog(s, iv::maplist, "WARNING: Any unsaved progress will be lost when a new map is loaded.");
}
void OpenRulesDialog(Scope& s) {
    ListDialog(s, iv::rulelist, "WARNING: Any unsaved progress will be lost when a new ruleset is loaded.");
}

}  // namespace editor::draw
