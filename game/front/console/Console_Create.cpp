// obj_console Create: the one persistent console. Besides the console itself it holds every
// setting and the state that rooms hand to each other, so every start value below is read by
// someone; the settings stay 0 until the settings pass of the next step (Alarm 2).
#include "kit/Kit.h"
#include "resources/Resources.h"

using namespace wq;

namespace {

void SetAll(Scope& s, std::initializer_list<InstanceVar> vars, const Value& value) {
    for (InstanceVar v : vars)
        s.Self(v) = value;
}

}  // namespace

WQ_EVENT(wql_Object_obj_console_Create_0) {
    s.Line(1);
    s.Call(fn::wql_release_mode, {0});  // keep the checking versions of the grid built-ins
    s.Line(2);
    s.Self(iv::version) = 2;
    s.Self(iv::tick_stretch) = 5;
    s.Self(iv::beta) = 1;
    s.Self(iv::print_debug) = 1;
    s.Line(3);
    InstanceCreate(0, 0, obj::obj_console_child);

    s.Line(4);
    s.Self(iv::testoffsetx) = 0;
    s.Self(iv::testoffsety) = 18;
    SetAll(s, {iv::load_version, iv::splash, iv::minimap}, 0);
    s.Self(iv::usefont) = 9;
    s.Self(iv::headerfont) = 11;
    s.Self(iv::ruleset) = "tasty5";
    s.Self(iv::interp) = 1;
    s.Self(iv::autoupdatelights) = 0;
    Global(gv::iam) = 1;
    s.Self(iv::go) = 64;
    s.Self(iv::ipv4) = "";
    SetAll(s, {iv::proceed_load, iv::exp_players}, 0);
    s.Self(iv::connect_to_i) = "";
    SetAll(s, {iv::connect_to_p, iv::host, iv::display_lists, iv::hosting_server, iv::idcheck}, 0);
    s.Self(iv::mem_ip) = "";
    s.Self(iv::mem_port) = 0;
    SetAll(s, {iv::mem_pos_x, iv::mem_pos_y}, 256);
    SetAll(s, {iv::base_rgb_red, iv::base_rgb_green, iv::base_rgb_blue}, 64);
    s.Self(iv::blend_multiplier) = 32;
    SetAll(s, {iv::mem_pos, iv::mem_ed}, 0);
    Global(gv::drawcell) = 1;
    Global(gv::offset_x_x) = 0;
    Global(gv::offset_y_y) = 0;
    s.Self(iv::network_use) = 1;
    s.Self(iv::load_map) = "";
    s.Self(iv::save_map) = "";

    s.Line(5);
    s.Self(bv::alarm, 2) = 1;  // the settings pass

    s.Line(6);
    s.Self(iv::append) = "";
    SetAll(s, {iv::str_left, iv::str_right}, -1);
    SetAll(s, {iv::edit_string, iv::arg1, iv::arg2, iv::arg3}, "");
    s.Self(iv::foliage_wave) = 1;
    s.Line(7);
    s.Self(bv::alarm, 0) = 30;  // the caret blink

    s.Line(8);
    Global(gv::popupanswer) = 0;
    s.Self(iv::dev) = 0;
    Global(gv::development) = 0;
    s.Self(iv::xwidth) = 1024;
    s.Self(iv::yheight) = 512;
    SetAll(s,
           {iv::xpos, iv::ypos, iv::drag, iv::xfar, iv::yfar, iv::resize, iv::xfarresize, iv::yfarresize},
           0);
    s.Self(iv::input_c) = "";
    s.Self(iv::unknown) = 0;
    Global(gv::buildid) = 1.5;
    SetAll(s, {iv::ingame, iv::stage}, 0);
    Global(gv::mapsizex) = 192;
    Global(gv::mapsizey) = 192;
    Global(gv::sizex) = 64;
    Global(gv::sizey) = 64;
    Global(gv::messagepopup) = 0;
    Global(gv::popupfocus) = 0;

    s.Line(9);
    InstanceCreate(0, 0, obj::obj_beta);

    s.Line(10);
    SetAll(s,
           {iv::g_tree, iv::g_particle, iv::g_outline, iv::g_res_width, iv::g_res_height, iv::g_screen,
            iv::g_aa, iv::g_vs, iv::s_master, iv::s_soundtrack, iv::s_voice, iv::s_weapon, iv::s_warhead,
            iv::s_ui, iv::o_linedraw, iv::o_team},
           0);
    s.Line(11);
    s.Self(iv::print_string) = s.Call(fn::ds_list_create);
    s.Self(iv::colour_string) = s.Call(fn::ds_list_create);
    s.Line(12);
    SetAll(s, {iv::input_string, iv::respond_string}, "");
    s.Self(iv::respond_colour) = 16777215;
    s.Self(iv::counter) = 0;
}
