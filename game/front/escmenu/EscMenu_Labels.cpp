// esc_menu user event 6: the labels of the graphics, sound and game option pages rewritten from
// the settings in obj_console, and the match objects' own copies of five settings refreshed.
#include <cmath>
#include <map>

#include "front/escmenu/EscMenu.h"

using namespace wq;

namespace {

using Labels = std::map<int32_t, const char*>;

// A coded setting: its value truncated to a whole number picks the label; a value without a label
// leaves the row as it was.
void Coded(Scope& s, InstanceVar page, int32_t row, InstanceVar setting, const Labels& labels) {
    const double v = Of(obj::obj_console, setting).Get().Real();
    if (!std::isfinite(v) || v <= -2147483649.0 || v >= 2147483648.0) return;
    const auto found = labels.find(static_cast<int32_t>(std::trunc(v)));
    if (found == labels.end()) return;
    s.Call(fn::ds_list_replace, {s.Self(page), row, found->second});
}

// A volume: 0 and 1 exactly, the tenths between within the comparison epsilon.
void Volume(Scope& s, int32_t row, InstanceVar setting, const char* prefix) {
    static const char* const kTenths[] = {"10%", "20%", "30%", "40%", "50%", "60%", "70%", "80%", "90%"};
    const Value v = Of(obj::obj_console, setting).Get();
    const char* level = nullptr;
    if (v.Real() == 0) level = "Disabled";
    for (int k = 1; k <= 9 && !level; ++k)
        if (Eq(v, k / 10.0)) level = kTenths[k - 1];
    if (!level && v.Real() == 1) level = "100%";
    if (!level) return;
    s.Call(fn::ds_list_replace, {s.Self(iv::menu_6), row, Value(prefix) + level});
}

// The copy on every instance of the object, the source read again for each.
void Copy(Scope& s, int32_t object, InstanceVar copy, InstanceVar setting) {
    for (With with(s, object); with.Next();)
        s.Self(copy) = Of(obj::obj_console, setting).Get();
}

}  // namespace

WQ_EVENT(wql_Object_esc_menu_Other_16) {  // user event 6: option labels
    s.Line(1);
    s.Call(fn::ds_list_replace,
           {s.Self(iv::menu_5), 0,
            "1. Resolution: " + s.Call(fn::string, {Of(obj::obj_console, iv::g_res_width)}) + "x" +
                s.Call(fn::string, {Of(obj::obj_console, iv::g_res_height)})});
    s.Line(2);
    Coded(s, iv::menu_5, 1, iv::g_screen,
          {{0, "2. Screen Mode: Windowed"}, {1, "2. Screen Mode: Fullscreen"}});
    s.Line(4);
    Coded(s, iv::menu_5, 2, iv::g_tree,
          {{0, "3. Tree Quality: Low"},
           {1, "3. Tree Quality: Medium"},
           {2, "3. Tree Quality: High"},
           {3, "3. Tree Quality: Ultra"}});
    Copy(s, obj::obj_debris, iv::tree_state, iv::g_tree);
    s.Line(10);
    Coded(s, iv::menu_5, 3, iv::g_particle,
          {{0, "4. Particle Quality: Low"},
           {1, "4. Particle Quality: Medium"},
           {2, "4. Particle Quality: High"},
           {3, "4. Particle Quality: Ultra"}});
    Copy(s, obj::ingame_sys, iv::part_state, iv::g_particle);
    s.Line(16);
    Coded(s, iv::menu_5, 4, iv::g_outline, {{0, "5. Outlines: Disabled"}, {1, "5. Outlines: Enabled"}});
    for (int32_t object : {obj::obj_resource, obj::obj_debris, obj::test_u})
        Copy(s, object, iv::outline_me, iv::g_outline);
    s.Line(22);
    Coded(s, iv::menu_5, 5, iv::g_aa,
          {{0, "6. Anti-Aliasing: Disabled"},
           {2, "6. Anti-Aliasing: 2x"},
           {4, "6. Anti-Aliasing: 4x"},
           {8, "6. Anti-Aliasing: 8x"}});
    s.Line(27);
    Coded(s, iv::menu_5, 6, iv::g_vs, {{0, "7. Verticle Sync: Disabled"}, {1, "7. Verticle Sync: Enabled"}});
    s.Line(30);
    Volume(s, 0, iv::s_master, "1. Master volume: ");
    Volume(s, 1, iv::s_soundtrack, "2. Soundtrack volume: ");
    Volume(s, 2, iv::s_voice, "3. Voice volume: ");
    Volume(s, 3, iv::s_weapon, "4. Weapon volume: ");
    Volume(s, 4, iv::s_warhead, "5. Warhead volume: ");
    Volume(s, 5, iv::s_ui, "6. UI volume: ");
    s.Line(90);
    Coded(s, iv::menu_8, 0, iv::o_linedraw,
          {{0, "1. Draw command lines: Disabled"}, {1, "1. Draw command lines: Enabled"}});
    Copy(s, obj::ingame_sys, iv::line_state, iv::o_linedraw);
    s.Line(94);
    Coded(s, iv::menu_8, 1, iv::o_team,
          {{0, "2.Team colouring: Outlines"},
           {1, "2.Team colouring: Sprite Shading"},
           {2, "2.Team colouring: Outlines + Sprite Shading"}});
    Copy(s, obj::test_u, iv::colour_me, iv::o_team);
}
