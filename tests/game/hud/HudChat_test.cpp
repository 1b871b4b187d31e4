// The chat at the foot of the HUD: the message strip's easing and band, the typed text, cursor and
// prompt, the chat log's bands and labels, and that every view's call draws them at view 0's place.
#include <cmath>
#include <string>
#include <vector>

#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_ErrorReport.h"
#include "Files/Code/Code_Trace.h"
#include "game/hud/HudFixture.h"

using namespace wq;

namespace match_test {
namespace {

constexpr const char* kEvent = "wql_Object_ingame_sys_Draw_0";
constexpr double kVx = 4000, kVy = 2000;
constexpr uint32_t kWhiteRgb = 16777215u, kDarkGrey = 4210752u;

class HudChatTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        ctrl = Controller();
        PlaceViewZero(kVx, kVy);
        Strip(0, 0);
    }
    void TearDown() override {
        EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
        HudTest::TearDown();
    }

    // The strip's height and target.
    void Strip(double real, double target) {
        Var(ctrl, iv::message_real) = real;
        Var(ctrl, iv::message_target) = target;
    }
    void Input(double on, const char* typed, double phase) {
        Var(ctrl, iv::message_on) = on;
        Slot(ctrl, bv::keyboard_string) = typed;
        Var(ctrl, iv::append_message) = phase;
    }
    void AddLine(const Value& side, const Value& text) {
        Call(fn::ds_list_add, {Var(ctrl, iv::chat_player), side});
        Call(fn::ds_list_add, {Var(ctrl, iv::chat_string), text});
    }
    double Height() const { return Real(ctrl, iv::message_real); }

    // The event's line of a record (the caller's when a script drew it).
    static int32_t EventLine(const HudPrim& p) {
        if (p.top.name == kEvent) return p.top.line;
        if (p.next.name == kEvent) return p.next.line;
        return -1;
    }
    // The records of one name drawn by the event's lines first..last.
    std::vector<const HudPrim*> Drawn(const std::string& name, int32_t first, int32_t last) const {
        std::vector<const HudPrim*> out;
        for (const HudPrim* p : Named(name))
            if (EventLine(*p) >= first && EventLine(*p) <= last) out.push_back(p);
        return out;
    }
    // The texts drawn at alpha 1 (the glow's own text, not its halo) by lines first..last.
    std::vector<const HudPrim*> Texts(int32_t first, int32_t last) const {
        std::vector<const HudPrim*> out;
        for (const HudPrim* p : Drawn("draw_text_ext", first, last))
            if (p->Alpha() == 255u) out.push_back(p);
        return out;
    }

    CInstance* ctrl = nullptr;
};

TEST_F(HudChatTest, TheStripEasesOneTenthOfTheGapAndSnapsWithinOne) {
    // Opening from rest: a tenth of the gap per call, the target exactly on the 34th.
    Strip(0, 32);
    std::vector<double> heights;
    for (int call = 1; call <= 34; ++call) {
        DrawHud(1);
        heights.push_back(Height());
    }
    EXPECT_DOUBLE_EQ(heights[0], 3.2);
    EXPECT_DOUBLE_EQ(heights[1], 6.08);
    EXPECT_DOUBLE_EQ(heights[2], 8.672);
    EXPECT_NEAR(heights[32], 31.011, 0.001);
    EXPECT_EQ(heights[33], 32.0);

    const struct {
        double real, target, after;
    } steps[] = {
        {31.5, 32, 32},     // within one: the target
        {30.9, 32, 31.01},  // a tenth of 1.1
        {0.5, 0, 0},        // shutting, within one
        {31, 32, 32},       // exactly one away snaps
        {30.5, 32, 30.65},  // one and a half away moves 0.15
        {20, 20, 20},       // settled
        {28.8, 0, 25.92},   // a target changed midway: toward the new one
    };
    for (const auto& c : steps) {
        SCOPED_TRACE(c.real);
        Strip(c.real, c.target);
        DrawHud(0);
        EXPECT_NEAR(Height(), c.after, 1e-12);
    }
}

TEST_F(HudChatTest, AFrameOfThreeViewsEasesTheStripThreeTimes) {
    Strip(0, 32);
    for (int32_t view : {0, 1, 2})
        DrawHud(view);
    EXPECT_NEAR(Height(), 8.672, 1e-12);
}

std::string g_report;

