// The scoreboard and the match verdict. The board slides in with tab_bar_real t (32 shut, 0 open):
// a black box of four copies spread ±t apart, one band per side of player_name_list tinted by the
// side's state, and, once fully open, each row's seven cells and the header row above them. After
// the board, once the local match is decided and the board is open, "VICTORIOUS" or "DEFEATED"
// under the last row.
//
// Everything is placed from view 0's corner around the centre (960, 540) of a 1920 x 1080 view:
// the box spans x 320..1600 from y 220 to 284 + 32n + panel_extension, row i's band spans x
// 352..1568 from y 252 + 32i, 32 high, with its texts on the band's middle line 268 + 32i; the
// header line is y 236. Every test reads its value as a real, so a missing list entry (undefined)
// counts as 0.
#include "hud/Hud_Frame.h"

using namespace wq;

namespace {

constexpr int kBlack = 0, kMaroon = 128, kGrey = 8421504, kLime = 65280, kRed = 255;
constexpr int kHalignRight = 2;

// The box's four copies, in drawing order: the direction each is moved by t in x and in y.
constexpr int kBoxShift[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};

// The stance word of each code of status_list; any other code leaves the cell empty.
constexpr const char* kStance[4] = {"Enemy", "Allied from...", "Allied to...", "Allied"};

enum class CellKind {
    Name,    // "Neutral" for row 0, else the side's name
    Entry,   // the list's entry as text
    Stance,  // the word of the list's code
    Score,   // the entry rounded up, as text
    Ping,    // the entry as text, then "ms"
};

// The board's columns, left to right: header, x from view 0's left edge, alignment, what a row
// shows and from which list, and the statements of the row's cell and of the header. A column
// that changes the alignment sets it first, at the statement given (0: the previous one holds).
struct ScoreColumn {
    const char* header;
    int dx;
    int align;
    CellKind cell;
    InstanceVar list;
    int32_t rowLine, headerLine;
    int32_t rowAlignLine, headerAlignLine;
};
constexpr ScoreColumn kScoreColumns[7] = {
    {"Player name", 360, hud::kAlignLeft, CellKind::Name, iv::player_name_list, 503, 546, 495, 544},
    {"Destroyed", 560, hud::kAlignCentre, CellKind::Entry, iv::destroyed_list, 507, 550, 505, 548},
    {"Lost", 710, hud::kAlignCentre, CellKind::Entry, iv::loss_list, 509, 552, 0, 0},
    {"Credits", 860, hud::kAlignCentre, CellKind::Entry, iv::credit_list, 511, 554, 0, 0},
    {"Stance", 1060, hud::kAlignCentre, CellKind::Stance, iv::status_list, 527, 556, 0, 0},
    {"Score", 1310, hud::kAlignCentre, CellKind::Score, iv::score_list, 529, 558, 0, 0},
    {"Ping", 1560, kHalignRight, CellKind::Ping, iv::ping_list, 533, 562, 531, 560},
};

// v + t or v - t.
Value Shifted(const Value& v, int sign, const Value& t) {
    return sign < 0 ? v - t : v + t;
}

Value BoardT(Scope& s) {
    return s.Self(iv::tab_bar_real);
}

Value Entry(Scope& s, InstanceVar list, const Value& index) {
    return s.Call(fn::ds_list_find_value, {s.Self(list), index});
}

Value RowCount(Scope& s) {
    return s.Call(fn::ds_list_size, {s.Self(iv::player_name_list)});
}

// The loop test before every row; the size is read anew, and a size that is no number counts as 0.
bool MoreRows(hud::HudCtx& h) {
    h.s.Line(464);
    return Lt(h.loop_index.Real(), RowCount(h.s).Real());
}

// The band's tint: four tests, each that holds overriding the one before; none keeps the colour
// the previous statement left.
void TintBand(hud::HudCtx& h) {
    Scope& s = h.s;
    s.Line(467);
    if (Eq(Entry(s, iv::player_state, h.loop_index).Real(), 0.0)) {
        s.Line(468);
        s.Call(fn::draw_set_colour, {hud::kWhite});
    }
    s.Line(470);
    if (Eq(Entry(s, iv::player_state, h.loop_index).Real(), 1.0)) {
        s.Line(471);
        s.Call(fn::draw_set_colour, {kMaroon});
    }
    s.Line(473);
    if (Eq(h.loop_index.Real(), 0.0)) {
        s.Line(474);
        s.Call(fn::draw_set_colour, {kGrey});
    }
    s.Line(476);
    if (Eq(s.Self(iv::my_state).Real(), 2.0)) {
        s.Line(477);
        if (Eq(h.loop_index.Real(), Global(gv::iam).Real())) {
            s.Line(478);
            s.Call(fn::draw_set_colour, {kLime});
        }
    }
}

// The statements that ready a cell's text before its draw: the row name and the stance word.
void PrepareCell(hud::HudCtx& h, const ScoreColumn& c) {
    Scope& s = h.s;
    if (c.cell == CellKind::Name) {
        s.Line(497);
        if (Eq(h.loop_index.Real(), 0.0)) {
            s.Line(498);
            h.row_name = "Neutral";
        }
        s.Line(500);
        if (Ne(h.loop_index.Real(), 0.0)) {
            s.Line(501);
            h.row_name = Entry(s, c.list, h.loop_index);
        }
    } else if (c.cell == CellKind::Stance) {
        s.Line(513);
        h.stance_text = "";
        for (int code = 0; code < 4; ++code) {
            s.Line(515 + 3 * code);
            if (Eq(Entry(s, c.list, h.loop_index).Real(), code)) {
                s.Line(516 + 3 * code);
                h.stance_text = kStance[code];
            }
        }
    }
}

// The cell's text, made in its draw statement.
Value CellText(hud::HudCtx& h, const ScoreColumn& c) {
    Scope& s = h.s;
    switch (c.cell) {
        case CellKind::Name:
            return s.Call(fn::string, {h.row_name});
        case CellKind::Entry:
            return s.Call(fn::string, {Entry(s, c.list, h.loop_index)});
        case CellKind::Stance:
            return s.Call(fn::string, {h.stance_text});
        case CellKind::Score:
            return s.Call(fn::string, {s.Call(fn::ceil, {Entry(s, c.list, h.loop_index)})});
        case CellKind::Ping:
            return s.Call(fn::string, {Entry(s, c.list, h.loop_index)}) + "ms";
    }
    return Value();
}

void DrawRow(hud::HudCtx& h) {
    Scope& s = h.s;
    TintBand(h);
    // The band: a tinted fill, its black outline, then opaque for the texts.
    s.Line(480);
    DrawSetAlpha(((1 - BoardT(s) / 32) * 0.1).Real());
    s.Line(482);
    s.Call(fn::draw_rectangle, {h.Vx() + 960 - 608, h.Vy() + 540 - 288 + 32 * h.loop_index,
                                h.Vx() + 960 + 608, h.Vy() + 540 - 288 + 32 * h.loop_index + 32, 0});
    s.Line(484);
    s.Call(fn::draw_set_colour, {kBlack});
    s.Line(486);
    DrawSetAlpha((1 - BoardT(s) / 32).Real());
    s.Line(488);
    s.Call(fn::draw_rectangle, {h.Vx() + 960 - 608, h.Vy() + 540 - 288 + 32 * h.loop_index,
                                h.Vx() + 960 + 608, h.Vy() + 540 - 288 + 32 * h.loop_index + 32, 1});
    s.Line(490);
    DrawSetAlpha(1);

    // While the board slides no row shows any text.
    s.Line(492);
    if (Ne(BoardT(s).Real(), 0.0)) return;
    for (const ScoreColumn& c : kScoreColumns) {
        if (c.rowAlignLine != 0) {
            s.Line(c.rowAlignLine);
            s.Call(fn::draw_set_halign, {c.align});
        }
        PrepareCell(h, c);
        s.Line(c.rowLine);
        s.Script(wql_Script_draw_text_glow,
                 {h.Vx() + c.dx, h.Vy() + 540 - 272 + 32 * h.loop_index, hud::kWhite, CellText(h, c)});
    }
    s.Line(535);
    s.Call(fn::draw_set_halign, {hud::kAlignCentre});
}

void DrawHeader(hud::HudCtx& h) {
    Scope& s = h.s;
    for (const ScoreColumn& c : kScoreColumns) {
        if (c.headerAlignLine != 0) {
            s.Line(c.headerAlignLine);
            s.Call(fn::draw_set_halign, {c.align});
        }
        s.Line(c.headerLine);
        s.Script(wql_Script_draw_text_glow, {h.Vx() + c.dx, h.Vy() + 540 - 304, hud::kWhite, c.header});
    }
    s.Line(564);
    s.Call(fn::draw_set_halign, {hud::kAlignCentre});
}

}  // namespace

