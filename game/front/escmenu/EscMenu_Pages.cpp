// esc_menu: opening and closing (the match pauses while the menu is open outside editor mode), the
// pages and their labels, the slide-in of a page, the highlighted row, the Escape key and user
// events 0 to 3.
#include "common/Common_Grid.h"
#include "front/escmenu/EscMenu.h"

using namespace wq;

namespace {

constexpr int32_t kWhiteOut = 64;  // pixels a page slides in from

const char* const kVolumeLabels[] = {"1. Mute", "2. 10%", "3. 20%", "4. 30%",  "5. 40%",   "6. 50%",
                                     "7. 60%",  "8. 70%", "9. 80%", "10. 90%", "11. 100%", "12. Back"};
const char* const kQualityLabels[] = {"1. Low", "2. Medium", "3. High", "4. Ultra", "5. Back"};
const char* const kSwitchLabels[] = {"1. Enable", "2. Disable", "3. Back"};

// The labels of every page but the main and cheat pages, whose labels follow flags.
const std::vector<std::vector<const char*>>& FixedLabels() {
    static const std::vector<std::vector<const char*>> pages = [] {
        std::vector<std::vector<const char*>> p(std::size(escmenu::kPages));
        p[1] = {"1. Graphics Settings", "2. Sound Settings", "3. Keyboard/Mouse Settings", "4. Game Options",
                "5. Back"};
        p[3] = {"1. Exit to menu", "2. Exit to desktop", "3. Back"};
        p[4] = {"1. Resolution: 640 x 480",   "2. Screen mode: Fullscreen",
                "3. Tree Quality: Ultra",     "4. Particle Quality: Ultra",
                "5. Outlines: Enabled",       "6. Anti-Aliasing: Disabled",
                "7. Verticle Sync: Disabled", "8. Back"};
        p[5] = {"1. Master volume: Medium",
                "2. Soundtrack volume: Medium",
                "3. Voice volume: Medium",
                "4. Weapon Volume: Medium",
                "5. Warhead: Medium",
                "6. UI volume: Medium",
                "7. Back"};
        p[6] = {"1. Add something later", "2. Add something later", "3. Back"};
        p[7] = {"1. Draw command lines: Enabled", "2. Team colouring: Outlines Only", "3. Back"};
        p[8] = {"1. 1280 x 720",  "2. 1366 x 768",  "3. 1600 x 900",  "4. 1920 x 1080", "5. 2048 x 1152",
                "6. 2560 x 1440", "7. 2880 x 1620", "8. 3200 x 1800", "9. 3840 x 2160", "10. Back"};
        p[9] = {"1. Windowed", "2. Fullscreen", "3. Back"};
        p[10] = p[11] = {std::begin(kQualityLabels), std::end(kQualityLabels)};
        p[12] = {std::begin(kSwitchLabels), std::end(kSwitchLabels)};
        p[13] = {"1. Disable", "2. 2x", "3. 4x", "4. 8x", "5. Back"};
        p[14] = {std::begin(kSwitchLabels), std::end(kSwitchLabels)};
        for (size_t i = 15; i <= 20; ++i)
            p[i] = {std::begin(kVolumeLabels), std::end(kVolumeLabels)};
        p[21] = {std::begin(kSwitchLabels), std::end(kSwitchLabels)};
        p[22] = {"1. Outlines Only", "2. Sprite Shading", "3. Outlines + Sprite Shading", "4. Back"};
        return p;
    }();
    return pages;
}

// The label of a flag that is 0 or 1; a flag of any other value gets no item.
void AddFlagLabel(Scope& s, const Value& list, const Value& flag, const char* off, const char* on) {
    if (Eq(flag, 0)) s.Call(fn::ds_list_add, {list, off});
    if (Eq(flag, 1)) s.Call(fn::ds_list_add, {list, on});
}

// Pause (1) or resume (0) the match, with its sidebar and minimap views hidden while paused.
void Pause(Scope& s, int paused) {
    Of(obj::ingame_sys, iv::paused) = paused;
    s.Self(bv::view_visible, 1) = 1 - paused;
    s.Self(bv::view_visible, 2) = 1 - paused;
    for (With with(s, obj::ingame_sys); with.Next();)
        s.UserEvent(15);  // freeze or thaw
}

}  // namespace

namespace escmenu {

bool Networked(const Scope& s) {
    if (Gt(common::OrZero(Of(obj::obj_console, iv::exp_players)), 1)) return true;
    return InstanceExists(s, obj::client_main) &&
           !Eq(common::OrZero(Of(obj::obj_console, iv::hosting_server)), 1);
}

Value Controller(InstanceVar v) {
    return common::OrZero(Of(obj::ingame_sys, v));
}

}  // namespace escmenu