TEST_F(HudChatTest, TheEasingScriptRunsOverTheEventsLine1103) {
    // A text as the target fails inside the script; the report names its frame and the event's line.
    Var(ctrl, iv::message_target) = "open";
    const ErrorHandlers kept = Error_GetHandlers();
    g_report.clear();
    Error_SetHandlers({[](const char* text, bool abort) {
                           if (g_report.empty())
                               g_report = Error_BuildReport(text, abort, Error_CurrentPlace());
                       },
                       [](int) {}, nullptr});
    DrawHud(1);
    Error_SetHandlers(kept);
    EXPECT_NE(g_report.find(
                  "wql_Script_scr_inc (line 2)\ncalled from - wql_Object_ingame_sys_Draw_0 (line 1103)\n"),
              std::string::npos)
        << g_report;
}

TEST_F(HudChatTest, TheStripIsABlackBandAtViewZerosFootInEveryView) {
    Watch({"draw_set_halign"});
    Strip(20, 20);
    AddLine(1, "hi");
    Input(1, "abc", 1);
    for (int32_t view : {0, 1}) {
        SCOPED_TRACE(view);
        prims.clear();
        DrawHud(view);
        const std::vector<const HudPrim*> bands = Drawn("draw_rectangle", 1111, 1111);
        ASSERT_EQ(bands.size(), 1u);
        EXPECT_EQ(bands[0]->args, (std::vector<double>{kVx, kVy + 1080, kVx + 1920, kVy + 1060, 0}));
        EXPECT_EQ(bands[0]->Rgb(), 0u);
        EXPECT_EQ(bands[0]->Alpha(), 204u);  // 0.8
        // Left alignment for the chat's texts, centre again once the event ends.
        EXPECT_EQ(bands[0]->halign, 0);
        for (const HudPrim* t : Drawn("draw_text_ext", 1117, 1158))
            EXPECT_EQ(t->halign, 0) << t->text;
        ASSERT_FALSE(Drawn("draw_set_halign", 1168, 1168).empty());
    }
}

TEST_F(HudChatTest, TheInputLineShowsTheTypedTextWithItsCursorOrThePrompt) {
    Strip(32, 32);
    struct Shown {
        std::string text;
        double x;
        uint32_t rgb;
    };
    const std::string prompt = "Type a message...";
    const struct {
        double on;
        const char* typed;
        double phase;
        std::vector<Shown> shown;
    } cases[] = {
        {1, "hello", 1, {{"hello|", kVx + 8, kWhiteRgb}}},
        {1, "hello", 0, {{"hello", kVx + 8, kWhiteRgb}}},
        {1, "hello", 0.5, {}},  // neither phase: neither text nor cursor
        {1, "", 1, {{"|", kVx + 8, kWhiteRgb}, {prompt, kVx + 16, kDarkGrey}}},
        {1, "", 0, {{"", kVx + 8, kWhiteRgb}, {prompt, kVx + 16, kDarkGrey}}},  // the empty text is drawn
        {0, "hello", 1, {}},
        {0, "", 1, {}},
        {0.5, "", 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " on " + std::to_string(c.on) + " phase " +
                     std::to_string(c.phase));
        Input(c.on, c.typed, c.phase);
        prims.clear();
        DrawHud(0);
        const std::vector<const HudPrim*> texts = Texts(1117, 1130);
        ASSERT_EQ(texts.size(), c.shown.size());
        for (size_t k = 0; k < texts.size(); ++k) {
            EXPECT_EQ(texts[k]->text, c.shown[k].text);
            ASSERT_EQ(texts[k]->args.size(), 5u);
            EXPECT_EQ(texts[k]->args[0], c.shown[k].x);
            EXPECT_EQ(texts[k]->args[1], kVy + 1064);
            EXPECT_EQ(texts[k]->args[3], 16);
            EXPECT_EQ(texts[k]->args[4], 1672);
            EXPECT_EQ(texts[k]->Rgb(), c.shown[k].rgb);
        }
        // Each text has its halo in its own colour: four faint copies.
        const std::vector<const HudPrim*> all = Drawn("draw_text_ext", 1117, 1130);
        EXPECT_EQ(all.size(), 5 * c.shown.size());
        for (const HudPrim* p : all)
            if (p->Alpha() != 255u) {
                EXPECT_EQ(p->Alpha(), 51u);
            }
    }

    // The first character typed takes the prompt's place in the same frame; the texts follow the
    // strip while it eases.
    Input(1, "", 1);
    Strip(3.2, 32);
    prims.clear();
    DrawHud(0);
    ASSERT_EQ(Texts(1117, 1130).size(), 2u);
    EXPECT_EQ(Texts(1117, 1130)[1]->args[1], kVy + 1080 - 6.08 + 16);
    Slot(ctrl, bv::keyboard_string) = "g";
    prims.clear();
    DrawHud(0);
    const std::vector<const HudPrim*> texts = Texts(1117, 1130);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->text, "g|");
    EXPECT_EQ(texts[0]->args[1], kVy + 1080 - (6.08 + (32 - 6.08) / 10) + 16);
}

