// The map properties dialog (step 12 of editor_ui's draw event, while open_mapprop is 1): the
// panel, "Cancel" and "Accept", the three tabs, then the page that map_prop_page picks. The tabs
// look alike on every page; a page number other than 0, 1 or 2 leaves the panel empty.
#include "editor/draw/Draw_MapProperties.h"

using namespace wq;

namespace editor::draw {

namespace mapprop {

void Box(Scope& s, const ViewRect& r, bool outline) {
    Rect(s, Vx(s) + r.left, Vy(s) + r.top, Vx(s) + r.right, Vy(s) + r.bottom, outline);
}

void GlowAt(Scope& s, double x, double y, double colour, const Value& text) {
    Glow(s, Vx(s) + x, Vy(s) + y, colour, text);
}

void Switch(Scope& s, const Value& value, double x, double y) {
    s.Call(fn::draw_sprite, {spr::spr_binary, value.Int(), Vx(s) + x, Vy(s) + y});
}

Value Typing(Scope& s, const Value& v) {
    return Text(s, v) + Value("|");
}

namespace {

constexpr double kPanelAlpha = 0.8, kLabelY = 904;

struct Label {
    const char* text;
    double x;
};
// "Page 2" and "Page 3" stand 2 pixels off their tabs' middles.
constexpr Label kLabels[] = {
    {"Cancel", 1140}, {"Accept", 1220}, {"Page 1", 724}, {"Page 2", 840}, {"Page 3", 960}};

void RoundRect(Scope& s, const ViewRect& r, bool outline) {
    s.Call(fn::draw_roundrect,
           {Vx(s) + r.left, Vy(s) + r.top, Vx(s) + r.right, Vy(s) + r.bottom, outline ? 1 : 0});
}

}  // namespace

}  // namespace mapprop

void MapProperties(Scope& s) {
    using namespace mapprop;
    s.Line(100);
    SetColour(s, kBlack);
    SetAlpha(s, kPanelAlpha);
    RoundRect(s, kPanel, false);
    SetColour(s, kWhite);
    SetAlpha(s, 1);
    RoundRect(s, kPanel, true);
    Box(s, kButtonStrip, false);
    for (const ViewRect& tab : kTabs)
        Box(s, tab, false);
    SetColour(s, kBlack);
    Box(s, kCancel, true);
    Box(s, kAccept, true);
    SetAlign(s, kAlignCentre, kAlignMiddle);
    for (const Label& l : kLabels)
        GlowAt(s, l.x, kLabelY, kBlack, l.text);

    s.Line(110);
    if (Is(s, iv::map_prop_page, 0)) {
        PlayerTable(s);
        FactionDropDown(s);
        LightRow(s);
        Notes(s);
    }
    s.Line(120);
    if (Is(s, iv::map_prop_page, 1)) {
        AllianceGrid(s);
        ComputerPlayers(s);
    }
    s.Line(130);
    if (Is(s, iv::map_prop_page, 2)) Scoreboard(s);
}

}  // namespace editor::draw
