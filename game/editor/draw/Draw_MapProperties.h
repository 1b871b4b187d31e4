// The Map Properties dialog's pages, drawn by its frame (Draw_MapProperties.cpp) under the chosen
// tab. Each section starts from the state the one before it left: the frame hands over centre and
// middle alignment, colour black and alpha 1.
#pragma once

#include "editor/draw/Draw_Frame.h"
#include "editor/draw/Draw_MapPropertiesLayout.h"

namespace editor::draw::mapprop {

using namespace editor::mapprop;

// A rectangle of the layout, at view 0's corner.
void Box(wq::Scope& s, const ViewRect& r, bool outline);
// Glow text at (vx + x, vy + y).
void GlowAt(wq::Scope& s, double x, double y, double colour, const wq::Value& text);
// An on/off switch (spr_binary) centred on (vx + x, vy + y): the value, truncated, is the frame.
void Switch(wq::Scope& s, const wq::Value& value, double x, double y);
// string(v) + "|": a value that takes typed input.
wq::Value Typing(wq::Scope& s, const wq::Value& v);

// Page 1: leaves halign left, valign middle.
void PlayerTable(wq::Scope& s);
void FactionDropDown(wq::Scope& s);
void LightRow(wq::Scope& s);
void Notes(wq::Scope& s);
// Page 2: leaves centre and middle.
void AllianceGrid(wq::Scope& s);
void ComputerPlayers(wq::Scope& s);
// Page 3: leaves halign centre.
void Scoreboard(wq::Scope& s);

}  // namespace editor::draw::mapprop