TEST_F(HudChatTest, TheLogStacksOneBandPerLineOnTheStripOldestLowest) {
    const struct {
        double height;
        int lines;
    } cases[] = {{0, 1}, {32, 1}, {32, 5}, {32, 7}, {12.5, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.height) + " x" + std::to_string(c.lines));
        Call(fn::ds_list_clear, {Var(ctrl, iv::chat_player)});
        Call(fn::ds_list_clear, {Var(ctrl, iv::chat_string)});
        for (int k = 0; k < c.lines; ++k)
            AddLine(1, ("line " + std::to_string(k)).c_str());
        Strip(c.height, c.height);
        prims.clear();
        DrawHud(0);
        const double top = kVy + 1080 - c.height;
        const std::vector<const HudPrim*> bands = Drawn("draw_rectangle", 1139, 1139);
        const std::vector<const HudPrim*> texts = Texts(1158, 1158);
        ASSERT_EQ(bands.size(), static_cast<size_t>(c.lines));
        ASSERT_EQ(texts.size(), static_cast<size_t>(c.lines));
        for (int k = 0; k < c.lines; ++k) {
            EXPECT_EQ(bands[k]->args,
                      (std::vector<double>{kVx, top - 32 * k, kVx + 1920, top - 32 * k - 32, 0}));
            EXPECT_EQ(bands[k]->Rgb(), 0u);
            EXPECT_EQ(bands[k]->Alpha(), 191u);  // 0.75
            EXPECT_EQ(texts[k]->text, "Player 1: line " + std::to_string(k));
            ASSERT_EQ(texts[k]->args.size(), 5u);
            EXPECT_EQ(texts[k]->args[0], kVx + 8);
            EXPECT_EQ(texts[k]->args[1], top - 16 - 32 * k);
            EXPECT_EQ(texts[k]->args[3], 16);
            EXPECT_EQ(texts[k]->args[4], 1672);
            EXPECT_EQ(texts[k]->Rgb(), kWhiteRgb);
        }
        // The halo is black at 0.2.
        for (const HudPrim* p : Drawn("draw_text_ext", 1158, 1158))
            if (p->Alpha() != 255u) {
                EXPECT_EQ(p->colour, 51u << 24) << p->text;
            }
    }
    // Five lines on the open strip fill VY + 888 to VY + 1048.
    Call(fn::ds_list_clear, {Var(ctrl, iv::chat_player)});
    Call(fn::ds_list_clear, {Var(ctrl, iv::chat_string)});
    for (int k = 0; k < 5; ++k)
        AddLine(2, "x");
    Strip(32, 32);
    prims.clear();
    DrawHud(0);
    const std::vector<const HudPrim*> bands = Drawn("draw_rectangle", 1139, 1139);
    ASSERT_EQ(bands.size(), 5u);
    EXPECT_EQ(bands.front()->args[1], kVy + 1048);
    EXPECT_EQ(bands.back()->args[3], kVy + 888);
}

