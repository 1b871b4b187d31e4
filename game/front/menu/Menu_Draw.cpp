// obj_menu Draw: the whole main menu each frame, in this order: the backdrop gradient, the menu
// column with its hover band, the panels and tab boxes, the player panel, the tab labels, the open
// sub-menu, the page of display_tab (news, statistics, lobby browser, lobby roster or form) and the
// roster's dropdown. Text is centred vertically throughout; a halo text is four copies at alpha 0.2
// two pixels off diagonally, then the text at alpha 1.
#include "front/menu/Menu.h"

using namespace wq;
using namespace menu;

namespace {

constexpr double kBlack = 0, kWhite = 16777215, kGrey = 8421504;
constexpr double kLeft = 0, kCentre = 1, kRight = 2, kMiddle = 1;
constexpr double kFilled = 0, kOutline = 1;

struct Draw {
    Scope& s;

    void Colour(double c) const { s.Call(fn::draw_set_colour, {c}); }
    void Alpha(const Value& a) const { s.Call(fn::draw_set_alpha, {a}); }
    void Font(double f) const { s.Call(fn::draw_set_font, {f}); }
    void HAlign(double a) const { s.Call(fn::draw_set_halign, {a}); }
    void Line(double x1, double y1, double x2, double y2) const { s.Call(fn::draw_line, {x1, y1, x2, y2}); }
    void Rect(double x1, double y1, double x2, double y2, double outline = kFilled) const {
        s.Call(fn::draw_rectangle, {x1, y1, x2, y2, outline});
    }
    void Round(double x1, double y1, double x2, double y2, double outline = kFilled) const {
        s.Call(fn::draw_roundrect, {x1, y1, x2, y2, outline});
    }
    void Text(double x, double y, const Value& text) const {
        s.Call(fn::draw_text, {x, y, s.Call(fn::string, {text})});
    }
    void Shadows(double x, double y, const Value& text) const {
        for (const auto& [dx, dy] : {std::pair{-2, -2}, {2, -2}, {-2, 2}, {2, 2}})
            Text(x + dx, y + dy, text);
    }
    void Halo(double x, double y, const Value& text) const {
        Alpha(0.2);
        Shadows(x, y, text);
        Alpha(1);
        Text(x, y, text);
    }
    // A table row's band: white for even rows, grey for odd ones, at alpha 0.1.
    void Band(bool& shade, double x1, double y1, double x2, double y2) const {
        Colour(shade ? kGrey : kWhite);
        Alpha(0.1);
        Round(x1, y1, x2, y2);
        shade = !shade;
    }
};

std::string Str(const Scope& s, const Value& v) {
    const Value text = s.Call(fn::string, {v});
    return text.Text() ? text.Text() : "";
}

void MenuColumn(Draw& d, double vx, double vy) {
    Scope& s = d.s;
    d.Alpha(1);
    d.HAlign(kLeft);
    d.Colour(kWhite);
    d.Font(font::headfont);
    const int32_t n = Size(s, iv::submenu);
    const Value sub = s.Self(iv::menu_is_sub), alpha = s.Self(iv::menu_alpha);
    for (int32_t i = 0; i < n; ++i) {
        const Value text = At(s, iv::submenu, i);
        const double x = vx + 32 - s.Self(iv::menu_x).Real(), y = vy + 256 + 64.0 * i;
        d.Alpha(0.1);
        const bool highlighted = Eq(s.Self(iv::menu_highlight), i);
        if (highlighted) {
            for (int j = 0; j < 640; ++j) {
                if (Eq(sub, 0))
                    d.Alpha(0.5 - j / 640.0 + s.Self(iv::highlight_alpha).Real());
                else if (Eq(sub, 1))
                    d.Alpha(1);
                d.Line(vx + j, vy + 224 + 64.0 * i, vx + j, vy + 288 + 64.0 * i);
            }
        }
        d.Alpha(alpha.Real() / 10);
        d.Colour(highlighted ? kBlack : kWhite);
        for (const auto& [dx, dy] :
             {std::pair{-2, -2}, {0, -2}, {2, -2}, {2, 0}, {2, 2}, {0, 2}, {-2, 2}, {-2, 0}})
            d.Text(x + dx, y + dy, text);
        d.Alpha(alpha);
        d.Text(x, y, text);
    }
}

struct TabLabel {
    double centre;
    const char* shadow;
    const char* label;
};
constexpr TabLabel kTabLabels[] = {{1312, "[ DEVNOTES ]", "DEVNOTES"},
                                   {1472, "[ STATS ]", "STATS"},
                                   {1632, "[ BROWSER ]", "BROWSER"},
                                   {1792, "[ LOBBY ]", "LOBBY"}};

void Frame(Draw& d) {
    d.Alpha(0.4);
    d.Colour(kBlack);
    d.Round(8, 8, 640, 184);
    d.Round(1192, 40, 1912, 1072);
    d.Round(1200, 48, 1904, 1064);
    d.Rect(1240, 8, 1384, 40);
    d.Rect(1400, 8, 1544, 40);
    d.Rect(1560, 8, 1704, 40);
    d.Rect(1720, 8, 1862, 40);

    d.Colour(kWhite);
    d.Alpha(1);
    d.Font(font::headfont);
    d.HAlign(kLeft);
    d.Text(128, 64, "Commander");
    DrawSprite(d.s, spr::spr_test_pp, 0, 64, 64);
    d.Text(32, 144, "Rank: General");

    d.Font(font::font_test_1);
    d.HAlign(kCentre);
    d.Colour(kWhite);
    d.Alpha(0.2);
    for (const TabLabel& t : kTabLabels) {
        d.Text(t.centre - 2, 30, t.shadow);
        d.Text(t.centre + 2, 30, t.shadow);
        d.Text(t.centre - 2, 34, t.shadow);
        d.Text(t.centre + 2, 34, t.shadow);
    }
    d.Alpha(1);
    for (const TabLabel& t : kTabLabels)
        d.Text(t.centre, 32, t.label);
}

void SubMenu(Draw& d) {
    Scope& s = d.s;
    const int32_t m = Size(s, iv::menu_sub);
    s.Self(iv::y_offset) = 224 + 64 * s.Self(iv::menu_highlight).Get();
    const double top = s.Self(iv::y_offset).Real();
    d.Colour(kBlack);
    d.Alpha(0.4);
    d.Round(636, top, 1024, top + 64.0 * m);
    for (int32_t i = 0; i < m; ++i) {
        d.HAlign(kCentre);
        const bool selected = Eq(s.Self(iv::menu_sub_select), i);
        if (selected) {
            d.Colour(kWhite);
            d.Alpha(1);
            d.Round(636, top + 64.0 * i, 1024, top + 64.0 * i + 64);
        }
        d.Font(font::headfont);
        d.Alpha(1);
        d.Colour(selected ? kBlack : kWhite);
        d.Text(832, top + 32 + 64.0 * i, At(s, iv::menu_sub, i));
    }
}

void NewsPage(Draw& d) {
    Scope& s = d.s;
    d.HAlign(kLeft);
    d.Colour(kWhite);
    const int32_t n = Size(s, iv::news_list);
    d.Alpha(0.2);
    for (int32_t i = 0; i < n; ++i)
        d.Shadows(1216, 72 + 16.0 * i, At(s, iv::news_list, i));
    d.Alpha(1);
    for (int32_t i = 0; i < n; ++i)
        d.Text(1216, 72 + 16.0 * i, At(s, iv::news_list, i));
}

void StatsPage(Draw& d) {
    Scope& s = d.s;
    bool shade = false;
    const int32_t n = Size(s, iv::stat_list_string);
    for (int32_t i = 0; i < n; ++i) {
        d.Band(shade, 1200, 64 + 16.0 * i, 1904, 80 + 16.0 * i);
        d.Colour(kWhite);
        d.HAlign(kLeft);
        d.Halo(1216, 72 + 16.0 * i, At(s, iv::stat_list_string, i));
        d.HAlign(kRight);
        d.Halo(1904, 72 + 16.0 * i, At(s, iv::stat_list_result, i));
    }
}

void BrowserPage(Draw& d) {
    Scope& s = d.s;
    bool shade = false;
    d.Colour(kWhite);
    d.Alpha(1);
    d.Round(1200, 64, 1904, 80);
    d.Colour(kBlack);
    d.HAlign(kCentre);
    d.Alpha(1);
    d.Text(1296, 72, "Name / Map");
    d.Text(1500, 72, "Gamemode");
    d.Text(1700, 72, "Players");
    d.Text(1872, 72, "Ping");
    d.Colour(kWhite);
    d.HAlign(kLeft);
    const int32_t rows = std::min(Size(s, iv::lobby_name_list), 51);
    const int32_t passwords = Size(s, iv::lobby_pw_list);
    for (int32_t i = 0; i < rows; ++i) {
        const double y = 88 + 16.0 * i;
        const bool selected = Eq(s.Self(iv::lobby_select), i);
        if (selected) {
            d.Colour(kWhite);
            d.Alpha(1);
            d.Round(1200, 80 + 16.0 * i, 1904, 96 + 16.0 * i);
            shade = !shade;
        } else {
            d.Band(shade, 1200, 80 + 16.0 * i, 1904, 96 + 16.0 * i);
        }
        if (Eq(s.Self(iv::lobby_highlight), i)) {
            d.Colour(kWhite);
            d.Alpha(1);
            d.Round(1200, 80 + 16.0 * i, 1904, 96 + 16.0 * i, kOutline);
        }
        d.Alpha(1);
        if (i < passwords && Eq(At(s, iv::lobby_pw_list, i), 1)) DrawSprite(s, spr::spr_lock, 0, 1212, y);
        d.Colour(selected ? kBlack : kWhite);
        d.HAlign(kLeft);
        d.Halo(1220, y,
               Value((Str(s, At(s, iv::lobby_name_list, i)) + " | " + Str(s, At(s, iv::lobby_map_list, i)))
                         .c_str()));
        d.HAlign(kCentre);
        d.Halo(1700, y,
               Value((Str(s, At(s, iv::lobby_player_list, i)) + " / " +
                      Str(s, At(s, iv::lobby_maxplayer_list, i)))
                         .c_str()));
        d.Alpha(1);
        d.Text(1872, y, Value((Str(s, s.Call(fn::round, {At(s, iv::lobby_ping_list, i)})) + "ms").c_str()));
    }
    d.Colour(kWhite);
    d.HAlign(kLeft);
    d.Alpha(0.4);
    d.Line(1216, 902, 1888, 902);
    d.Line(1216, 906, 1888, 906);
    d.Halo(1216, 930, "Refresh Lobby List");
}

// The entry `index` of a choice list, or the empty text outside it.
Value Choice(Scope& s, InstanceVar list, const Value& index) {
    const int32_t i = index.Int();
    if (i < 0 || i >= Size(s, list)) return Value("");
    return At(s, list, i);
}

void RosterPage(Draw& d) {
    Scope& s = d.s;
    bool shade = false;
    d.Colour(kWhite);
    d.HAlign(kLeft);
    d.Halo(1304, 72, "Name");
    d.HAlign(kCentre);
    d.Halo(1600, 72, "Faction");
    d.Halo(1728, 72, "Start");
    d.Halo(1800, 72, "Team");
    d.Alpha(1);
    d.HAlign(kLeft);
    d.Line(1216, 88, 1888, 88);
    d.Line(1216, 360, 1888, 360);
    const int32_t players = Size(s, iv::c_name_list);
    for (int32_t i = 0; i < players; ++i) {
        const double b = 96 + 32.0 * i, y = 112 + 32.0 * i;
        d.Band(shade, 1216, b, 1888, b + 32);
        d.Colour(kWhite);
        d.HAlign(kLeft);
        d.Halo(1304, y, At(s, iv::c_name_list, i));
        const int colour = At(s, iv::c_colour_list, i).Int();
        d.Colour(colour >= 1 && colour <= 8 ? kColourValues[colour - 1] : kWhite);
        d.Alpha(0.2);
        d.Round(1216, b - 2, 1290, b + 30);
        d.Round(1220, b - 2, 1294, b + 30);
        d.Round(1216, b + 2, 1290, b + 34);
        d.Round(1220, b + 2, 1294, b + 34);
        for (const auto& [x, dy, a] : {std::tuple{1234.0, 0.0, 0.2},
                                       {1238.0, 0.0, 0.2},
                                       {1234.0, 4.0, 0.2},
                                       {1238.0, 4.0, 0.2},
                                       {1236.0, 2.0, 1.0}})
            DrawSpriteExt(s, spr::spr_test_pp, 0, x, y + dy, 0.5, 0.5, 0, static_cast<int32_t>(kWhite), a);
        d.Colour(kWhite);
        d.HAlign(kCentre);
        d.Halo(1600, y, Choice(s, iv::faction_list, At(s, iv::c_faction_list, i)));
        d.Halo(1728, y, Choice(s, iv::team_list, At(s, iv::c_team_list, i)));
        d.Halo(1800, y, Choice(s, iv::start_list, At(s, iv::c_start_list, i)));
        const int32_t frame = i < Size(s, iv::ready_list) ? At(s, iv::ready_list, i).Int() : 0;
        for (const auto& [x, dy, a] : {std::tuple{1868.0, -2.0, 0.2},
                                       {1872.0, -2.0, 0.2},
                                       {1868.0, 2.0, 0.2},
                                       {1872.0, 2.0, 0.2},
                                       {1870.0, 0.0, 1.0}})
            DrawSpriteExt(s, spr::spr_c_status, frame, x, y + dy, 1, 1, 0, static_cast<int32_t>(kWhite), a);
    }
    for (int32_t k = players; k < 8; ++k) {
        d.Band(shade, 1216, 96 + 32.0 * k, 1888, 128 + 32.0 * k);
        d.Colour(kWhite);
        d.HAlign(kLeft);
        d.Halo(1304, 112 + 32.0 * k, Lt(k, s.Self(iv::max_players).Real()) ? "Open" : "Closed");
    }
}

void CreateForm(Draw& d) {
    Scope& s = d.s;
    const double mx = s.Self(bv::mouse_x).Get().Real(), my = s.Self(bv::mouse_y).Get().Real();
    const bool inside = Lt(1248, mx) && Lt(mx, 1376) && Lt(96, my) && Lt(my, 128);
    d.Colour(kWhite);
    d.Alpha(0.4);
    d.Round(1248, 96, 1376, 128, inside ? kFilled : kOutline);
    d.HAlign(kCentre);
    d.Colour(inside ? kBlack : kWhite);
    d.Halo(1312, 112, "Create Lobby");
    d.Colour(kWhite);
    d.HAlign(kLeft);
    d.Halo(1248, 160, "Port 8000 - 8999 must be forwarded to your device in order to host a lobby");
    d.HAlign(kCentre);
    d.Colour(kWhite);
    const char* label = "";
    const Value type = s.Self(iv::lobby_create_type);
    if (Eq(type, 0)) label = "Online";
    if (Eq(type, 1)) label = "Offline";
    if (Eq(type, 2)) label = "LAN";
    const char* frame = "<                >";
    d.Alpha(0.2);
    d.Shadows(1440, 112, frame);
    d.Shadows(1440, 112, label);
    d.Alpha(1);
    d.Text(1440, 112, frame);
    d.Text(1440, 112, label);
}

void Dropdown(Draw& d) {
    Scope& s = d.s;
    const int32_t n = Size(s, iv::sub_lobby);
    const double x0 = s.Self(iv::x_create_sub).Real(), y0 = s.Self(iv::y_create_sub).Real();
    d.Colour(kBlack);
    d.Alpha(0.8);
    d.Rect(x0, y0, x0 + s.Self(iv::sub_width).Real() + 16, y0 + 32.0 * n);
    d.Colour(kWhite);
    d.HAlign(kLeft);
    for (int32_t i = 0; i < n; ++i)
        d.Halo(x0 + 8, y0 + 16 + 32.0 * i, At(s, iv::sub_lobby, i));
}

}  // namespace

