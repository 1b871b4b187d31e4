// The editor's draw tests: the editor fixture's match with one editor_ui, view 0 placed where the
// test wants it, and a dump of what the draw event draws, one line per call:
//
//   PlaceView(4000, 2000);
//   Set(iv::saveas, 1);
//   DrawEditor();                               // view 0's pass
//   EXPECT_EQ(Lines("draw_roundrect"), (Dump{"draw_roundrect 4640 2380 5280 2700 0 c0 a0.8", ...}));
//
// A line is the built-in's name and its arguments (texts quoted), then the draw state when it ran:
// c the colour (BGR number), a the alpha, and for texts h and v the alignments. The glow scripts'
// texts are one line each, named "glow", at the main copy's point (the four faint copies are left
// out unless Raw() asks for them).
#pragma once

#include <string>
#include <vector>

#include "game/editor/EditorFixture.h"

namespace editor_test {

using Dump = std::vector<std::string>;

struct DrawCall {
    std::string name;
    std::vector<double> args;  // a text argument as NaN
    std::string text;
    uint32_t colour = 0;
    double alpha = 1;
    int32_t font = -1, halign = 0, valign = 0;
    bool glow = false, halo = false;  // drawn by a glow script; one of its faint copies
};

class EditorDrawTest : public EditorTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Views 0 to 2 as the match room has them, view 0's corner at (x, y).
    void PlaceView(double x, double y);
    // editor_ui's draw event in view `view`'s pass. The recording starts afresh; the event
    // raises no runtime error.
    void DrawEditor(int32_t view = 0);
    void Set(wq::InstanceVar var, double v) { Var(editor, var) = v; }
    // The pointer at a room point, through view 0 (whole pixels).
    void Pointer(double x, double y);

    // Every recorded call, or those of one name, as dump lines.
    Dump Lines(const std::string& name = "") const;
    Dump Raw() const;  // with the glow halos
    static std::string Line(const DrawCall& c);

    std::vector<DrawCall> drawn;
};

}  // namespace editor_test
