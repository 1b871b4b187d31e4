// obj_CRT_Windows: the room's picture as an old cathode-ray-tube screen. It takes the application
// surface over from the runner and draws it on the GUI layer through sh_CRT_Windows (barrel
// curve, scanlines, a dot mask and dark rounded corners); a few keys tune the effect while it runs.
// Nothing in the game creates it.
#include "kit/Kit.h"
#include "resources/Resources.h"

using namespace wq;

// ---- obj_CRT_Windows: "Create_0 Draw_64 KeyPress_36 KeyPress_45 KeyPress_51 KeyPress_52 KeyPress_53
//      KeyPress_54 KeyRelease_32 KeyRelease_66" ----

WQ_EVENT(wql_Object_obj_CRT_Windows_Create_0) {
    s.Line(1);
    s.Call(fn::draw_set_font, {font::font0});
    s.Line(2);
    s.Call(fn::application_surface_draw_enable, {0});
    s.Line(3);
    s.Self(iv::crt_surface_scale) = 0.765;
    // The output size stays as computed here when the scale changes later.
    s.Self(iv::crt_surface_width) = s.Self(bv::view_wview, 0).Get() * s.Self(iv::crt_surface_scale).Get();
    s.Self(iv::crt_surface_height) = s.Self(bv::view_hview, 0).Get() * s.Self(iv::crt_surface_scale).Get();
    s.Line(6);
    s.Self(iv::uni_crt_sizes) = s.Call(fn::shader_get_uniform, {shd::sh_CRT_Windows, "u_crt_sizes"});
    s.Self(iv::distort) = s.Call(fn::shader_get_uniform, {shd::sh_CRT_Windows, "distort"});
    s.Self(iv::distortion) = s.Call(fn::shader_get_uniform, {shd::sh_CRT_Windows, "distortion"});
    s.Self(iv::border) = s.Call(fn::shader_get_uniform, {shd::sh_CRT_Windows, "border"});
    s.Line(10);
    s.Self(iv::var_distort) = 1;
    s.Self(iv::var_distortion_ammount) = 0.12;
    s.Self(iv::var_border) = 1;
    s.Line(13);
    s.Self(iv::surface_width) = s.Self(bv::view_wview, 0).Get();
    s.Self(iv::surface_height) = s.Self(bv::view_hview, 0).Get();
    s.Call(fn::surface_resize,
           {s.Self(bv::application_surface), s.Self(iv::surface_width), s.Self(iv::surface_height)});
}

WQ_EVENT(wql_Object_obj_CRT_Windows_Draw_64) {
    s.Line(1);
    s.Call(fn::shader_set, {shd::sh_CRT_Windows});
    s.Line(2);
    s.Call(fn::shader_set_uniform_f, {s.Self(iv::uni_crt_sizes), s.Self(iv::surface_width),
                                      s.Self(iv::surface_height), s.Self(iv::crt_surface_width),
                                      s.Self(iv::crt_surface_height)});
    s.Call(fn::shader_set_uniform_f, {s.Self(iv::distort), s.Self(iv::var_distort)});
    s.Call(fn::shader_set_uniform_f, {s.Self(iv::distortion), s.Self(iv::var_distortion_ammount)});
    s.Call(fn::shader_set_uniform_f, {s.Self(iv::border), s.Self(iv::var_border)});
    s.Line(6);
    s.Call(fn::draw_surface_part_ext,
           {s.Self(bv::application_surface), 0, 0, s.Self(bv::view_wview, 0), s.Self(bv::view_hview, 0), 0, 0,
            s.Self(iv::crt_surface_scale), s.Self(iv::crt_surface_scale), 16777215, 1});
    s.Line(7);
    s.Call(fn::shader_reset);
    s.Call(fn::draw_set_colour, {16777215});
}

// Home: more curve.
WQ_EVENT(wql_Object_obj_CRT_Windows_KeyPress_36) {
    s.Line(1);
    s.Self(iv::var_distortion_ammount) += 0.005;
}

// Insert: less curve (below 0 it bends inward).
WQ_EVENT(wql_Object_obj_CRT_Windows_KeyPress_45) {
    s.Line(1);
    s.Self(iv::var_distortion_ammount) -= 0.005;
}

// '3': smaller, twice the step of '4'.
WQ_EVENT(wql_Object_obj_CRT_Windows_KeyPress_51) {
    s.Line(1);
    s.Self(iv::crt_surface_scale) -= 0.01;
}

// '4': larger.
WQ_EVENT(wql_Object_obj_CRT_Windows_KeyPress_52) {
    s.Line(1);
    s.Self(iv::crt_surface_scale) += 0.005;
}

WQ_EVENT(wql_Object_obj_CRT_Windows_KeyPress_53) {
    s.Line(1);
    s.Self(iv::crt_surface_scale) = 5;
}

WQ_EVENT(wql_Object_obj_CRT_Windows_KeyPress_54) {
    s.Line(1);
    s.Self(iv::crt_surface_scale) = 6;
}

// Space: the curve on or off.
WQ_EVENT(wql_Object_obj_CRT_Windows_KeyRelease_32) {
    s.Line(1);
    s.Self(iv::var_distort) = !s.Self(iv::var_distort).Truth() ? 1 : 0;
}

// 'B': the dark corners on or off.
WQ_EVENT(wql_Object_obj_CRT_Windows_KeyRelease_66) {
    s.Line(1);
    s.Self(iv::var_border) = !s.Self(iv::var_border).Truth() ? 1 : 0;
}
