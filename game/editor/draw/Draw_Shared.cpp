// What the sections of the editor's draw event share: the draw-state setters, glow text, and the
// grid and isometric positions of map cells.
#include "Files/DataStructures/DS_Grid.h"
#include "editor/draw/Draw_Frame.h"

using namespace wq;

namespace editor::draw {

void SetColour(Scope& s, double colour) {
    s.Call(fn::draw_set_colour, {colour});
}
void SetAlpha(Scope& s, double alpha) {
    s.Call(fn::draw_set_alpha, {alpha});
}
void SetAlign(Scope& s, int32_t halign, int32_t valign) {
    s.Call(fn::draw_set_halign, {halign});
    s.Call(fn::draw_set_valign, {valign});
}
void SetHAlign(Scope& s, int32_t halign) {
    s.Call(fn::draw_set_halign, {halign});
}
void Rect(Scope& s, double x1, double y1, double x2, double y2, bool outline) {
    s.Call(fn::draw_rectangle, {x1, y1, x2, y2, outline ? 1 : 0});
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

std::string TextOf(Scope& s, const Value& v) {
    const Value text = Text(s, v);
    const char* c = text.Text();
    return c ? c : "";
}

double GridX(Scope& s, const Value& x, const Value& y) {
    return s.Script(wql_Script_grid_iso_x, {x, y}).Real();
}
double GridY(Scope& s, const Value& x, const Value& y) {
    return s.Script(wql_Script_grid_iso_y, {x, y}).Real();
}
double IsoX(Scope& s, double gx, double gy) {
    return s.Script(wql_Script_iso_x, {gx, gy}).Real();
}
double IsoY(Scope& s, double gx, double gy) {
    return s.Script(wql_Script_iso_y, {gx, gy}).Real();
}

double GridLevel(int32_t column, int32_t row) {
    const int32_t grid = Value(Of(obj::ingame_sys, iv::ds_grid).Get().Real()).Int();
    int32_t w = 0, h = 0;
    if (!DsGrid_Size(grid, &w, &h)) return 0;
    return GridGet(grid, column, row).Real();
}

}  // namespace editor::draw
