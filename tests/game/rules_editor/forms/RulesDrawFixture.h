// The rules editor's draw tests: the HUD fixture's match and recorder, with one obj_ruled whose
// state the test sets directly (nothing of its create event is relied on), and a dump of what its
// draw event draws:
//
//   OpenTab(forms::kUnit);                       // a unit definition open in column 1
//   Pointer(700, 248);                           // room point, through view 0
//   DrawRules();
//   EXPECT_EQ(FormDump("textext"), (Dump{"textext 1224 136 s16 w368 \"The speed ...\" c16777215 h0 v0
//   @4936"}));
//
// A dump line is the kind of drawing (rect, roundrect, line, text, textext with its line separation
// s and width w, sprite with its frame), its positions relative to view 0's corner, its text, the
// draw state (c colour, a alpha unless 1, h and v the alignments of texts) and @ the draw event's
// trace line. Glow texts are one "text" line at the main copy (their four faint copies are left out);
// "sprite" lines name the sprite.
#pragma once

#include <string>
#include <vector>

#include "game/hud/HudFixture.h"
#include "rules_editor/forms/Forms_Tables.h"

namespace rules_test {

using Dump = std::vector<std::string>;

// A spr_binary dump line with the frame the two-frame sprite shows for the frame asked (the
// recording keeps the frame as asked); other lines as they are.
std::string ShownFrame(const std::string& line);

// The draw event's trace line at this moment (-1 outside the event).
int32_t DrawEventLine();
// A report handler that keeps each fatal report as "<message> @<draw event line>" in Reports()
// instead of ending the test: Error_SetHandlers({KeepReport, [](int) {}, nullptr}).
void KeepReport(const char* text, bool abort);
std::vector<std::string>& Reports();

class RulesDrawTest : public match_test::HudTest {
protected:
    void SetUp() override;

    // The editor's state as its create event leaves it, the field lists filled by user event 0,
    // and the editor shown (visible 1).
    void ResetEditor();
    void Set(wq::InstanceVar var, const wq::Value& v) { Var(ruled, var) = v; }
    void SetVisible(bool visible);
    // The list held by `var`, emptied and filled with `items`.
    void FillList(wq::InstanceVar var, const std::vector<wq::Value>& items);
    // A definition of `kind` open in tab 0 (column 1 of entry), rows 1 to 255 at 0 and row 0 "Def".
    void OpenTab(int32_t kind);
    void SetEntry(int32_t row, const wq::Value& v);  // in the open column

    // View 0 at (x, y); the pointer at a room point (through view 0).
    void PlaceView(double x, double y);
    void Pointer(double x, double y);

    // obj_ruled's draw event in view 0's pass; the recording starts afresh and no error is raised.
    void DrawRules();

    // The recording as dump lines, all or those starting with `kind` ("text", "rect" ...).
    Dump FormDump(const std::string& kind = "") const;
    // The draw event's trace line of each recorded call named `name` ("draw_text_ext" ...).
    std::vector<int32_t> EventLines(const std::string& name) const;

    CInstance* ruled = nullptr;
    double vx = 0, vy = 0;
};

}  // namespace rules_test
