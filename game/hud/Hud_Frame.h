// The in-game HUD: the draw event of ingame_sys (wql_Object_ingame_sys_Draw_0), run once for every
// visible view of the match room with the controller as self. The event is a run of passes, each a
// function of its own taking one HudCtx: the event's frame, its locals and view 0's corner. The
// passes run in the order of kPasses; those marked view-0-only (source lines 28 to 830) run only in
// the call for view 0, the rest in every call, still placed from view 0's corner.
//
// Draw state (colour, alpha, font, alignments, fog) is never saved or restored: a pass sets what it
// draws with and leaves the rest for the passes after it, the next view's call and the next frame.
// A new pass is a row of kPasses, never a second frame.
#pragma once

#include <cstdint>

#include "kit/Kit.h"
#include "resources/Resources.h"

namespace hud {

// Colours and alignments as the event spells them.
inline constexpr int kWhite = 16777215;
inline constexpr int kAlignLeft = 0, kAlignCentre = 1, kAlignMiddle = 1;

struct HudCtx {
    explicit HudCtx(wq::Scope& scope) : s(scope) {}
    HudCtx(const HudCtx&) = delete;
    HudCtx& operator=(const HudCtx&) = delete;

    wq::Scope& s;

    // View 0's corner, read anew at every use whatever view is drawn.
    wq::BuiltinCell Vx() const { return s.Self(wq::bv::view_xview, 0); }
    wq::BuiltinCell Vy() const { return s.Self(wq::bv::view_yview, 0); }

    // ---- Locals set at the top of every call (lines 4 to 23) ----
    wq::Value notice_row;       // 4: row of the next notice drawn
    wq::Value objective_x;      // 8: where the current objective marker's letter stands
    wq::Value objective_y;      // 9
    wq::Value stance_text;      // 10: stance text of a scoreboard row
    wq::Value loop_index;       // 11: the one counter of the event's counted loops
    wq::Value dot_index;        // 12: the effect dots' loop counter
    wq::Value spoke_index;      // 13: the aura sweep's spoke counter
    wq::Value ring_step;        // 14: the aura ring's chord counter
    wq::Value row_name;         // 16: name text of a scoreboard row
    wq::Value panel_extension;  // 18: extra height of the scoreboard once the match is decided
    wq::Value dash_step;        // 20: length of one step of an order line
    wq::Value dash_width;       // 21: width of an order line
    wq::Value dash_on;          // 23: dash on/off toggle of an order line

    // ---- Locals of later passes, undefined until their pass sets them ----
    wq::Value icon_x;           // superweapon panel (855 on)
    wq::Value charge_seconds;
    wq::Value charge_minutes;
    wq::Value seconds_pad;
    wq::Value charge_text;
    wq::Value fade_step;        // the panel's end-gradient counter
    wq::Value sender_colour;    // chat log (1100 on)
    wq::Value sender_name;
};

using PassFn = void (*)(HudCtx&);

struct Pass {
    int32_t firstLine;  // the source line of the pass's first statement
    bool viewZeroOnly;  // inside the block of lines 28 to 830
    PassFn run;
};

// ---- The passes, in the event's order ----
void PassOrderLines(HudCtx& h);         // 28-80
void PassOrderLinesEnd(HudCtx& h);      // 86-88
void PassOrderMarkers(HudCtx& h);       // 90-107
void PassEffectDots(HudCtx& h);         // 113-123
void PassParticleState(HudCtx& h);      // 129-131
void PassParticles(HudCtx& h);          // 133
void PassNoticeAlign(HudCtx& h);        // 135
void PassNotices(HudCtx& h);            // 137-173
void PassMarkerState(HudCtx& h);        // 179-183
void PassObjectiveMarkers(HudCtx& h);   // 185-396
void PassDragBox(HudCtx& h);            // 406-434
void PassBoardState(HudCtx& h);         // 440-443
void PassScoreboard(HudCtx& h);         // 445-564
void PassBannerState(HudCtx& h);        // 570-572
void PassVerdict(HudCtx& h);            // 574-590
void PassOverlayState(HudCtx& h);       // 596-602
void PassUnitOverlays(HudCtx& h);       // 604-804
void PassEditorBoxes(HudCtx& h);        // 816-830
void PassFadeIn(HudCtx& h);             // 836-847
void PassSuperweaponPreamble(HudCtx& h);  // 855-863
void PassSuperweapons(HudCtx& h);       // 865-1003
void PassProjectileGlows(HudCtx& h);    // 1017-1090
void PassMessageStrip(HudCtx& h);       // 1100-1115
void PassChatInput(HudCtx& h);          // 1117-1126
void PassChatPrompt(HudCtx& h);         // 1128-1130
void PassChatLog(HudCtx& h);            // 1132-1158
void PassClosing(HudCtx& h);            // 1162-1209

inline constexpr Pass kPasses[] = {
    {28, true, PassOrderLines},
    {86, true, PassOrderLinesEnd},
    {90, true, PassOrderMarkers},
    {113, true, PassEffectDots},
    {129, true, PassParticleState},
    {133, true, PassParticles},
    {135, true, PassNoticeAlign},
    {137, true, PassNotices},
    {179, true, PassMarkerState},
    {185, true, PassObjectiveMarkers},
    {406, true, PassDragBox},
    {440, true, PassBoardState},
    {445, true, PassScoreboard},
    {570, true, PassBannerState},
    {574, true, PassVerdict},
    {596, true, PassOverlayState},
    {604, true, PassUnitOverlays},
    {816, true, PassEditorBoxes},
    {836, false, PassFadeIn},
    {855, false, PassSuperweaponPreamble},
    {865, false, PassSuperweapons},
    {1017, false, PassProjectileGlows},
    {1100, false, PassMessageStrip},
    {1117, false, PassChatInput},
    {1128, false, PassChatPrompt},
    {1132, false, PassChatLog},
    {1162, false, PassClosing},
};

// The event's body: the locals, the view test, the passes.
void RunEvent(wq::Scope& s);

}  // namespace hud