namespace hud {

void PassScoreboard(HudCtx& h) {
    Scope& s = h.s;
    s.Line(445);
    if (Eq(BoardT(s).Real(), 32.0)) return;

    // The box: four black copies, spread ±t while the board slides, each reading the row count.
    s.Line(448);
    DrawSetAlpha(((1 - BoardT(s) / 32) * 0.15).Real());
    s.Line(450);
    s.Call(fn::draw_set_colour, {kBlack});
    s.Line(452);
    s.Call(fn::draw_set_valign, {kAlignMiddle});
    for (int k = 0; k < 4; ++k) {
        const int sx = kBoxShift[k][0], sy = kBoxShift[k][1];
        s.Line(454 + 2 * k);
        s.Call(fn::draw_rectangle,
               {Shifted(h.Vx() + 960 - 640, sx, BoardT(s)), Shifted(h.Vy() + 540 - 320, sy, BoardT(s)),
                Shifted(h.Vx() + 960 + 640, sx, BoardT(s)),
                Shifted(h.Vy() + 540 - 256 + 32 * RowCount(s) + h.panel_extension, sy, BoardT(s)), 0});
    }

    s.Line(464);
    for (h.loop_index = 0; MoreRows(h); ++h.loop_index)
        DrawRow(h);

    s.Line(541);
    if (Eq(BoardT(s).Real(), 0.0)) DrawHeader(h);
}

// The verdict, by the whole part of my_state, under the last row of the open board.
void PassVerdict(HudCtx& h) {
    Scope& s = h.s;
    s.Line(574);
    if (!Eq(s.Self(iv::tab_bar_real).Real(), 0.0)) return;
    s.Line(577);
    switch (Of(obj::ingame_sys, iv::my_state).Int()) {
        case 1:
            s.Line(582);
            s.Script(wql_Script_draw_text_glow,
                     {h.Vx() + 960, h.Vy() + 540 - 256 + 32 * RowCount(s), kRed, "DEFEATED"});
            s.Line(584);
            break;
        case 2:
            s.Line(588);
            s.Script(wql_Script_draw_text_glow,
                     {h.Vx() + 960, h.Vy() + 540 - 256 + 32 * RowCount(s), kLime, "VICTORIOUS"});
            s.Line(590);
            break;
        default:
            break;
    }
}

}  // namespace hud
