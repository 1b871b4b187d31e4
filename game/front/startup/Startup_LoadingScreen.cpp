// load_bar_draw, the loading screen of the match room: the map's splash and minimap, the progress
// bar that the map loader drives, one tip and the version warning. Once the loader reports 252 a
// held left button starts the closing fade; at full black user event 1 finishes the start of the
// match or the editor and the screen goes.
#include <chrono>
#include <cstring>
#include <random>

#include "kit/Kit.h"
#include "resources/Resources.h"

using namespace wq;

namespace {

constexpr int32_t kWhite = 16777215;
constexpr int32_t kFull = 252;  // the bar's length once loading is complete

const char* const kTips[] = {
    "GRAPHICS, SOUND and GAME options can be accessed through the ESC menu. Hit the ESC key then click "
    "OPTIONS to navigate these settings.",
    "You can toggle between editing and playing a map through the ESC menu. Toggling the editor will erase "
    "any game you were currently playing on the map.",
    "You can use a measuring tool in either the editor or while playing a map with the Middle Mouse Button. "
    "Hold it down to measure the horizontal and vertical distance between two points.",
    "You can use the ARROW KEYS to change the brush width and length in the editor.",
    "You can use F1 - F12 to toggle the visibility of different objects in the editor.",
    "A trigger will immediately execute all of it's actions if it does not have any conditions.",
    "With nothing else selected in the editor, you can click and drag to select an area of the game, then "
    "right click inside the area for a list of actions.",
    "As a host, you can define what another player can and can't change in the editor through the HOST "
    "SETTINGS which can be found in the options settings in the top bar.",
    "Only the host can access the rule editor. Changes that are made are automatically synced with other "
    "players upon compiling.",
    "Always protect your harvesters as they control your income and overall control of the battlefield.",
    "Sending scouts to explore early game allows you to gain an advantage over your enemy",
};

// The cosmetic generator: the tip is drawn from it so that choosing one never moves the
// generator that the match's lockstep shares.
std::mt19937& Cosmetic() {
    static std::mt19937 generator;
    return generator;
}

void CosmeticRandomize() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    Cosmetic().seed(static_cast<uint32_t>(now ^ (now >> 32)));
}

// In [0, x).
double CosmeticReal(double x) {
    return std::generate_canonical<double, 32>(Cosmetic()) * x;
}

// "-skipeditor" on the command line: the finish leaves the editor out and goes on to play.
bool SkipEditor(const Scope& s) {
    const int32_t count = s.Call(fn::parameter_count).Int();
    for (int32_t i = 0; i < count; ++i) {
        Value word = s.Call(fn::parameter_string, {i});
        if (word.Text() && std::strcmp(word.Text(), "-skipeditor") == 0) return true;
    }
    return false;
}

// An empty text is no map; a value that is not text counts as a name.
bool HasMapName(const Value& name) {
    return !(name.Is(ValueKind::String) && name.Text() && *name.Text() == 0);
}

void Rectangle(const Scope& s, const Value& x1, const Value& y1, const Value& x2, const Value& y2,
               int outline = 0) {
    s.Call(fn::draw_rectangle, {x1, y1, x2, y2, outline});
}

Value ViewX(const Scope& s) {
    return s.Self(bv::view_xview, 0).Get();
}
Value ViewY(const Scope& s) {
    return s.Self(bv::view_yview, 0).Get();
}

// A sprite index of the console that is not 0 is deleted and cleared.
void FreePicture(const Scope& s, InstanceVar var) {
    if (Eq(Of(obj::obj_console, var), 0)) return;
    s.Call(fn::sprite_delete, {Of(obj::obj_console, var)});
    Of(obj::obj_console, var) = 0;
}

}  // namespace

WQ_EVENT(wql_Object_load_bar_draw_Create_0) {
    s.Line(1);
    s.Self(bv::x) = 832;
    s.Self(bv::y) = 532;
    s.Self(iv::loadbar) = 0;
    s.Self(iv::load_message) = "Initializing...";
    s.Self(iv::fade_alpha) = 120;
    s.Self(iv::fade_target) = 0;
    s.Self(iv::fade_out) = 0;
    s.Line(2);
    s.Self(iv::tip_list) = s.Call(fn::ds_list_create);
    s.Line(3);
    s.UserEvent(0);
    s.Line(4);
    CosmeticRandomize();
    s.Line(5);
    s.Self(iv::splashalpha) = 0;
    s.Line(6);
    const double tips = s.Call(fn::ds_list_size, {s.Self(iv::tip_list)}).Real();
    s.Self(iv::tip_show) = s.Call(fn::floor, {CosmeticReal(tips)});
    s.Line(7);
    s.Self(iv::draw_inc) = 0;
}

