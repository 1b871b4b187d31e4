// message_popup (object 32): a message box in the middle of view 0 with a header, two lines of
// text and one button (a statement) or two (a question). A click on a button closes it; for a
// question it first leaves 1 (left) or 2 (right) in popupanswer, and with type 1 the left button
// raises user event 0 on parent. Shift over a button closes it without an answer. popupfocus is 1
// while a box exists. Nothing in the game opens one yet.
#include "kit/Kit.h"
#include "resources/Resources.h"

using namespace wq;

namespace {

constexpr int32_t kBlack = 0, kGrey = 8421504, kWhite = 16777215;

struct Box {
    Value cx, cy, halfW, halfH;
};

Box BoxOf(const Scope& s) {
    return {s.Self(bv::view_xview, 0).Get() + 960, s.Self(bv::view_yview, 0).Get() + 540,
            s.Self(iv::box_width).Get() / 2, s.Self(iv::box_height).Get() / 2};
}

// A button: its x span as offsets from the centre, its caption's offset and text.
struct Button {
    int32_t from, to, caption;
    InstanceVar text;
};
constexpr Button kSingle{-96, 96, 0, iv::option1};
constexpr Button kLeft{-192, -32, -112, iv::option1};
constexpr Button kRight{32, 192, 112, iv::option2};

// The pointer strictly inside the button.
bool Inside(const Scope& s, const Box& b, const Button& button) {
    const Value mx = s.Self(bv::mouse_x).Get(), my = s.Self(bv::mouse_y).Get();
    const Value top = b.cy + b.halfH - 96, bottom = b.cy + b.halfH - 32;
    return Gt(mx, b.cx + button.from) && Gt(my, top) && Lt(mx, b.cx + button.to) && Lt(my, bottom);
}

void DrawButton(Scope& s, const Box& b, const Button& button) {
    const bool over = Inside(s, b, button);
    const Value x1 = b.cx + button.from, y1 = b.cy + b.halfH - 96, x2 = b.cx + button.to,
                y2 = b.cy + b.halfH - 32;
    if (over) {
        s.Call(fn::draw_set_colour, {kWhite});
        s.Call(fn::draw_rectangle, {x1, y1, x2, y2, 0});
    }
    s.Call(fn::draw_rectangle, {x1, y1, x2, y2, 1});
    s.Call(fn::draw_set_colour, {over ? kBlack : kWhite});
    s.Call(fn::draw_text, {b.cx + button.caption, b.cy + b.halfH - 64, s.Self(button.text)});
}

bool Statement(const Scope& s) {
    return Eq(s.Self(iv::is_statement), 1);
}
bool Question(const Scope& s) {
    return Eq(s.Self(iv::is_question), 1);
}

}  // namespace

WQ_EVENT(wql_Object_message_popup_Create_0) {
    s.Line(1);
    for (InstanceVar text : {iv::headerstring, iv::message1, iv::message2, iv::option1, iv::option2})
        s.Self(text) = "";
    for (InstanceVar v :
         {iv::is_statement, iv::is_question, iv::box_width, iv::box_height, iv::type, iv::parent, iv::answer})
        s.Self(v) = 0;
    s.Line(13);
    Global(gv::popupfocus) = 1;
}

WQ_EVENT(wql_Object_message_popup_Destroy_0) {
    s.Line(1);
    Global(gv::popupfocus) = 0;
}

WQ_EVENT(wql_Object_message_popup_Mouse_53) {
    const Box b = BoxOf(s);
    s.Line(1);
    if (Statement(s) && Inside(s, b, kSingle)) InstanceDestroy(s);
    s.Line(4);
    if (Question(s)) {
        if (Inside(s, b, kLeft)) {
            s.Line(6);
            Global(gv::popupanswer) = 1;
            if (Eq(s.Self(iv::type), 1)) {
                s.Line(8);
                for (With with(s, s.Self(iv::parent).Get()); with.Next();)
                    s.UserEvent(0);
            }
            s.Line(11);
            InstanceDestroy(s);
        }
        if (Inside(s, b, kRight)) {
            s.Line(14);
            Global(gv::popupanswer) = 2;
            InstanceDestroy(s);
        }
    }
}

WQ_EVENT(wql_Object_message_popup_Draw_0) {
    const Box b = BoxOf(s);
    const Value left = b.cx - b.halfW, top = b.cy - b.halfH, right = b.cx + b.halfW, bottom = b.cy + b.halfH;
    s.Line(1);
    s.Call(fn::draw_set_valign, {1});
    s.Call(fn::draw_set_font, {font::font_test_1});
    s.Line(3);
    s.Call(fn::draw_set_colour, {kBlack});
    s.Call(fn::draw_rectangle, {left, top, right, bottom, 0});
    s.Line(5);
    s.Call(fn::draw_set_colour, {kGrey});
    s.Call(fn::draw_rectangle, {left, top, right, bottom, 1});
    s.Call(fn::draw_line, {left, top + 32, right, top + 32});
    s.Line(8);
    s.Call(fn::draw_set_colour, {kWhite});
    s.Call(fn::draw_set_halign, {1});
    s.Call(fn::draw_text, {b.cx, top + 16, s.Self(iv::headerstring)});
    s.Call(fn::draw_text, {b.cx, b.cy - 32, s.Self(iv::message1)});
    s.Call(fn::draw_text, {b.cx, b.cy, s.Self(iv::message2)});
    s.Line(13);
    s.Call(fn::draw_set_colour, {kGrey});
    if (Statement(s)) DrawButton(s, b, kSingle);
    s.Line(16);
    s.Call(fn::draw_set_colour, {kGrey});
    if (Question(s)) {
        DrawButton(s, b, kLeft);
        s.Call(fn::draw_set_colour, {kGrey});
        DrawButton(s, b, kRight);
    }
    s.Line(22);
    s.Call(fn::draw_set_colour, {kWhite});
    s.Call(fn::draw_set_valign, {0});
}

// Shift over a button closes the box and leaves no answer.
WQ_EVENT(wql_Object_message_popup_KeyPress_16) {
    const Box b = BoxOf(s);
    s.Line(1);
    if (Statement(s) && Inside(s, b, kSingle)) InstanceDestroy(s);
    s.Line(3);
    if (Question(s)) {
        if (Inside(s, b, kLeft)) InstanceDestroy(s);
        if (Inside(s, b, kRight)) InstanceDestroy(s);
    }
}
