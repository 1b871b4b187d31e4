// The HUD's test fixture: the match of the match fixture (ingame_sys with its lists, obj_console,
// obj_scroll, sidebar), the match room's views 0 to 2 shown, view 0 at a corner of the test's
// choice, units, projectiles and the map editor on request, and a recording of everything the
// HUD draws.
//
//   PlaceViewZero(4000, 2000);
//   CInstance* u = AddUnit({.x = 320, .y = 320, .kind = 1});
//   DrawHud(0);                                  // the draw event as the view-0 call runs it
//   const HudPrim& line = prims.back();          // "draw_line" 4000 3080 5920 3080 ...
//   Watch({"draw_set_colour"});                  // setters too, with the state before them
//
// A primitive is recorded when it is drawn: the drawing built-ins through the table (lines,
// circles, rectangles, texts, sprites) and the sprites of the direct entries. Each record keeps
// its arguments, its text, the draw state at that moment (colour word with its alpha, font, both
// alignments, fog) and the top two frames of the trace chain.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "game/fixture/MatchFixture.h"

namespace match_test {

struct HudFrame {
    std::string name;  // "" when the chain is shorter
    int32_t line = -1;
};

struct HudPrim {
    std::string name;                 // the built-in's name; "sprite" for a direct sprite draw
    std::vector<double> args;         // numeric arguments in order (a text argument as NaN); a direct
                                      // sprite: x, y, xscale, yscale, angle, colour, alpha
    std::string text;                 // the text of a text call
    int32_t sprite = -1, frame = -1;  // direct sprite draws: the sprite and frame found
    uint32_t colour = 0;              // 0xAABBGGRR: the script colour with the alpha byte on top
    int32_t font = -1, halign = 0, valign = 0;
    bool fog = false;
    uint32_t fogColour = 0;  // 0xAARRGGBB
    HudFrame top, next;      // the innermost frame and the one that called it

    uint32_t Rgb() const { return colour & 0xFFFFFFu; }
    uint32_t Alpha() const { return colour >> 24; }
};

// The HUD event's line a primitive was drawn at: its own frame's, or its caller's when a script
// drew it; -1 when neither frame is the event's.
int32_t EventLine(const HudPrim& p);
// The alpha byte, and the alpha, the draw state keeps for `alpha` (it holds a byte).
uint32_t AlphaByte(double alpha);
float Kept(double alpha);

class HudDrawRecorder;

class HudTest : public MatchTest {
protected:
    HudTest();
    ~HudTest() override;
    void SetUp() override;
    void TearDown() override;

    // Views 0, 1 and 2 as the match room defines them, all three visible, view 0 at (x, y).
    void PlaceViewZero(double x, double y);
    // The draw event of the controller as the runtime calls it for that view: view_current and the
    // view's transform (which culls sprites outside it) set first.
    void DrawHud(int32_t view);
    // The view's area becomes the drawn one (PlaceViewZero applies view 0).
    static void ApplyView(int32_t view);

    CInstance* AddUnit(const NewUnitSetup& setup);
    CInstance* AddProjectile(double x, double y);
    // The map editor's controller (its Create runs).
    CInstance* AddEditor();
    // Every instance of the object deactivated: reads of it find nothing, as without one.
    void Without(int32_t object);

    // These table built-ins are recorded too (setters are recorded with the state before them).
    void Watch(std::initializer_list<const char*> names);
    // The records of one name, in order.
    std::vector<const HudPrim*> Named(const std::string& name) const;

    std::vector<HudPrim> prims;

private:
    std::unique_ptr<HudDrawRecorder> recorder_;
};

}  // namespace match_test
