// The scoreboard (box, bands, cells, header) as it slides in, and the match verdict under it.
// Texts are checked by position, alignment and colour, never by glyph widths.
#include <string>
#include <vector>

#include "Files/Code/Code_ValueCounts.h"
#include "Files/Graphics/Graphics_Primitives.h"
#include "Files/Graphics/Graphics_Text.h"
#include "game/hud/HudFixture.h"

using namespace wq;

namespace match_test {
namespace {

constexpr const char* kEvent = "wql_Object_ingame_sys_Draw_0";
constexpr double kVx = 4000, kVy = 2000;

// One side's entries in the per-side lists.
struct Side {
    std::string name = "Side";
    double state = 0, destroyed = 0, lost = 0, credits = 0, status = 0, score = 0, ping = 0;
};

class HudScoreboardTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        PlaceViewZero(kVx, kVy);
        Var(Controller(), iv::my_state) = 0;
    }
    void TearDown() override {
        EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
        HudTest::TearDown();
    }

    static void SetSides(const std::vector<Side>& sides) {
        CInstance* c = Controller();
        const InstanceVar lists[] = {iv::player_name_list, iv::player_state, iv::destroyed_list,
                                     iv::loss_list,        iv::credit_list,  iv::status_list,
                                     iv::score_list,       iv::ping_list};
        for (InstanceVar v : lists)
            Call(fn::ds_list_clear, {Var(c, v)});
        for (const Side& s : sides) {
            Call(fn::ds_list_add, {Var(c, iv::player_name_list), s.name.c_str()});
            Call(fn::ds_list_add, {Var(c, iv::player_state), s.state});
            Call(fn::ds_list_add, {Var(c, iv::destroyed_list), s.destroyed});
            Call(fn::ds_list_add, {Var(c, iv::loss_list), s.lost});
            Call(fn::ds_list_add, {Var(c, iv::credit_list), s.credits});
            Call(fn::ds_list_add, {Var(c, iv::status_list), s.status});
            Call(fn::ds_list_add, {Var(c, iv::score_list), s.score});
            Call(fn::ds_list_add, {Var(c, iv::ping_list), s.ping});
        }
    }
    void Board(double t, double myState = 0) {
        Var(Controller(), iv::tab_bar_real) = t;
        Var(Controller(), iv::my_state) = myState;
        prims.clear();
        DrawHud(0);
    }

    // Records of `name` drawn by the statements `from` to `to`.
    std::vector<const HudPrim*> Drawn(const char* name, int32_t from, int32_t to) const {
        std::vector<const HudPrim*> found;
        for (const HudPrim* p : Named(name)) {
            const int32_t line = EventLine(*p);
            if (line >= from && line <= to) found.push_back(p);
        }
        return found;
    }
    // The glow texts' own copies (the halo is drawn at alpha 0.2).
    std::vector<const HudPrim*> Texts(int32_t from, int32_t to) const {
        std::vector<const HudPrim*> found;
        for (const HudPrim* p : Drawn("draw_text", from, to))
            if (p->Alpha() == 255) found.push_back(p);
        return found;
    }
    std::vector<const HudPrim*> BoxCopies() const { return Drawn("draw_rectangle", 454, 460); }
    std::vector<const HudPrim*> BandFills() const { return Drawn("draw_rectangle", 482, 482); }
    std::vector<const HudPrim*> BandLines() const { return Drawn("draw_rectangle", 488, 488); }
    std::vector<const HudPrim*> RowTexts() const { return Texts(495, 535); }
    std::vector<const HudPrim*> HeaderTexts() const { return Texts(541, 564); }
    std::vector<const HudPrim*> Verdicts() const { return Texts(574, 590); }

    // The row text drawn at (x, y), or null.
    const HudPrim* TextAt(double x, double y) const {
        for (const HudPrim* p : RowTexts())
            if (p->args[0] == x && p->args[1] == y) return p;
        return nullptr;
    }
};

uint32_t Byte(double alpha) {
    return Colour_AlphaToByte(static_cast<float>(alpha));
}

