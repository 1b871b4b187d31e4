// The options a networked test match is driven with: their parsing, the input script and how it is
// fed by step, tick and the loading screen's wait, and the digest line of a barrier. The welcome's
// side reaches iam before the match room exists (the moment a test's hand-over, and the lobby's,
// receive it).
#include <gtest/gtest.h>

#include "Files/Function/Function_Instance.h"
#include "Files/Object/Object_Instance.h"
#include "game/net/NetFixture.h"
#include "net/Net_InputScript.h"
#include "net/Net_TestOptions.h"

using namespace wq;

namespace net_test {
namespace {

using net::test::InputFeed;
using net::test::Moment;
using net::test::Options;
using net::test::Role;
using net::test::ScriptLine;

Options Parsed(std::vector<std::string> words, std::string* error) {
    words.insert(words.begin(), "isofront");
    return net::test::Parse(words, error);
}

TEST(TestOptions, WellFormedValuesAreTaken) {
    std::string error;
    const Options o = Parsed(
        {"-headless", "-seed", "-42", "-digest", "-netrole", "join", "-netport", "18500", "-netside", "2",
         "-netplayers", "3", "-nethost", "127.0.0.1", "-inputscript", "in.txt", "-maxsteps", "10"},
        &error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(o.seed, -42);
    EXPECT_TRUE(o.digest);
    EXPECT_EQ(o.role, Role::Join);
    EXPECT_EQ(o.port, 18500);
    EXPECT_EQ(o.side, 2);
    EXPECT_EQ(o.players, 3);
    EXPECT_EQ(o.host, "127.0.0.1");
    EXPECT_EQ(o.inputScript, "in.txt");
    // Without any of them: nothing is set.
    const Options none = Parsed({"-headless"}, &error);
    EXPECT_FALSE(none.seed || none.digest || none.port || none.side || none.players);
    EXPECT_EQ(none.role, Role::None);
}

TEST(TestOptions, ABadValueIsReportedAndLeavesTheOptionUnset) {
    const struct {
        std::vector<std::string> words;
        const char* error;
    } cases[] = {
        {{"-seed", "12x"}, "-seed takes a whole number, not \"12x\""},
        {{"-seed", "4294967296"}, "-seed takes a whole number, not \"4294967296\""},
        {{"-netrole", "server"}, "-netrole is host or join, not \"server\""},
        {{"-netport", "0"}, "-netport takes a port from 1 to 65535, not \"0\""},
        {{"-netport", "65536"}, "-netport takes a port from 1 to 65535, not \"65536\""},
        {{"-netside", "9"}, "-netside takes a side from 1 to 8, not \"9\""},
        {{"-netplayers", ""}, "-netplayers takes a count from 1 to 8, not \"\""},
        {{"-nethost"}, "-nethost needs a value"},
    };
    for (const auto& c : cases) {
        std::string error;
        const Options o = Parsed(c.words, &error);
        EXPECT_EQ(error, c.error);
        EXPECT_FALSE(o.seed);
        EXPECT_EQ(o.role, Role::None);
        EXPECT_EQ(o.port, 0);
        EXPECT_EQ(o.side, 0);
        EXPECT_EQ(o.host, "");
    }
}

TEST(InputScript, LinesAreReadByStepTickAndTheLoadingScreen) {
    std::vector<ScriptLine> lines;
    std::string error;
    ASSERT_TRUE(
        net::test::ParseInputScript("# a comment\n"
                                    "step 121: left press at (960, 540)\n"
                                    "\r\n"
                                    "loaded: left press at (960,540)   # trailing comment\n"
                                    "tick 400: right press at (10, 20)\n"
                                    "tick 401: left hold at (1, 2)\n"
                                    "tick 402: left release at (3, 4)\n"
                                    "tick 500: key 13\n"
                                    "tick 501: text gg\n"
                                    "tick 502: left press at unit of side 2\n"
                                    "tick 1220: close\n",
                                    &lines, &error))
        << error;
    ASSERT_EQ(lines.size(), 9u);
    using When = ScriptLine::When;
    using Act = ScriptLine::Act;
    EXPECT_EQ(lines[0].when, When::Step);
    EXPECT_EQ(lines[0].at, 121);
    EXPECT_EQ(lines[0].x, 960);
    EXPECT_EQ(lines[0].y, 540);
    EXPECT_EQ(lines[0].line, 2);
    EXPECT_EQ(lines[1].when, When::Loaded);
    EXPECT_EQ(lines[2].when, When::Tick);
    EXPECT_TRUE(lines[2].right);
    EXPECT_EQ(lines[3].act, Act::Hold);
    EXPECT_EQ(lines[4].act, Act::Release);
    EXPECT_EQ(lines[5].act, Act::Key);
    EXPECT_EQ(lines[5].key, 13);
    EXPECT_EQ(lines[6].act, Act::Text);
    EXPECT_EQ(lines[6].text, "gg");
    EXPECT_EQ(lines[7].unitSide, 2);
    EXPECT_EQ(lines[8].act, Act::Close);

    const struct {
        const char* text;
        const char* error;
    } bad[] = {
        {"step 0: key 13", "line 1: cannot read \"step 0: key 13\""},
        {"\nstep 5 key 13", "line 2: cannot read \"step 5 key 13\""},
        {"tick 5: middle press at (1, 2)", "line 1: cannot read \"tick 5: middle press at (1, 2)\""},
        {"tick 5: left press at (1, 2", "line 1: cannot read \"tick 5: left press at (1, 2\""},
        {"tick 5: left press at (-1, 2)", "line 1: cannot read \"tick 5: left press at (-1, 2)\""},
        {"tick 5: key 300", "line 1: cannot read \"tick 5: key 300\""},
        {"tick 5: text", "line 1: cannot read \"tick 5: text\""},
        {"tick x: close", "line 1: cannot read \"tick x: close\""},
        {"tick 5: left press at unit of side 9",
         "line 1: cannot read \"tick 5: left press at unit of side 9\""},
    };
    for (const auto& c : bad) {
        std::vector<ScriptLine> none;
        std::string why;
        EXPECT_FALSE(net::test::ParseInputScript(c.text, &none, &why)) << c.text;
        EXPECT_EQ(why, c.error);
    }
}

// What a feed posts at each moment, as text.
std::vector<std::string> Fed(InputFeed& feed, Moment now) {
    std::vector<std::string> out;
    feed.Poll(now, [&](const WindowMessage& m) {
        out.push_back(std::to_string(m.message) + " " + std::to_string(m.wParam) + " " +
                      std::to_string(m.lParam));
    });
    return out;
}

TEST(InputScript, EachLineFiresOnceAndClicksAndKeysAreLetGoAtTheNextStep) {
    std::vector<ScriptLine> lines;
    std::string error;
    ASSERT_TRUE(
        net::test::ParseInputScript("step 3: left press at (2, 1)\n"
                                    "loaded: right press at (4, 3)\n"
                                    "tick 10: key 13\n"
                                    "tick 10: text ab\n"
                                    "tick 12: close\n",
                                    &lines, &error));
    InputFeed feed(std::move(lines));
    const std::string move = std::to_string(WM_MOUSEMOVE) + " 0 ";
    const int64_t at21 = 2 | (1 << 16), at43 = 4 | (3 << 16);

    EXPECT_TRUE(Fed(feed, {2, -1, false}).empty());
    EXPECT_EQ(Fed(feed, {3, -1, false}),
              (std::vector<std::string>{move + std::to_string(at21),
                                        std::to_string(WM_LBUTTONDOWN) + " 0 " + std::to_string(at21)}));
    // Polled again within the same step: the button stays down.
    EXPECT_TRUE(Fed(feed, {3, -1, false}).empty());
    // Let go at its own point, whatever moved the pointer meanwhile.
    EXPECT_EQ(Fed(feed, {4, -1, false}),
              (std::vector<std::string>{move + std::to_string(at21),
                                        std::to_string(WM_LBUTTONUP) + " 0 " + std::to_string(at21)}));
    // A step line that was passed over still fires once; the loading screen's wait fires its line.
    EXPECT_EQ(Fed(feed, {9, -1, true}).size(), 2u);
    EXPECT_EQ(Fed(feed, {10, -1, true}),
              (std::vector<std::string>{move + std::to_string(at43),
                                        std::to_string(WM_RBUTTONUP) + " 0 " + std::to_string(at43)}));
    // Tick lines wait for the match's tick.
    EXPECT_TRUE(Fed(feed, {11, 9, false}).empty());
    // Of two lines due together, one a step: the key now, the text after its up.
    EXPECT_EQ(Fed(feed, {12, 11, false}), std::vector<std::string>{std::to_string(WM_KEYDOWN) + " 13 1"});
    // The step that lets go takes no new line.
    const std::vector<std::string> next = Fed(feed, {13, 12, false});
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0].rfind(std::to_string(WM_KEYUP) + " 13 ", 0), 0u);
    EXPECT_EQ(Fed(feed, {14, 12, false}), (std::vector<std::string>{std::to_string(WM_CHAR) + " 97 1",
                                                                    std::to_string(WM_CHAR) + " 98 1"}));
    EXPECT_EQ(Fed(feed, {15, 12, false}), std::vector<std::string>{std::to_string(WM_CLOSE) + " 0 0"});
    EXPECT_TRUE(Fed(feed, {16, 13, true}).empty());
}

// The main menu's lobby: lines wait for the browser's rows or the roster's players, and a double
// click is two presses a step apart after the pointer has come to rest there.
TEST(InputScript, LobbyLinesWaitForTheMenusLists) {
    std::vector<ScriptLine> lines;
    std::string error;
    ASSERT_TRUE(
        net::test::ParseInputScript("menu 2: pointer at (1500, 88)\n"
                                    "lobbies 1: left press at (1500, 88)\n"
                                    "lobbies 1: left press at (1500, 88)\n"
                                    "roster 2: key 79\n",
                                    &lines, &error))
        << error;
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].when, ScriptLine::When::Menu);
    EXPECT_EQ(lines[0].act, ScriptLine::Act::Pointer);
    EXPECT_EQ(lines[1].when, ScriptLine::When::Lobbies);
    EXPECT_EQ(lines[3].when, ScriptLine::When::Roster);
    EXPECT_EQ(lines[3].at, 2);
    for (const char* bad : {"lobbies 0: key 79", "roster 9: key 79", "roster: key 79",
                            "lobbies 1: pointer at 1, 2", "menu -1: key 79"}) {
        std::vector<ScriptLine> none;
        EXPECT_FALSE(net::test::ParseInputScript(bad, &none, &error)) << bad;
    }

    InputFeed feed(std::move(lines));
    const int64_t at = 1500 | (88 << 16);
    const std::string move = std::to_string(WM_MOUSEMOVE) + " 0 " + std::to_string(at);
    const std::string down = std::to_string(WM_LBUTTONDOWN) + " 0 " + std::to_string(at);
    Moment m{1, -1, false, false, 0, 1};
    EXPECT_TRUE(Fed(feed, m).empty()) << "no main menu yet";
    m = {2, -1, false, true, 0, 1};
    EXPECT_TRUE(Fed(feed, m).empty()) << "the menu's first step: the pointer line waits two steps";
    m.nextStep = 3;
    EXPECT_TRUE(Fed(feed, m).empty()) << "no lobby listed yet; one player in the roster";
    m = {4, -1, false, true, 1, 1};
    EXPECT_EQ(Fed(feed, m), std::vector<std::string>{move});
    m.nextStep = 5;
    EXPECT_EQ(Fed(feed, m), (std::vector<std::string>{move, down}));
    m.nextStep = 6;
    EXPECT_EQ(Fed(feed, m).size(), 2u);  // the up
    m.nextStep = 7;
    EXPECT_EQ(Fed(feed, m), (std::vector<std::string>{move, down}));
    m.nextStep = 8;
    Fed(feed, m);
    m = {9, -1, false, true, 1, 2};
    EXPECT_EQ(Fed(feed, m), std::vector<std::string>{std::to_string(WM_KEYDOWN) + " 79 1"});
}

