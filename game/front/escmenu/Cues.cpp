// The sidebar's placement cues, one family of three objects with the same code: obj_created
// (yellow, a finished item), obj_cancelled (red, a cancelled order) and obj_placemode (white,
// structure placement begins). Each flashes 32 nested square outlines over a button, fading from
// the inside out over 20 steps, and destroys itself in its 21st step.
#include "kit/Kit.h"
#include "resources/Resources.h"

using namespace wq;

namespace {

constexpr int32_t kWhite = 16777215;

void CueCreate(Scope& s) {
    s.Line(1);
    s.Self(iv::alpha) = 0;
}

void CueStep(Scope& s) {
    s.Line(1);
    s.Self(iv::alpha) += 0.05;
    s.Line(2);
    if (Gt(s.Self(iv::alpha), 1)) InstanceDestroy(s);
}

void CueDraw(Scope& s, int32_t colour) {
    const Value x = s.Self(bv::x).Get(), y = s.Self(bv::y).Get();
    for (int32_t i = 0; i < 32; ++i) {
        s.Line(2);
        s.Call(fn::draw_set_colour, {colour});
        s.Line(3);
        s.Call(fn::draw_set_alpha, {Value(i / 32.0) - s.Self(iv::alpha).Get()});
        s.Line(4);
        s.Call(fn::draw_rectangle, {x - i, y - i, x + i, y + i, 1});
    }
    s.Line(6);
    s.Call(fn::draw_set_colour, {kWhite});
    s.Call(fn::draw_set_alpha, {1});
}

}  // namespace

WQ_EVENT(wql_Object_obj_created_Create_0) {
    CueCreate(s);
}
WQ_EVENT(wql_Object_obj_created_Step_0) {
    CueStep(s);
}
WQ_EVENT(wql_Object_obj_created_Draw_0) {
    CueDraw(s, 65535);
}

WQ_EVENT(wql_Object_obj_cancelled_Create_0) {
    CueCreate(s);
}
WQ_EVENT(wql_Object_obj_cancelled_Step_0) {
    CueStep(s);
}
WQ_EVENT(wql_Object_obj_cancelled_Draw_0) {
    CueDraw(s, 255);
}

WQ_EVENT(wql_Object_obj_placemode_Create_0) {
    CueCreate(s);
}
WQ_EVENT(wql_Object_obj_placemode_Step_0) {
    CueStep(s);
}
WQ_EVENT(wql_Object_obj_placemode_Draw_0) {
    CueDraw(s, kWhite);
}
