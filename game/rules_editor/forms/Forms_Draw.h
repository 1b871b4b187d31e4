// The sections of obj_ruled's draw event, in the order the event runs them, and the small drawing
// helpers they share. Every position is relative to view 0 unless a section says otherwise.
#pragma once

#include "rules_editor/forms/Forms_Dispatch.h"

namespace forms::draw {

inline constexpr double kWhite = 16777215;
inline constexpr double kBlack = 0;
inline constexpr double kGrey = 8421504;
inline constexpr int32_t kAlignLeft = 0, kAlignCentre = 1;
inline constexpr int32_t kAlignTop = 0, kAlignMiddle = 1;

// Sections (each tests its own condition).
void Window(wq::Scope& s, DrawLocals& locals);     // panel, tree, "Save & Compile": visible only
void TreeMenu(wq::Scope& s, DrawLocals& locals);   // the right-click menu: visible, menu open
void Tabs(wq::Scope& s, DrawLocals& locals);       // the tab strip: visible only
void FormArea(wq::Scope& s, DrawLocals& locals);   // label-cell shading and the open kind's form
void Help(wq::Scope& s, DrawLocals& locals);       // the hovered row's help text
void Picker(wq::Scope& s, DrawLocals& locals);     // the open picker panel
void DragLabel(wq::Scope& s, DrawLocals& locals);  // the dragged definition's name

// Helpers.
double Vx(wq::Scope& s);     // view_xview[0]
double Vy(wq::Scope& s);     // view_yview[0]
bool Visible(wq::Scope& s);  // visible equals 1
void SetColour(wq::Scope& s, double colour);
void SetAlpha(wq::Scope& s, double alpha);
void SetHAlign(wq::Scope& s, int32_t halign);
void SetVAlign(wq::Scope& s, int32_t valign);
void Rect(wq::Scope& s, double x1, double y1, double x2, double y2, bool outline);
void Line(wq::Scope& s, double x1, double y1, double x2, double y2);
void Glow(wq::Scope& s, double x, double y, double colour, const wq::Value& text);
void GlowExt(wq::Scope& s, double x, double y, double width, double colour, const wq::Value& text);
wq::Value Text(wq::Scope& s, const wq::Value& v);  // string(v)
int32_t ListSize(wq::Scope& s, const wq::Value& list);
wq::Value ListValue(wq::Scope& s, const wq::Value& list, int32_t index);

}  // namespace forms::draw