// Lines counted from the loading screen's wait or from entering a room, and captures, which post
// nothing and hand their name over.
TEST(InputScript, LinesAfterTheLoadingScreenOrARoomAndCaptures) {
    std::vector<ScriptLine> lines;
    std::string error;
    ASSERT_TRUE(
        net::test::ParseInputScript("room main+1: capture menu\n"
                                    "loaded+2: key 27\n"
                                    "room offline+2: capture match-1.a\n"
                                    "tick 300: left press at unit of side 1 kind 7\n",
                                    &lines, &error))
        << error;
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[3].unitSide, 1);
    EXPECT_EQ(lines[3].unitKind, 7);
    lines.pop_back();
    EXPECT_EQ(lines[0].when, ScriptLine::When::Room);
    EXPECT_EQ(lines[0].room, "main");
    EXPECT_EQ(lines[0].at, 1);
    EXPECT_EQ(lines[0].act, ScriptLine::Act::Capture);
    EXPECT_EQ(lines[1].when, ScriptLine::When::Loaded);
    EXPECT_EQ(lines[1].at, 2);
    for (const char* bad :
         {"loaded+0: key 27", "room +1: key 27", "room main: key 27", "step 1: capture",
          "tick 1: left press at unit of side 1 kind 0", "tick 1: left press at unit of side 1 kind",
          "step 1: capture ../x", "step 1: capture a/b", "step 1: capture .hidden"}) {
        std::vector<ScriptLine> none;
        EXPECT_FALSE(net::test::ParseInputScript(bad, &none, &error)) << bad;
    }

    InputFeed feed(std::move(lines));
    EXPECT_TRUE(feed.Captures());
    std::vector<std::string> captured;
    feed.OnCapture([&](const std::string& name) { captured.push_back(name); });
    Moment m{1, -1, false, false, 0, 0, "intro"};
    EXPECT_TRUE(Fed(feed, m).empty());
    m = {2, -1, false, false, 0, 0, "main"};
    EXPECT_TRUE(Fed(feed, m).empty()) << "the room's first step";
    m.nextStep = 3;
    EXPECT_TRUE(Fed(feed, m).empty()) << "a capture posts no input";
    EXPECT_EQ(captured, std::vector<std::string>{"menu"});
    m = {4, -1, true, false, 0, 0, "offline"};
    EXPECT_TRUE(Fed(feed, m).empty()) << "the wait began at step 4";
    m = {5, -1, false, false, 0, 0, "offline"};
    EXPECT_TRUE(Fed(feed, m).empty());
    m.nextStep = 6;
    EXPECT_EQ(Fed(feed, m), std::vector<std::string>{std::to_string(WM_KEYDOWN) + " 27 1"})
        << "two steps after the wait began, though it is over";
    // Due in the same step as the key, the capture (offline entered at step 4) takes no step.
    EXPECT_EQ(captured, (std::vector<std::string>{"menu", "match-1.a"}));
}