WQ_EVENT(wql_Object_esc_menu_Create_0) {
    s.Line(1);
    const Value editing = escmenu::Controller(iv::editing);
    if (Eq(editing, 0)) Pause(s, 1);
    s.Line(8);
    for (InstanceVar page : escmenu::kPages)
        s.Self(page) = s.Call(fn::ds_list_create);
    s.Line(32);
    s.Self(iv::menu_x) = kWhiteOut;
    s.Self(iv::menu_alpha) = 0;
    s.Self(iv::click_once) = 0;
    s.Self(iv::highlight_prev) = 0;
    s.Self(iv::menu_highlight) = 0;
    s.Self(iv::submenu) = s.Self(iv::menu_1).Get();
    s.Self(iv::highlight_alpha) = 0;

    s.Line(40);
    const Value main = s.Self(iv::menu_1).Get();
    for (const char* label : {"1. Resume", "2. Options", "3. Save", "4. Load", "5. Cheat Menu"})
        s.Call(fn::ds_list_add, {main, label});
    AddFlagLabel(s, main, editing, "6. Editor Mode: False", "6. Editor Mode: True");
    s.Call(fn::ds_list_add, {main, "7. Quit"});
    const Value cheats = s.Self(iv::menu_3).Get();
    AddFlagLabel(s, cheats, escmenu::Controller(iv::cheat_god), "1. God Mode: False", "1. God Mode: True");
    AddFlagLabel(s, cheats, escmenu::Controller(iv::cheat_del), "2. DEL Destroy: False",
                 "2. DEL Destroy: True");
    for (const char* label : {"3. Kill Everything", "4. Clear Grid", "5. Back"})
        s.Call(fn::ds_list_add, {cheats, label});
    const auto& fixed = FixedLabels();
    for (size_t p = 0; p < std::size(escmenu::kPages); ++p) {
        const Value list = s.Self(escmenu::kPages[p]).Get();
        for (const char* label : fixed[p])
            s.Call(fn::ds_list_add, {list, label});
    }

    s.Line(200);
    s.Self(bv::alarm, 0) = 1;
    s.Line(201);
    s.UserEvent(6);  // the option labels from the stored settings
}

WQ_EVENT(wql_Object_esc_menu_Destroy_0) {
    s.Line(1);
    if (Eq(escmenu::Controller(iv::editing), 0)) Pause(s, 0);
    // The pages belong to this instance alone.
    s.Line(8);
    for (InstanceVar page : escmenu::kPages)
        s.Call(fn::ds_list_destroy, {s.Self(page)});
}

// The slide-in: the offset shrinks by a fifth a step and the texts fade in by 0.05 a step.
WQ_EVENT(wql_Object_esc_menu_Alarm_0) {
    s.Line(1);
    if (Gt(s.Self(iv::menu_x), 0.00005)) {
        s.Line(2);
        s.Self(iv::menu_x) -= s.Self(iv::menu_x) / 5;
        s.Line(3);
        if (Lt(s.Self(iv::menu_alpha), 1)) s.Self(iv::menu_alpha) += 0.05;
        s.Line(4);
        s.Self(bv::alarm, 0) = 1;
    }
    s.Line(6);
    if (Le(s.Self(iv::menu_x), 0.00005)) s.Self(iv::menu_x) = 0;
}

// The highlight follows the row under the pointer; the band starts faint on a new row.
WQ_EVENT(wql_Object_esc_menu_Step_0) {
    s.Line(1);
    if (Lt(s.Self(iv::highlight_alpha), 0.5)) s.Self(iv::highlight_alpha) += 0.05;
    s.Line(3);
    const Value vx = s.Self(bv::view_xview, 0).Get(), vy = s.Self(bv::view_yview, 0).Get();
    const Value mx = s.Self(bv::mouse_x).Get(), my = s.Self(bv::mouse_y).Get();
    if (!(Gt(mx, vx) && Lt(mx, vx + 640))) return;
    s.Line(4);
    for (int32_t k = 0; Lt(Value(k), s.Call(fn::ds_list_size, {s.Self(iv::submenu)})); ++k) {
        s.Line(5);
        if (Gt(my, vy + 32 + 64 * k) && Lt(my, vy + 96 + 64 * k)) {
            s.Line(6);
            s.Self(iv::menu_highlight) = k;
            if (Ne(s.Self(iv::menu_highlight), s.Self(iv::highlight_prev))) s.Self(iv::highlight_alpha) = 0;
            s.Self(iv::highlight_prev) = k;
        }
    }
}

WQ_EVENT(wql_Object_esc_menu_Other_10) {  // user event 0: selection feedback
    s.Line(1);
    s.Self(iv::menu_x) = kWhiteOut;
    s.Self(iv::menu_alpha) = 0;
    s.Self(bv::alarm, 0) = 1;
    s.Line(4);
    s.Call(fn::audio_play_sound, {snd::click_1, 5, 0});
    s.Line(5);
    s.Self(iv::click_once) = 1;
}

WQ_EVENT(wql_Object_esc_menu_Other_11) {}  // user event 1: nothing

WQ_EVENT(wql_Object_esc_menu_Other_12) {  // user event 2: feedback, then the editor-mode switch
    s.Line(1);
    s.UserEvent(0);
    s.UserEvent(7);
}

WQ_EVENT(wql_Object_esc_menu_Other_13) {  // user event 3: save the settings, then relabel
    s.Line(1);
    s.UserEvent(5);
    s.UserEvent(6);
}

// Escape goes back to the main page from any page, and closes the menu from the main page.
WQ_EVENT(wql_Object_esc_menu_KeyPress_27) {
    s.Line(1);
    s.UserEvent(0);
    s.Line(2);
    if (Eq(s.Self(iv::submenu), s.Self(iv::menu_1))) {
        InstanceDestroy(s);
    } else {
        s.Line(5);
        s.Self(iv::submenu) = s.Self(iv::menu_1).Get();
    }
}