// The tip list is the screen's own: it goes with the screen.
WQ_EVENT(wql_Object_load_bar_draw_Destroy_0) {
    s.Line(1);
    if (s.Call(fn::ds_exists, {s.Self(iv::tip_list), 2}).Real() > 0.5)  // ds_type_list
        s.Call(fn::ds_list_destroy, {s.Self(iv::tip_list)});
}

WQ_EVENT(wql_Object_load_bar_draw_Step_0) {
    s.Line(1);
    s.Self(iv::splashalpha) = s.Script(wql_Script_scr_inc, {s.Self(iv::splashalpha), 2, 80, 0.01});
    s.Line(2);
    if (Gt(s.Self(iv::loadbar), kFull) && Eq(s.Self(iv::fade_out), 0)) {
        s.Self(iv::loadbar) = kFull;
        s.Self(iv::fade_out) = 1;
        s.Self(iv::fade_target) = 120;
    }
    s.Line(7);
    s.Self(iv::fade_alpha) = s.Script(wql_Script_scr_inc, {s.Self(iv::fade_alpha), s.Self(iv::fade_target), 20, 1});
    s.Line(8);
    if (Eq(s.Self(iv::fade_alpha), 120) && Eq(s.Self(iv::fade_out), 1)) s.UserEvent(1);
}

WQ_EVENT(wql_Object_load_bar_draw_Mouse_50) {  // left button held anywhere
    s.Line(1);
    if (Eq(s.Self(iv::loadbar), kFull)) s.Self(iv::loadbar) = s.Self(iv::loadbar).Get() + 1;
}

WQ_EVENT(wql_Object_load_bar_draw_Other_10) {  // user event 0: the tips, in order
    int line = 1;
    for (const char* tip : kTips) {
        s.Line(line++);
        s.Call(fn::ds_list_add, {s.Self(iv::tip_list), tip});
    }
}

WQ_EVENT(wql_Object_load_bar_draw_Other_11) {  // user event 1: the finish
    s.Line(1);
    if (Eq(Of(obj::obj_console, iv::mem_pos), 1)) {
        s.Self(bv::view_xview, 0) = Of(obj::obj_console, iv::mem_pos_x).Get();
        s.Self(bv::view_yview, 0) = Of(obj::obj_console, iv::mem_pos_y).Get();
    }
    s.Line(4);
    const Value editor = Of(obj::obj_console, iv::mem_ed).Get();  // read once
    const bool skip = SkipEditor(s);
    s.Line(5);
    if (Eq(editor, 1))
        for (With with(s, obj::ingame_sys); with.Next();)
            s.Self(iv::editing) = 1;
    s.Line(6);
    for (With with(s, obj::tick); with.Next();)
        s.Self(iv::start) = 1;
    s.Line(7);
    if (Eq(editor, 1)) {
        if (!skip) InstanceCreate(0, 0, obj::editor_ui);
        s.Line(8);
        s.Self(bv::view_visible, 1) = 0;
        s.Self(bv::view_visible, 2) = 0;
        s.Line(10);
        for (With with(s, obj::editor_ui); with.Next();)
            s.Self(iv::input_name_sub) = Of(obj::obj_console, iv::load_map).Get();
        s.Line(11);
        for (With with(s, obj::editor_ui); with.Next();) {
            s.Self(iv::rgb_red) = Of(obj::obj_console, iv::base_rgb_red).Get();
            s.Self(iv::rgb_green) = Of(obj::obj_console, iv::base_rgb_green).Get();
            s.Self(iv::rgb_blue) = Of(obj::obj_console, iv::base_rgb_blue).Get();
        }
    }
    s.Line(16);
    if (Eq(editor, 0)) {
        s.Self(bv::view_visible, 1) = 1;
        s.Self(bv::view_visible, 2) = 1;
    }
    s.Line(20);
    Of(obj::obj_console, iv::mem_pos) = 0;
    Of(obj::obj_console, iv::mem_ed) = 0;
    s.Line(21);
    if (HasMapName(Of(obj::obj_console, iv::load_map).Get()) && Eq(Of(obj::obj_console, iv::beta), 1)) {
        s.Line(22);
        if (!InstanceExists(s, obj::esc_menu)) InstanceCreate(s.Self(bv::x).Get().Real(), s.Self(bv::y).Get().Real(), obj::esc_menu);
        s.Line(23);
        for (With with(s, obj::esc_menu); with.Next();) {
            s.UserEvent(7);  // the editor-mode switch
            InstanceDestroy(s);
        }
    }
    s.Line(27);
    for (With with(s, obj::ingame_sys); with.Next();)
        s.Self(iv::fade_in) = 100;
    s.Line(28);
    FreePicture(s, iv::splash);
    s.Line(30);
    FreePicture(s, iv::minimap);
    s.Line(32);
    InstanceDestroy(s);
}