TEST_F(HudChatTest, EachLineIsLabelledByItsTruncatedSideOrKeepsTheLabelBefore) {
    const std::string longText(3000, 'W');
    const struct {
        const char* what;
        std::vector<double> sides;
        std::vector<std::string> texts;
        std::vector<std::string> shown;
    } cases[] = {
        {"the table",
         {0, 1, 8, 3, 2.7},
         {"a", "b", "c", "d", "e"},
         {"Neutral: a", "Player 1: b", "Player 8: c", "Player 3: d", "Player 2: e"}},
        {"unknown after a known side",
         {3, 9, -1},
         {"x", "y", "z"},
         {"Player 3: x", "Player 3: y", "Player 3: z"}},
        {"unknown first", {9, -1, 4}, {"x", "y", "z"}, {": x", ": y", "Player 4: z"}},
        {"empty text", {2}, {""}, {"Player 2: "}},
        {"any content", {5, 6}, {longText, "#%s\n\"|"}, {"Player 5: " + longText, "Player 6: #%s\n\"|"}},
        {"a side far out of range", {1e30, NAN, 8.9}, {"p", "q", "r"}, {": p", ": q", "Player 8: r"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Call(fn::ds_list_clear, {Var(ctrl, iv::chat_player)});
        Call(fn::ds_list_clear, {Var(ctrl, iv::chat_string)});
        for (size_t k = 0; k < c.sides.size(); ++k)
            AddLine(c.sides[k], c.texts[k].c_str());
        prims.clear();
        DrawHud(0);
        const std::vector<const HudPrim*> texts = Texts(1158, 1158);
        ASSERT_EQ(texts.size(), c.shown.size());
        for (size_t k = 0; k < texts.size(); ++k) {
            EXPECT_EQ(texts[k]->text, c.shown[k]) << k;
            EXPECT_EQ(texts[k]->Rgb(), kWhiteRgb);
        }
    }
    // The label starts empty again in every call.
    Call(fn::ds_list_clear, {Var(ctrl, iv::chat_player)});
    Call(fn::ds_list_clear, {Var(ctrl, iv::chat_string)});
    AddLine(3, "first");
    prims.clear();
    DrawHud(0);
    Call(fn::ds_list_replace, {Var(ctrl, iv::chat_player), 0, 9});
    prims.clear();
    DrawHud(0);
    ASSERT_EQ(Texts(1158, 1158).size(), 1u);
    EXPECT_EQ(Texts(1158, 1158)[0]->text, ": first");

    // A sender without its text (the writers keep the lists together) reads the undefined value.
    Call(fn::ds_list_add, {Var(ctrl, iv::chat_player), 7});
    prims.clear();
    DrawHud(0);
    ASSERT_EQ(Texts(1158, 1158).size(), 2u);
    EXPECT_EQ(Texts(1158, 1158)[1]->text, "Player 7: undefined");
}

TEST_F(HudChatTest, TheStripShutWithNoLinesLeavesTheBandFlatAndTheEdgeOnViewZerosFoot) {
    Watch({"draw_set_halign"});
    Input(0, "typed while shut", 1);
    for (int32_t view : {0, 1}) {
        SCOPED_TRACE(view);
        prims.clear();
        DrawHud(view);
        const std::vector<const HudPrim*> strip = Drawn("draw_rectangle", 1111, 1111);
        ASSERT_EQ(strip.size(), 1u);
        EXPECT_EQ(strip[0]->args, (std::vector<double>{kVx, kVy + 1080, kVx + 1920, kVy + 1080, 0}));
        EXPECT_TRUE(Drawn("draw_rectangle", 1139, 1139).empty());
        EXPECT_TRUE(Drawn("draw_text_ext", 1117, 1158).empty());
        const std::vector<const HudPrim*> edge = Drawn("draw_line", 1166, 1166);
        ASSERT_EQ(edge.size(), 1u);
        EXPECT_EQ(edge[0]->args, (std::vector<double>{kVx, kVy + 1080, kVx + 1920, kVy + 1080}));
        EXPECT_EQ(edge[0]->colour, 0xFFFFFFFFu);
    }
}

TEST_F(HudChatTest, ASideViewsCallDrawsTheChatWhereViewZerosCallDoes) {
    Strip(32, 32);
    Input(1, "typed", 1);
    AddLine(0, "one");
    AddLine(3, "two");
    auto chat = [&] {
        std::vector<std::string> out;
        for (const HudPrim& p : prims) {
            const int32_t line = EventLine(p);
            if (line < 1100) continue;
            std::string row = p.name + " " + p.text + " " + std::to_string(line);
            for (double a : p.args)
                row += " " + (std::isnan(a) ? std::string("text") : std::to_string(a));
            out.push_back(row + " " + std::to_string(p.colour));
        }
        return out;
    };
    prims.clear();
    DrawHud(0);
    const std::vector<std::string> inViewZero = chat();
    // Strip, cursor text with its halo, two bands with texts and halos, the edge line.
    EXPECT_EQ(inViewZero.size(), 1u + 5 + 2 * 6 + 1);
    for (int32_t view : {1, 2}) {
        prims.clear();
        DrawHud(view);
        EXPECT_EQ(chat(), inViewZero) << view;
    }
}

}  // namespace
}  // namespace match_test