TEST_F(HudScoreboardTest, ThreeSidesOfADecidedMatchFillTheBoxWithBandsAndTexts) {
    SetSides({{.name = "Neutral side"}, {.name = "Ann"}, {.name = "Bob"}});
    Board(0, 1);

    const std::vector<const HudPrim*> box = BoxCopies();
    ASSERT_EQ(box.size(), 4u);
    for (const HudPrim* p : box) {
        EXPECT_EQ(p->args, (std::vector<double>{kVx + 320, kVy + 220, kVx + 1600, kVy + 412, 0}));
        EXPECT_EQ(p->Rgb(), 0u);
        EXPECT_EQ(p->Alpha(), Byte(0.15));
        EXPECT_EQ(p->valign, 1);
    }
    const std::vector<const HudPrim*> fills = BandFills(), lines = BandLines();
    ASSERT_EQ(fills.size(), 3u);
    ASSERT_EQ(lines.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const double top = kVy + 252 + 32 * i;
        EXPECT_EQ(fills[i]->args, (std::vector<double>{kVx + 352, top, kVx + 1568, top + 32, 0}));
        EXPECT_EQ(fills[i]->Alpha(), Byte(0.1));
        EXPECT_EQ(lines[i]->args, (std::vector<double>{kVx + 352, top, kVx + 1568, top + 32, 1}));
        EXPECT_EQ(lines[i]->Rgb(), 0u);
        EXPECT_EQ(lines[i]->Alpha(), 255u);
    }
    // Seven white cells on each band's middle line.
    const std::vector<const HudPrim*> texts = RowTexts();
    ASSERT_EQ(texts.size(), 21u);
    for (size_t k = 0; k < texts.size(); ++k) {
        EXPECT_EQ(texts[k]->args[1], kVy + 268 + 32 * static_cast<double>(k / 7)) << k;
        EXPECT_EQ(texts[k]->Rgb(), 16777215u);
        EXPECT_EQ(texts[k]->valign, 1);
    }
}

TEST_F(HudScoreboardTest, AnEmptyBoardIsTheBoxAndTheHeaderTallerOnceDecided) {
    SetSides({});
    for (double myState : {0.0, 2.0}) {
        SCOPED_TRACE(myState);
        Board(0, myState);
        const std::vector<const HudPrim*> box = BoxCopies();
        ASSERT_EQ(box.size(), 4u);
        EXPECT_EQ(box[0]->args[3] - box[0]->args[1], myState > 0 ? 96 : 64);
        EXPECT_TRUE(BandFills().empty());
        EXPECT_TRUE(RowTexts().empty());
        EXPECT_EQ(HeaderTexts().size(), 7u);
    }
}

TEST_F(HudScoreboardTest, TheBoardSlidesInFadingAndSpreadAndShowsTextOnlyOnceOpen) {
    SetSides({{.name = "N"}, {.name = "Ann"}});
    const struct {
        double t;
        bool box;          // the box and bands are drawn
        double boxAlpha;   // each copy
        double fillAlpha;  // the bands' tint
        double lineAlpha;  // the bands' outline
        bool text;
    } slides[] = {
        {32, false, 0, 0, 0, false},
        {16, true, 0.075, 0.05, 0.5, false},
        {0.5, true, 0.14765625, 0.0984375, 0.984375, false},
        {0.25, true, 0.148828125, 0.09921875, 0.9921875, false},
        {1e-11, true, 0.15, 0.1, 1, true},
        {0, true, 0.15, 0.1, 1, true},
    };
    for (const auto& c : slides) {
        SCOPED_TRACE(c.t);
        Watch({"draw_set_colour"});
        Board(c.t);
        EXPECT_EQ(!RowTexts().empty(), c.text);
        EXPECT_EQ(!HeaderTexts().empty(), c.text);
        if (!c.box) {
            // Nothing but the colour of line 440.
            for (const char* name : {"draw_rectangle", "draw_text", "draw_set_colour"}) {
                const std::vector<const HudPrim*> drawn = Drawn(name, 441, 590);
                EXPECT_TRUE(drawn.empty()) << name;
            }
            EXPECT_EQ(Drawn("draw_set_colour", 440, 440).size(), 1u);
            continue;
        }
        const std::vector<const HudPrim*> box = BoxCopies();
        ASSERT_EQ(box.size(), 4u);
        const int shift[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
        for (int k = 0; k < 4; ++k) {
            const double dx = shift[k][0] * c.t, dy = shift[k][1] * c.t;
            EXPECT_EQ(box[k]->args, (std::vector<double>{kVx + 320 + dx, kVy + 220 + dy, kVx + 1600 + dx,
                                                         kVy + 348 + dy, 0}));
            EXPECT_EQ(box[k]->Alpha(), Byte(c.boxAlpha));
        }
        ASSERT_EQ(BandFills().size(), 2u);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(BandFills()[i]->args[1], kVy + 252 + 32 * i);  // the bands stay in place
            EXPECT_EQ(BandFills()[i]->Alpha(), Byte(c.fillAlpha));
            EXPECT_EQ(BandLines()[i]->Alpha(), Byte(c.lineAlpha));
        }
    }
}

