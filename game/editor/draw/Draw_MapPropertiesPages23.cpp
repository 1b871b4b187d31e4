// The map properties dialog's second and third pages. Page 2: the alliance grid (column i, row j
// shows ally[i, j]) and under it, in the same columns, the computer player of every side (six
// switches and a Response field). Page 3: the two scoreboard switches and the resource worth.
#include "editor/draw/Draw_MapProperties.h"

using namespace wq;

namespace editor::draw::mapprop {

namespace {

constexpr double kLabelX = 692, kHeadingY = 164;
constexpr const char* kBotRows[] = {"Expand", "Defences", "Make Army", "Harvesters",
                                    "Attack", "Patrol",   "Response"};
constexpr int32_t kBotRowCount = static_cast<int32_t>(std::size(kBotRows));

constexpr double kOptionLabelX = 656, kWorthY = 244;

double RowY(double top, double row) {
    return top + kGridPitch * row;
}

}  // namespace

void AllianceGrid(Scope& s) {
    GlowAt(s, kLabelX, kHeadingY, kWhite, "Alliances");
    for (double i = 0; Le(i, kSides - 1.0); i += 1) {
        if (Eq(i, 0.0)) GlowAt(s, kLabelX, RowY(kAllianceRowY, i), kWhite, "Neutral: ");
        if (Gt(i, 0.0))
            GlowAt(s, kLabelX, RowY(kAllianceRowY, i), kWhite, Value("Player ") + Text(s, i) + Value(": "));
    }
    for (int32_t i = 0; i < kSides; ++i)
        for (int32_t j = 0; j < kSides; ++j) {
            Switch(s, Of(obj::ingame_sys, iv::ally, i, j).Get(), ColumnX(i), RowY(kAllianceRowY, j));
            if (j != 0) continue;
            if (i == 0) GlowAt(s, ColumnX(i), kHeadingY, kWhite, "N");
            if (i > 0) GlowAt(s, ColumnX(i), kHeadingY, kWhite, static_cast<double>(i));
        }
}

void ComputerPlayers(Scope& s) {
    for (int32_t j = 0; j < kBotRowCount; ++j)
        GlowAt(s, kLabelX, RowY(kBotRowY, j), kWhite, kBotRows[j]);
    for (int32_t i = 0; i < kSides; ++i)
        for (int32_t j = 0; j < kBotRowCount; ++j) {
            const double x = ColumnX(i), y = RowY(kBotRowY, j);
            if (j < kBotSwitches) {
                Switch(s, Of(obj::ingame_sys, iv::bot_prop, i, j).Get(), x, y);
                continue;
            }
            s.Call(fn::draw_sprite, {spr::spr_field_1, 0, Vx(s) + x, Vy(s) + y});
            const double typing = s.Self(iv::response_input).At(i).Real();
            const Value value = s.Call(fn::real, {Of(obj::ingame_sys, iv::ai_response, i).Get()});
            if (Eq(typing, 1.0)) GlowAt(s, x, y, kBlack, Typing(s, value));
            if (Eq(typing, 0.0)) GlowAt(s, x, y, kBlack, value);
        }
}

void Scoreboard(Scope& s) {
    SetHAlign(s, kAlignLeft);
    GlowAt(s, kOptionLabelX, kAllowTabY, kWhite, "Allow scoreboard toggling:");
    GlowAt(s, kOptionLabelX, kAllowAllyY, kWhite, "Allow alliances via scoreboard:");
    GlowAt(s, kOptionLabelX, kWorthY, kWhite, "Resource worth:");
    Switch(s, Of(obj::ingame_sys, iv::allow_tab).Get(), kOptionX, kAllowTabY);
    Switch(s, Of(obj::ingame_sys, iv::allow_ally).Get(), kOptionX, kAllowAllyY);
    Box(s, kWorthBox, false);  // white, as the last label left it
    SetHAlign(s, kAlignCentre);
    const double x = (kWorthBox.left + kWorthBox.right) / 2;
    const Value worth = Of(obj::ingame_sys, iv::resource_worth).Get();
    if (Is(s, iv::resource_type, 0)) GlowAt(s, x, kWorthY, kBlack, Text(s, worth));
    if (Is(s, iv::resource_type, 1)) GlowAt(s, x, kWorthY, kBlack, Typing(s, worth));
}

}  // namespace editor::draw::mapprop