TEST(Digest, TheLineCountsPerSideAndHashesTheUnitsInIdOrder) {
    using net::test::UnitRecord;
    const double funds[9] = {0, 0, 0, 7500, 0, 0, 0, 0, 0};
    std::vector<UnitRecord> units = {
        {5, 1, 100.5, 200, 300, true},
        {2, 3, 10, 20, 30, false},
        {9, 3, 1, 2, 3, false},
    };
    const std::string line = net::test::DigestLine(60, 215, units, funds);
    EXPECT_EQ(line.rfind("tick 60 draws 215 units 0,0,2,0,0,0,0,0 structures 1,0,0,0,0,0,0,0 "
                         "funds 0,0,7500,0,0,0,0,0 hash ",
                         0),
              0u)
        << line;
    EXPECT_EQ(line.size() - line.rfind(' ') - 1, 16u) << "the hash in 16 hex digits";
    // Order-independent (sorted by u_id), and each field counts.
    std::vector<UnitRecord> shuffled = {units[2], units[0], units[1]};
    EXPECT_EQ(net::test::DigestLine(60, 215, shuffled, funds), line);
    const auto hash = [&](std::vector<UnitRecord> u) {
        const std::string l = net::test::DigestLine(60, 215, u, funds);
        return l.substr(l.rfind(' ') + 1);
    };
    const std::string base = hash(units);
    for (int field = 0; field < 5; ++field) {
        std::vector<UnitRecord> changed = units;
        double* v[] = {&changed[1].uId, &changed[1].side, &changed[1].x, &changed[1].y, &changed[1].hp};
        *v[field] += 0.25;
        EXPECT_NE(hash(changed), base) << "field " << field;
    }
    EXPECT_EQ(hash({}), "cbf29ce484222325") << "FNV-1a's offset basis for no units";
}

class Welcome : public NetTest {};

TEST_F(Welcome, TheSideIsTakenBeforeTheMatchRoomHasItsTick) {
    StartNet();
    for (int32_t id : IdsOf(obj::tick))
        Instance_Destroy(Instance_FindById(id));
    ASSERT_TRUE(IdsOf(obj::tick).empty());
    Receive(net::PacketWriter(2, 11).u32(2));
    EXPECT_EQ(Global(gv::iam).Real(), 2);
}

}  // namespace
}  // namespace net_test