TEST_F(HudScoreboardTest, BandsAreTintedByStateWithRowZeroGreyAndTheOwnRowGreenOnlyOnVictory) {
    const struct {
        const char* name;
        double t, myState, iam;
        std::vector<double> states;
        std::vector<uint32_t> tints;
    } cases[] = {
        {"in play", 0, 0, 1, {0, 0, 1}, {8421504, 16777215, 128}},
        {"row 0 grey whatever its state", 0, 0, 1, {1, 0, 0}, {8421504, 16777215, 16777215}},
        {"victory", 0, 2, 1, {1, 0, 1}, {8421504, 65280, 128}},
        {"victory with a side in the middle", 0, 2, 2, {1, 1, 0}, {8421504, 128, 65280}},
        {"neutral victory", 0, 2, 0, {1, 0, 1}, {65280, 16777215, 128}},
        {"defeat", 0, 1, 1, {1, 1, 0}, {8421504, 128, 16777215}},
        {"other state, open", 0, 0, 1, {1, 1, 2}, {8421504, 128, 16777215}},
        {"other state, sliding", 16, 0, 1, {1, 1, 2}, {8421504, 128, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Side> sides;
        for (double state : c.states)
            sides.push_back({.name = "Zed", .state = state});
        SetSides(sides);
        Global(gv::iam) = c.iam;
        Board(c.t, c.myState);
        const std::vector<const HudPrim*> fills = BandFills();
        ASSERT_EQ(fills.size(), c.tints.size());
        for (size_t i = 0; i < fills.size(); ++i)
            EXPECT_EQ(fills[i]->Rgb(), c.tints[i]) << i;
        if (c.t == 0) {
            const HudPrim* name = TextAt(kVx + 360, kVy + 268);
            ASSERT_NE(name, nullptr);
            EXPECT_EQ(name->text, "Neutral");
            EXPECT_EQ(TextAt(kVx + 360, kVy + 300)->text, "Zed");
        }
    }
}

TEST_F(HudScoreboardTest, CellsShowTheirEntriesAsTextAtTheirColumns) {
    SetSides({{.name = "N", .destroyed = 12, .lost = 3, .credits = 2.5, .score = 12.2, .ping = 0},
              {.name = "Ann", .score = 12.25, .ping = 48.5},
              {.name = "Bob", .score = 7, .ping = 45}});
    Board(0);

    // Every row: the seven columns left to right with their alignments.
    const std::vector<const HudPrim*> texts = RowTexts();
    ASSERT_EQ(texts.size(), 21u);
    const double xs[7] = {360, 560, 710, 860, 1060, 1310, 1560};
    const int aligns[7] = {0, 1, 1, 1, 1, 1, 2};
    for (size_t k = 0; k < texts.size(); ++k) {
        EXPECT_EQ(texts[k]->args[0], kVx + xs[k % 7]) << k;
        EXPECT_EQ(texts[k]->halign, aligns[k % 7]) << k;
    }
    const struct {
        double x, y;
        const char* text;
    } cells[] = {
        {560, 268, "12"},    {710, 268, "3"},   {860, 268, "2.50"},     {1310, 268, "13"},
        {1560, 268, "0ms"},  {1310, 300, "13"}, {1560, 300, "48.50ms"}, {1310, 332, "7"},
        {1560, 332, "45ms"}, {360, 332, "Bob"},
    };
    for (const auto& c : cells) {
        SCOPED_TRACE(c.text);
        const HudPrim* p = TextAt(kVx + c.x, kVy + c.y);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->text, c.text);
    }
}

TEST_F(HudScoreboardTest, TheStanceCellNamesTheCodeAndLeavesOtherValuesEmpty) {
    const std::vector<double> codes = {0, 1, 2, 3, 4, 1.5, -1, 2 + 1e-11};
    std::vector<Side> sides;
    for (double code : codes)
        sides.push_back({.name = "S", .status = code});
    sides.push_back({.name = "Short"});
    SetSides(sides);
    // The last side has no status entry: it reads as undefined.
    Call(fn::ds_list_delete, {Var(Controller(), iv::status_list), static_cast<int>(codes.size())});
    Board(0);

    const char* words[] = {"Enemy", "Allied from...", "Allied to...", "Allied", "", "",
                           "",      "Allied to...",   "Enemy"};
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        const HudPrim* p = TextAt(kVx + 1060, kVy + 268 + 32 * i);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->text, words[i]);
        EXPECT_EQ(p->halign, 1);
    }
}

