// Two screen-fixed overlays between the unit overlays and the superweapon bar: the map editor's
// palette readouts (view 0 only) and the black veil the match fades in from (every view).
#include "hud/Hud_Frame.h"

using namespace wq;

namespace hud {

namespace {

constexpr int kBlack = 0;

// One palette readout: a white box with a drop-down arrow at its right end and the editor's
// current choice centred a little left of the box's middle. Offsets from view 0's corner.
struct EditorBox {
    int32_t boxLine;  // the box's statement; the arrow's is two lines on, the text's eight
    int left, top, right, bottom;
    int arrowX, arrowY;
    int textX, textY;
    InstanceVar caption;  // of editor_ui
};

constexpr EditorBox kEditorBoxes[2] = {
    {821, 2, 66, 206, 94, 192, 80, 102, 80, iv::tile_string},
    {822, 1714, 66, 1918, 94, 1904, 80, 1814, 80, iv::unit_string},
};

// One rectangle of the veil: where its corner is read from, and its size. The first follows
// view 0, the second stands at the room's origin (the area view 2 shows), the third follows
// view 1 (the strip it shows).
struct FadeRect {
    int32_t line;
    int32_t view;  // -1: fixed at the room's origin
    int width, height;
};

constexpr FadeRect kFadeRects[3] = {
    {843, 0, 1920, 1080},
    {845, -1, 256, 256},
    {847, 1, 256, 1080},
};

}  // namespace

void PassEditorBoxes(HudCtx& h) {
    Scope& s = h.s;
    s.Line(816);
    if (!InstanceExists(s, obj::editor_ui)) return;
    s.Line(819);
    s.Call(fn::draw_set_colour, {kWhite});
    for (const EditorBox& b : kEditorBoxes) {
        s.Line(b.boxLine);
        s.Call(fn::draw_rectangle, {h.Vx() + b.left, h.Vy() + b.top, h.Vx() + b.right, h.Vy() + b.bottom, 0});
    }
    for (const EditorBox& b : kEditorBoxes) {
        s.Line(b.boxLine + 2);
        DrawSprite(s, spr::spr_darrow, 0, (h.Vx() + b.arrowX).Real(), (h.Vy() + b.arrowY).Real());
    }
    s.Line(826);
    s.Call(fn::draw_set_colour, {kBlack});
    s.Line(827);
    s.Call(fn::draw_set_halign, {kAlignCentre});
    s.Line(828);
    s.Call(fn::draw_set_valign, {kAlignMiddle});
    for (const EditorBox& b : kEditorBoxes) {
        s.Line(b.boxLine + 8);
        s.Call(fn::draw_text, {h.Vx() + b.textX, h.Vy() + b.textY, Of(obj::editor_ui, b.caption)});
    }
}

void PassFadeIn(HudCtx& h) {
    Scope& s = h.s;
    s.Line(836);
    if (Eq(s.Self(iv::fade_in), 0)) return;
    s.Line(839);
    s.Call(fn::draw_set_colour, {kBlack});
    s.Line(841);
    DrawSetAlpha((s.Self(iv::fade_in) / 100).Real());
    for (const FadeRect& r : kFadeRects) {
        s.Line(r.line);
        if (r.view < 0) {
            s.Call(fn::draw_rectangle, {0, 0, r.width, r.height, 0});
        } else {
            const BuiltinCell x = s.Self(bv::view_xview, r.view), y = s.Self(bv::view_yview, r.view);
            s.Call(fn::draw_rectangle, {x, y, x + r.width, y + r.height, 0});
        }
    }
}

}  // namespace hud
