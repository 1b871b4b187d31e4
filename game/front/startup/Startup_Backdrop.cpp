// Two small pieces of the match room: back_draw, the backdrop that the light grid makes (it draws
// nothing: the map's floor covers the room), and obj_beta, the persistent development label with
// the frame rates in the top-left corner while a match runs.
#include "kit/Kit.h"
#include "resources/Resources.h"

using namespace wq;

namespace {
constexpr int32_t kWhite = 16777215;
}  // namespace

// ---- back_draw ----

WQ_EVENT(wql_Object_back_draw_Create_0) {
    s.Line(1);
    s.Self(iv::draw_fake) = 0;  // nothing sets it otherwise
}

WQ_EVENT(wql_Object_back_draw_Draw_0) {}  // nothing is drawn

// ---- obj_beta ----

WQ_EVENT(wql_Object_obj_beta_Draw_64) {
    s.Line(1);
    if (InstanceExists(s, obj::ingame_sys) && Eq(Of(obj::ingame_sys, iv::disable_tab_temp), 0)) {
        s.Line(2);
        s.Call(fn::draw_set_colour, {0});
        s.Call(fn::draw_set_font, {font::font_test_1});
        s.Line(4);
        const Value label = "Dev: 1.6.9.7.5 ~ " + s.Call(fn::string, {s.Call(fn::round, {s.Self(bv::fps)})}) + "/" +
                            s.Call(fn::string, {s.Call(fn::round, {s.Self(bv::fps_real)})});
        s.Line(5);
        s.Call(fn::draw_rectangle, {0, 0, s.Call(fn::string_width, {label}) + 16, 32, 0});
        s.Line(6);
        s.Call(fn::draw_set_valign, {1});  // fa_middle
        s.Call(fn::draw_set_halign, {0});  // fa_left
        s.Line(8);
        s.Script(wql_Script_draw_text_glow, {8, 16, kWhite, label});
    }
    s.Line(10);
    s.Call(fn::draw_set_colour, {kWhite});
    s.Call(fn::draw_set_alpha, {1});
}
