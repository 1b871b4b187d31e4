// editor_ui's draw event (wql_Object_editor_ui_Draw_0): the map editor's whole screen, run once for
// every visible view. Fourteen steps in a fixed order, each behind its own test; only the alignment
// step runs outside view 0's pass. Each section below is one function in a file of its own.
//
// Draw state (colour, alpha, font, alignments) is never saved or restored: a section sets what it
// draws with and the sections after it start from what it left. The font is set once, by the
// backdrops; every text of the event is drawn in it.
//
// Fixed screen elements stand at offsets from view 0's corner (vx, vy), laid out for 1920 x 1080;
// marks on the map stand at room positions, lifted 64 pixels per height level.
#pragma once

#include <cstdint>
#include <string>

#include "editor/Editor_Kit.h"

namespace editor::draw {

inline constexpr int32_t kWhite = 16777215, kBlack = 0, kGrey = 8421504, kRed = 255;
inline constexpr int32_t kAlignLeft = 0, kAlignCentre = 1, kAlignRight = 2;
inline constexpr int32_t kAlignTop = 0, kAlignMiddle = 1;
inline constexpr double kLevelPixels = 64;
inline constexpr int32_t kCellSize = 32;

// View 0's corner, read afresh at every use.
inline double Vx(wq::Scope& s) {
    return s.Self(wq::bv::view_xview, 0).Real();
}
inline double Vy(wq::Scope& s) {
    return s.Self(wq::bv::view_yview, 0).Real();
}
inline bool ViewZero(wq::Scope& s) {
    return wq::Eq(s.Self(wq::bv::view_current).Real(), 0.0);
}
// A number of the editor equal to k within the epsilon.
inline bool Is(wq::Scope& s, wq::InstanceVar var, double k) {
    return wq::Eq(s.Self(var).Real(), k);
}

// ---- Shared drawing ----
void SetColour(wq::Scope& s, double colour);
void SetAlpha(wq::Scope& s, double alpha);
void SetAlign(wq::Scope& s, int32_t halign, int32_t valign);
void SetHAlign(wq::Scope& s, int32_t halign);
void Rect(wq::Scope& s, double x1, double y1, double x2, double y2, bool outline);
// draw_text_glow: four faint copies and the text, in `colour`; leaves that colour and alpha 1.
void Glow(wq::Scope& s, double x, double y, double colour, const wq::Value& text);
void GlowExt(wq::Scope& s, double x, double y, double width, double colour, const wq::Value& text);
// string(v): whole numbers bare, others with two decimals.
wq::Value Text(wq::Scope& s, const wq::Value& v);
std::string TextOf(wq::Scope& s, const wq::Value& v);

// ---- Cells of the map ----
// Grid x, y of the centre of the cell under a room point.
double GridX(wq::Scope& s, const wq::Value& x, const wq::Value& y);
double GridY(wq::Scope& s, const wq::Value& x, const wq::Value& y);
// The room point of a grid point at ground level.
double IsoX(wq::Scope& s, double gx, double gy);
double IsoY(wq::Scope& s, double gx, double gy);
// The height of map grid cell (column, row) through the guarded read (out of range reads cell
// (0, 0)); 0 when the controller has no live grid.
double GridLevel(int32_t column, int32_t row);

// ---- The sections, in the event's order ----
void BrushFootprint(wq::Scope& s);      // step 1
void PastePreview(wq::Scope& s);        // step 2
void PendingArea(wq::Scope& s);         // step 3
void SelectionRect(wq::Scope& s);       // step 4
void BoundsAndBackdrops(wq::Scope& s);  // step 6
void StatusBar(wq::Scope& s);           // step 6
void BrushPanel(wq::Scope& s);          // step 6
void MenuBar(wq::Scope& s);             // step 7
void SaveMapDialog(wq::Scope& s);       // step 8
void OpenMapDialog(wq::Scope& s);       // step 9
void SaveRulesDialog(wq::Scope& s);     // step 10
void OpenRulesDialog(wq::Scope& s);     // step 11
void MapProperties(wq::Scope& s);       // step 12: the dialog and its page
void MeasuringTool(wq::Scope& s);       // step 13
void ContextMenu(wq::Scope& s);         // step 14

}  // namespace editor::draw
