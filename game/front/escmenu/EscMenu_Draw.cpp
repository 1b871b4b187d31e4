// esc_menu's draw event: a black panel fading out to the right over the left 640 pixels of view
// 0, the rows of the page on show with a soft halo, and a white band behind the highlighted row.
#include "front/escmenu/EscMenu.h"

using namespace wq;

namespace {

constexpr int32_t kWidth = 640;          // panel and band, one line per pixel column
constexpr double kFadeStep = 0.0015625;  // alpha lost per column
constexpr int32_t kBlack = 0, kWhite = 16777215;

// The halo's eight offsets, clockwise from the top left.
constexpr int32_t kHalo[8][2] = {{-2, -2}, {0, -2}, {2, -2}, {2, 0}, {2, 2}, {0, 2}, {-2, 2}, {-2, 0}};

}  // namespace

WQ_EVENT(wql_Object_esc_menu_Draw_0) {
    const Value vx = s.Self(bv::view_xview, 0).Get(), vy = s.Self(bv::view_yview, 0).Get();
    s.Line(1);
    s.Call(fn::draw_set_colour, {kBlack});
    for (int32_t i = 0; i < kWidth; ++i) {
        s.Line(2);
        s.Call(fn::draw_set_alpha, {1 - kFadeStep * i});
        s.Call(fn::draw_line, {vx + i, vy, vx + i, vy + 1080});
    }
    s.Line(5);
    s.Call(fn::draw_set_alpha, {1});
    s.Call(fn::draw_set_halign, {0});
    s.Call(fn::draw_set_valign, {1});
    s.Call(fn::draw_set_colour, {kWhite});
    s.Call(fn::draw_set_font, {font::headfont});

    s.Line(10);
    for (int32_t k = 0; Lt(Value(k), s.Call(fn::ds_list_size, {s.Self(iv::submenu)})); ++k) {
        const bool highlighted = Eq(Value(k), s.Self(iv::menu_highlight));
        if (highlighted) {
            for (int32_t j = 0; j < kWidth; ++j) {
                s.Line(12);
                s.Call(fn::draw_set_alpha, {Value(0.5 - kFadeStep * j) + s.Self(iv::highlight_alpha).Get()});
                s.Call(fn::draw_line, {vx + j, vy + 32 + 64 * k, vx + j, vy + 96 + 64 * k});
            }
        }
        s.Line(16);
        s.Call(fn::draw_set_alpha, {s.Self(iv::menu_alpha).Get() / 10});
        s.Call(fn::draw_set_colour, {kWhite});
        if (highlighted) s.Call(fn::draw_set_colour, {kBlack});
        s.Line(19);
        const Value label = s.Call(fn::ds_list_find_value, {s.Self(iv::submenu), k});
        const Value x = vx + 32 - s.Self(iv::menu_x).Get(), y = vy + 64 + 64 * k;
        for (const auto& d : kHalo)
            s.Call(fn::draw_text, {x + d[0], y + d[1], label});
        s.Line(28);
        s.Call(fn::draw_set_alpha, {s.Self(iv::menu_alpha)});
        s.Call(fn::draw_text, {x, y, label});
    }
    s.Line(32);
    s.Call(fn::draw_set_alpha, {1});
    s.Call(fn::draw_set_font, {font::font_test_1});
}