TEST_F(HudScoreboardTest, TheHeaderNamesTheColumnsAboveRowZero) {
    SetSides({{.name = "N"}});
    Board(0);
    const std::vector<const HudPrim*> header = HeaderTexts();
    ASSERT_EQ(header.size(), 7u);
    const struct {
        const char* text;
        double x;
        int align;
    } captions[] = {{"Player name", 360, 0}, {"Destroyed", 560, 1}, {"Lost", 710, 1}, {"Credits", 860, 1},
                    {"Stance", 1060, 1},     {"Score", 1310, 1},    {"Ping", 1560, 2}};
    for (int k = 0; k < 7; ++k) {
        SCOPED_TRACE(captions[k].text);
        EXPECT_EQ(header[k]->text, captions[k].text);
        EXPECT_EQ(header[k]->args[0], kVx + captions[k].x);
        EXPECT_EQ(header[k]->args[1], kVy + 236);
        EXPECT_EQ(header[k]->halign, captions[k].align);
        EXPECT_EQ(header[k]->Rgb(), 16777215u);
    }
    // Drawn after the rows.
    EXPECT_GT(header.front(), RowTexts().back());
}

TEST_F(HudScoreboardTest, TheVerdictFollowsTheWholePartOfMyStateUnderTheOpenBoard) {
    Watch({"draw_set_colour"});
    const struct {
        double myState, t;
        int sides;
        const char* text;  // "" for none
        uint32_t colour;
    } cases[] = {
        {2, 0, 4, "VICTORIOUS", 65280},
        {1, 0, 0, "DEFEATED", 255},
        {1, 0, 8, "DEFEATED", 255},
        {1.9, 0, 2, "DEFEATED", 255},
        {2.5, 0, 2, "VICTORIOUS", 65280},
        {0, 0, 2, "", 0},
        {3, 0, 2, "", 0},
        {-1, 0, 2, "", 0},
        {1, 16, 2, "", 0},
        {2, 32, 2, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.myState << " t " << c.t << " sides " << c.sides);
        SetSides(std::vector<Side>(static_cast<size_t>(c.sides)));
        GR_Text_SetHAlign(2);
        Board(c.t, c.myState);
        const std::vector<const HudPrim*> verdicts = Verdicts();
        if (*c.text == '\0') {
            EXPECT_TRUE(verdicts.empty());
        } else {
            ASSERT_EQ(verdicts.size(), 1u);
            const HudPrim& v = *verdicts[0];
            EXPECT_EQ(v.text, c.text);
            EXPECT_EQ(v.Rgb(), c.colour);
            EXPECT_EQ(v.args[0], kVx + 960);
            EXPECT_EQ(v.args[1], kVy + 284 + 32 * c.sides);
            EXPECT_EQ(v.halign, 1);
            EXPECT_EQ(v.valign, 1);
            EXPECT_EQ(v.font, font::headfont);
        }
        // Afterwards: centred, the small font, white and opaque for the passes that follow.
        const std::vector<const HudPrim*> after = Drawn("draw_set_colour", 602, 602);
        ASSERT_EQ(after.size(), 1u);
        EXPECT_EQ(after[0]->halign, 1);
        EXPECT_EQ(after[0]->font, font::font_test_1);
        EXPECT_EQ(after[0]->Rgb(), 16777215u);
        EXPECT_EQ(after[0]->Alpha(), 255u);
    }
}

TEST_F(HudScoreboardTest, ANameListThatNamesNoListCountsAsNoRowsInsteadOfLoopingOnAnUndefinedSize) {
    Var(Controller(), iv::player_name_list) = 99999;
    Board(0, 1);
    EXPECT_FALSE(errors.empty());  // the list built-in reports the missing list
    errors.clear();
    const std::vector<const HudPrim*> box = BoxCopies();
    ASSERT_EQ(box.size(), 4u);
    EXPECT_EQ(box[0]->args[3], kVy + 316);
    EXPECT_TRUE(BandFills().empty());
    EXPECT_EQ(HeaderTexts().size(), 7u);
    ASSERT_EQ(Verdicts().size(), 1u);
    EXPECT_EQ(Verdicts()[0]->args[1], kVy + 284);
}

TEST_F(HudScoreboardTest, AnOpenBoardWithItsVerdictHandsBackEveryValueItMakes) {
    SetSides({{.name = "N"}, {.name = "Ann", .credits = 2.5, .score = 1.5, .ping = 48.5}});
    Var(Controller(), iv::tab_bar_real) = 0;
    Var(Controller(), iv::my_state) = 2;
    DrawHud(0);
    const ScriptRecordCounts before = ScriptValue_LiveRecords();
    DrawHud(0);
    const ScriptRecordCounts after = ScriptValue_LiveRecords();
    EXPECT_EQ(after.strings, before.strings);
    EXPECT_EQ(after.arrays, before.arrays);
    EXPECT_FALSE(Verdicts().empty());
}

}  // namespace
}  // namespace match_test