WQ_EVENT(wql_Object_load_bar_draw_Draw_0) {
    s.Line(1);
    s.Call(fn::draw_set_alpha, {1});
    s.Call(fn::draw_set_colour, {0});
    Rectangle(s, ViewX(s), ViewY(s), ViewX(s) + 1920, ViewY(s) + 1080);
    s.Line(4);
    const Value splash = Of(obj::obj_console, iv::splash).Get();
    const Value picture = Ne(splash, 0) ? splash : Value(spr::blueprint_default);
    s.Call(fn::draw_sprite_stretched_ext,
           {picture, 0, ViewX(s), ViewY(s), 1920, 1080, kWhite, s.Self(iv::splashalpha)});
    s.Line(8);
    if (Ne(Of(obj::obj_console, iv::minimap), 0)) {
        s.Line(9);
        for (Value i = 0; Le(i, s.Self(iv::splashalpha).Get() / 2 * 32); i += 1) {
            s.Call(fn::draw_set_alpha, {0.05});
            Rectangle(s, ViewX(s) + 832 - i, ViewY(s) + 128 - i, ViewX(s) + 1088 + i, ViewY(s) + 384 + i);
        }
        s.Line(13);
        s.Call(fn::draw_set_alpha, {1});
        s.Call(fn::draw_sprite_stretched_ext, {Of(obj::obj_console, iv::minimap), 0, ViewX(s) + 832,
                                               ViewY(s) + 128, 256, 256, kWhite, s.Self(iv::splashalpha).Get() - 1});
    }
    s.Line(16);
    s.Call(fn::draw_set_colour, {0});
    s.Call(fn::draw_set_alpha, {0.2});
    for (int j = 0; j <= 7; ++j) {
        s.Line(18);
        Rectangle(s, ViewX(s), ViewY(s) + 788 - j, ViewX(s) + 1920, ViewY(s) + 860 + j);
        s.Line(19);
        Rectangle(s, ViewX(s), ViewY(s) + 520 - j, ViewX(s) + 1920, ViewY(s) + 560 + j);
    }
    s.Line(21);
    s.Call(fn::draw_set_alpha, {1});
    s.Call(fn::draw_set_colour, {kWhite});
    Rectangle(s, ViewX(s) + 832, ViewY(s) + 800, ViewX(s) + 1088, ViewY(s) + 816, 1);
    s.Line(24);
    Rectangle(s, ViewX(s) + 834, ViewY(s) + 802, ViewX(s) + 834 + s.Self(iv::loadbar).Get(), ViewY(s) + 814);
    s.Line(25);
    s.Call(fn::draw_set_font, {font::font_test_1});
    s.Call(fn::draw_set_halign, {1});  // fa_center
    s.Call(fn::draw_set_colour, {kWhite});
    s.Call(fn::draw_set_alpha, {1});
    s.Call(fn::draw_set_valign, {1});  // fa_middle
    s.Line(30);
    s.Call(fn::draw_text, {ViewX(s) + 960, ViewY(s) + 840, s.Call(fn::string, {s.Self(iv::load_message)})});
    s.Line(31);
    s.Script(wql_Script_draw_text_glow, {ViewX(s) + 960, ViewY(s) + 540, kWhite,
                                          s.Call(fn::ds_list_find_value, {s.Self(iv::tip_list), s.Self(iv::tip_show)})});
    s.Line(32);
    if (Eq(s.Self(iv::draw_inc), 1)) {
        s.Line(33);
        s.Call(fn::draw_set_colour, {0});
        s.Call(fn::draw_set_alpha, {0.6});
        Rectangle(s, ViewX(s), ViewY(s) + 688, ViewX(s) + 1920, ViewY(s) + 792);
        s.Line(36);
        s.Call(fn::draw_set_colour, {kWhite});
        s.Call(fn::draw_set_alpha, {1});
        s.Line(38);
        s.Call(fn::draw_text, {ViewX(s) + 960, ViewY(s) + 708,
                               "Map version does not match game version! This map will try to run in "
                               "compatability mode."});
        s.Line(39);
        s.Call(fn::draw_text, {ViewX(s) + 960, ViewY(s) + 740,
                               "Map version: " + s.Call(fn::string, {Of(obj::obj_console, iv::load_version)}) +
                                   " | " + "Game version: " + s.Call(fn::string, {Of(obj::obj_console, iv::version)})});
        s.Line(40);
        s.Call(fn::draw_text, {ViewX(s) + 960, ViewY(s) + 772, "You can update the map version by saving it."});
    }
    s.Line(42);
    s.Call(fn::draw_set_halign, {0});  // fa_left
    s.Call(fn::draw_set_alpha, {s.Self(iv::fade_alpha).Get() / 100});
    s.Call(fn::draw_set_colour, {0});
    Rectangle(s, ViewX(s), ViewY(s), ViewX(s) + 1920, ViewY(s) + 1080);
}