WQ_EVENT(wql_Object_obj_menu_Draw_0) {
    Draw d{s};
    const double vx = s.Self(bv::view_xview, 0).Get().Real(), vy = s.Self(bv::view_yview, 0).Get().Real();
    s.Line(1);
    d.Colour(kBlack);
    s.Call(fn::draw_set_valign, {kMiddle});
    for (int j = 0; j < 640; ++j) {
        d.Alpha(1 - j / 640.0);
        d.Line(vx + j, vy + 192, vx + j, vy + 640);
    }
    s.Line(2);
    MenuColumn(d, vx, vy);
    s.Line(3);
    Frame(d);
    s.Line(4);
    if (Eq(s.Self(iv::menu_is_sub), 1)) SubMenu(d);
    s.Line(5);
    d.Alpha(1);
    d.Font(font::font_test_1);
    d.Colour(kWhite);
    const Value page = s.Self(iv::display_tab);
    if (Eq(page, 1)) NewsPage(d);
    if (Eq(page, 2)) StatsPage(d);
    if (Eq(page, 3)) BrowserPage(d);
    if (Eq(page, 4)) {
        if (Eq(s.Self(iv::lobby_active), 1))
            RosterPage(d);
        else
            CreateForm(d);
    }
    s.Line(6);
    if (Eq(s.Self(iv::lobby_sub_menu), 1)) Dropdown(d);
    s.Line(7);
    d.Colour(kBlack);
    d.Colour(kWhite);
}
