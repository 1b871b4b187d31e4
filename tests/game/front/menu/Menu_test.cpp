// The main menu: the quick start, online set-up, its lists and pages, the address lookup, pointer
// input and drawing.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_Instance.h"
#include "front/menu/Menu.h"
#include "game/front/menu/MenuFixture.h"
#include "support/LoopbackHttpServer.h"

namespace {

using namespace wq;
using menu_test::MenuTest;

class Menu : public MenuTest {};

TEST_F(Menu, QuickStartHostsAOnePlayerMatchAndLeavesInTheFifthStep) {
    CInstance* menu = EnterMain(1);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(CountOf(obj::temps), 0u);
    Step();
    EXPECT_EQ(CountOf(obj::temps), 1u);
    EXPECT_EQ(CountOf(obj::client_main), 1u);
    EXPECT_EQ(Real(Console(), iv::hosting_server), 1);
    EXPECT_EQ(Real(Console(), iv::exp_players), 1);
    Step(3);
    EXPECT_EQ(RoomIndex(), room::main);
    EXPECT_EQ(CountOf(obj::obj_menu), 1u);
    Step();
    EXPECT_EQ(RoomIndex(), room::offline);
    EXPECT_EQ(CountOf(obj::obj_menu), 0u);
    EXPECT_EQ(CountOf(obj::temps), 1u) << "the match objects move along";
    EXPECT_EQ(CountOf(obj::client_main), 1u);
}

TEST_F(Menu, OnlineModeStartsNothingByItself) {
    CInstance* menu = OnlineMenu();
    ASSERT_NE(menu, nullptr);
    Step(10);
    EXPECT_EQ(RoomIndex(), room::main);
    EXPECT_EQ(CountOf(obj::temps), 0u);
    EXPECT_EQ(CountOf(obj::client_main), 0u);
    EXPECT_GE(Real(menu, iv::my_port), 8000);
    EXPECT_LE(Real(menu, iv::my_port), 8998);
    for (InstanceVar v : {iv::ran_1, iv::ran_2, iv::ran_3}) {
        EXPECT_GE(Real(menu, v), 0);
        EXPECT_LE(Real(menu, v), 255);
    }
    EXPECT_GE(Real(menu, iv::server_id), 0);
}

TEST(MenuOptions, TheMasterAddressMayNameItsPort) {
    const struct {
        const char* word;
        const char* host;
        int32_t port;
    } cases[] = {
        {"master.example", "master.example", 9000},
        {"127.0.0.1:9100", "127.0.0.1", 9100},
        {"127.0.0.1:65535", "127.0.0.1", 65535},
        {"127.0.0.1:0", "127.0.0.1:0", 9000},
        {"127.0.0.1:65536", "127.0.0.1:65536", 9000},
        {"host:12x", "host:12x", 9000},
        {":9100", ":9100", 9000},
        {"host:", "host:", 9000},
        {"host:0009100", "host:0009100", 9000},
        {"", "", 9000},
    };
    for (const auto& c : cases) {
        const auto [host, port] = menu::SplitMasterAddress(c.word);
        EXPECT_EQ(host, c.host) << c.word;
        EXPECT_EQ(port, c.port) << c.word;
    }
}

// A master server that takes the connection but never greets: the connect stays pending, and the
// menu's steps do not wait for it.
TEST_F(Menu, AMasterThatNeverAnswersDoesNotHoldTheMenu) {
    menu_test::FakeMaster silent;
    menu::SetMasterForTests("127.0.0.1", silent.port);
    const auto start = std::chrono::steady_clock::now();
    CInstance* menu = OnlineMenu();
    ASSERT_NE(menu, nullptr);
    Step(30);
    const auto spent = std::chrono::steady_clock::now() - start;
    EXPECT_LT(spent, std::chrono::seconds(3)) << "a blocking connect would hold a step for 4 s";
    EXPECT_FALSE(menu::NetOf(menu->id).menuConnected);
    EXPECT_EQ(RoomIndex(), room::main);
}

TEST_F(Menu, TheAdvertGoesToTheMasterByteForByte) {
    menu_test::FakeMaster master;
    menu::SetMasterForTests("127.0.0.1", master.port);
    CInstance* menu = OnlineMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(StepUntil([&] { return master.Serve() && menu::NetOf(menu->id).menuConnected; }));
    Var(Console(), iv::ipv4) = "1.2.3.4";
    Var(menu, iv::ran_1) = 7;
    Var(menu, iv::ran_2) = 8;
    Var(menu, iv::ran_3) = 9;
    Var(menu, iv::my_port) = 8123;
    Perform(menu, EVENT_ALARM, 1);
    std::vector<uint8_t> packet;
    ASSERT_TRUE(StepUntil([&] { return master.Take(&packet); }, 50));
    EXPECT_EQ(packet, (std::vector<uint8_t>{0x03, 0x02, 0x31, 0x2E, 0x32, 0x2E, 0x33, 0x2E, 0x34, 0x00, 0x07,
                                            0x08, 0x09, 0x38, 0x31, 0x32, 0x33, 0x00}));

    // The address list comes back on the same link and fills the ping queue, checked.
    master.SendPacket(menu::LobbyMessage(4, 1)
                          .Byte(4)
                          .Text("10.0.0.1")
                          .Text("8100")
                          .Text("not an address")
                          .Text("8100")
                          .Text("10.0.0.2")
                          .Text("9000")
                          .Text("10.0.0.3")
                          .Text("8998")
                          .Bytes());
    // Queued, in flight or pinged: the two valid entries, and nothing else.
    auto taken = [&] {
        std::vector<std::string> all = TextList(menu, iv::client_to_ping_ip);
        for (const std::string& a : TextList(menu, iv::ping_list))
            all.push_back(a);
        const menu::MenuNet& net = menu::NetOf(menu->id);
        if (net.tempKind == 2) all.push_back(net.tempAddress);
        std::sort(all.begin(), all.end());
        return all;
    };
    EXPECT_TRUE(StepUntil([&] { return taken().size() >= 2; }, 50));
    EXPECT_EQ(taken(), (std::vector<std::string>{"10.0.0.1", "10.0.0.3"}));
}

TEST_F(Menu, TheNewsFileGivesOneEntryPerLine) {
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    };
    for (const Case& c : {Case{"one\ntwo\n", {"one", "two"}}, Case{"one\r\ntwo", {"one", "two"}},
                          Case{"one\n\ntwo\n", {"one", "", "two"}}, Case{"", {""}}}) {
        SCOPED_TRACE(c.text);
        WriteGameFile("news_home.txt", c.text);
        CInstance* menu = Make(obj::obj_menu);
        EXPECT_EQ(TextList(menu, iv::news_list), c.lines);
    }
}

TEST_F(Menu, AMissingNewsOrFactionFileGivesAnEmptyList) {
    Var(Console(), iv::ruleset) = "nosuchrules";
    CInstance* menu = Make(obj::obj_menu);
    EXPECT_TRUE(TextList(menu, iv::news_list).empty());
    EXPECT_TRUE(TextList(menu, iv::faction_list).empty());
}

TEST_F(Menu, TheFactionFileSkipsTwoLinesAndTheRulesetIsOneFolder) {
    WriteGameFile("rules_a/faction_default.txt", "header\nversion\nAlpha\r\nBeta\n");
    WriteGameFile("rules_b/faction_default.txt", "header\nversion\n");
    WriteGameFile("faction_default.txt", "header\nversion\nOutside\n");
    struct Case {
        const char* ruleset;
        std::vector<std::string> factions;
    };
    for (const Case& c : {Case{"rules_a", {"Alpha", "Beta"}}, Case{"rules_b", {""}}, Case{"..", {}},
                          Case{"rules_a/..", {}}}) {
        SCOPED_TRACE(c.ruleset);
        Var(Console(), iv::ruleset) = c.ruleset;
        CInstance* menu = Make(obj::obj_menu);
        EXPECT_EQ(TextList(menu, iv::faction_list), c.factions);
    }
}

TEST_F(Menu, TheColumnSlidesInAndSettlesAtSixtyFivePercent) {
    CInstance* menu = EnterMain(0);
    ASSERT_NE(menu, nullptr);
    std::vector<double> xs{Real(menu, iv::menu_x)};
    for (int i = 0; i < 14; ++i) {
        Step();
        xs.push_back(Real(menu, iv::menu_x));
    }
    EXPECT_EQ(xs, (std::vector<double>{64, 59, 54, 49, 44, 39, 34, 29, 24, 19, 14, 9, 4, 0, 0}));
    EXPECT_NEAR(Real(menu, iv::menu_alpha), 0.65, 1e-9);
    Step(5);
    EXPECT_EQ(Real(menu, iv::menu_x), 0) << "the slide-in has stopped";
    EXPECT_NEAR(Real(menu, iv::menu_alpha), 0.65, 1e-9);
}

TEST_F(Menu, TheLookupTakesOnlyAnAddressWithStatus200) {
    testsupport::LoopbackHttpServer http;
    auto answer = [](int status, std::string body) {
        return [status, body](testsupport::LoopbackHttpServer&, int fd,
                              const testsupport::LoopbackHttpServer::Request&) {
            const std::string reply = "HTTP/1.1 " + std::to_string(status) +
                                      " X\r\nContent-Length: " + std::to_string(body.size()) +
                                      "\r\nConnection: close\r\n\r\n" + body;
            (void)!write(fd, reply.data(), reply.size());
        };
    };
    http.On("/good", answer(200, " 203.0.113.7\n"));
    http.On("/hello", answer(200, "hello"));
    http.On("/missing", answer(404, "198.51.100.1"));
    CInstance* menu = OnlineMenu();
    ASSERT_NE(menu, nullptr);
    struct Case {
        const char* path;
        const char* stored;
    };
    for (const Case& c : {Case{"/hello", ""}, Case{"/missing", ""}, Case{"/good", "203.0.113.7"}}) {
        SCOPED_TRACE(c.path);
        const std::string url = "http://127.0.0.1:" + std::to_string(http.port) + c.path;
        // Until the menu's HTTP event has read the answer's status: a transfer that failed on a
        // busy machine (status -1) is asked again.
        bool read = false;
        for (int attempt = 0; attempt < 3 && !read; ++attempt) {
            calls.clear();
            RecordCalls({"ds_map_find_value"});
            Var(menu, iv::async_event) = Call(fn::http_get, {Value(url.c_str())});
            auto looked = [&](const std::string& key) {
                for (const std::string& call : CallsBy("ds_map_find_value", menu->id))
                    if (call.size() > key.size() &&
                        call.compare(call.size() - key.size(), key.size(), key) == 0)
                        return true;
                return false;
            };
            // A progress event (status 1) may come first and is passed over: wait for the answer's
            // own event, which reads the HTTP status when the transfer completed.
            read = StepUntil(
                [&] {
                    usleep(1000);
                    return looked(" http_status");
                },
                5000);
        }
        ASSERT_TRUE(read);
        const Value ipv4 = Var(Console(), iv::ipv4).Get();
        EXPECT_STREQ(ipv4.Text(), c.stored);
    }
}

// Pointer input: the entry pressed is the highlighted one, and only inside the band from y 256.
TEST_F(Menu, AClickAboveTheFirstEntrysBandPressesNothing) {
    CInstance* menu = EnterMain(0);
    ASSERT_NE(menu, nullptr);
    Step(20);
    RecordCalls({"audio_play_sound"});
    for (double y : {240.0, 270.0}) {
        PointAt(100, y);
        Perform(menu, EVENT_STEP, 0);
        Perform(menu, EVENT_MOUSE, 53);
    }
    EXPECT_EQ(CallsOf("audio_play_sound").size(), 1u) << "only the press at y 270";
    EXPECT_EQ(Real(menu, iv::menu_x), 64) << "Quick Game starts the slide-in again";
    PointAt(100, 64 * 2 + 270);
    Perform(menu, EVENT_STEP, 0);
    Perform(menu, EVENT_MOUSE, 53);
    EXPECT_EQ(Real(menu, iv::menu_is_sub), 1);
    EXPECT_EQ(TextList(menu, iv::menu_sub),
              (std::vector<std::string>{"Campaign", "Offline Skirmish", "Replays"}));
}

TEST_F(Menu, TheLobbyTypeCyclesBothWays) {
    CInstance* menu = EnterMain(0);
    ASSERT_NE(menu, nullptr);
    Var(menu, iv::display_tab) = 4;
    for (const auto& [x, seen] : {std::pair{1400.0, std::vector<double>{2, 1, 0}}, {1480.0, {1, 2, 0}}}) {
        std::vector<double> types;
        for (int i = 0; i < 3; ++i) {
            PointAt(x, 112);
            Perform(menu, EVENT_MOUSE, 53);
            types.push_back(Real(menu, iv::lobby_create_type));
        }
        EXPECT_EQ(types, seen);
    }
}

TEST_F(Menu, TheBrowserHighlightsTheRowUnderThePointer) {
    CInstance* menu = EnterMain(0);
    ASSERT_NE(menu, nullptr);
    Var(menu, iv::display_tab) = 3;
    for (const char* name : {"a", "b", "c"})
        Append(menu, iv::lobby_name_list, name);
    struct Case {
        double y, row;
    };
    for (const Case& c : {Case{100, 1}, Case{112, 1}, Case{129, -1}}) {
        PointAt(1500, c.y);
        Perform(menu, EVENT_STEP, 0);
        EXPECT_EQ(Real(menu, iv::lobby_highlight), c.row) << c.y;
    }
}

TEST_F(Menu, ASecondClickOnTheSameRowWithinNineteenStepsJoins) {
    for (int gap : {1, 19, 20}) {
        SCOPED_TRACE(gap);
        CInstance* menu = Make(obj::obj_menu);
        Var(menu, iv::display_tab) = 3;
        Append(menu, iv::lobby_name_list, "x's Game");
        Append(menu, iv::lobby_ip_list, "127.0.0.2");
        Append(menu, iv::lobby_port_list, 8001);
        PointAt(1500, 88);
        Perform(menu, EVENT_STEP, 0);
        Perform(menu, EVENT_MOUSE, 53);
        EXPECT_EQ(Real(menu, iv::lobby_select), 0);
        for (int i = 0; i < gap; ++i)
            Perform(menu, EVENT_STEP, 0);
        Perform(menu, EVENT_MOUSE, 53);
        EXPECT_EQ(Real(menu, iv::lobby_active), gap < 20 ? 1 : 0);
    }
}

TEST_F(Menu, TheColourDropdownOffersOnlyColoursNoRowHolds) {
    CInstance* menu = EnterMain(0);
    ASSERT_NE(menu, nullptr);
    for (double c : {1, 3, 3})
        Append(menu, iv::c_colour_list, c);
    Var(menu, iv::x_select_lobby) = 0;
    PointAt(1260, 120);
    UserEvent(menu, 6);
    EXPECT_EQ(TextList(menu, iv::sub_lobby),
              (std::vector<std::string>{"Blue", "Purple", "Orange", "Fuchsia", "Yellow", "Olive"}));
    EXPECT_EQ(List(menu, iv::ds_sub_real), (std::vector<double>{2, 4, 5, 6, 7, 8}));
    EXPECT_EQ(Real(menu, iv::x_create_sub), 1260);
    EXPECT_EQ(Real(menu, iv::lobby_sub_menu), 1);
}

class MenuDraw : public MenuTest {
protected:
    // The alpha-1 texts of one frame of the menu (the halo's last copy).
    std::vector<std::string> Texts(CInstance* menu) {
        calls.clear();
        RecordCalls({"draw_text", "draw_set_alpha", "draw_set_colour"});
        Perform(menu, EVENT_DRAW, 0);
        std::vector<std::string> texts;
        std::string alpha = "1";
        for (const std::string& c : calls) {
            if (c.rfind("draw_set_alpha ", 0) == 0) alpha = c.substr(15);
            if (c.rfind("draw_text ", 0) == 0 && alpha == "1") texts.push_back(c.substr(10));
        }
        return texts;
    }
    static size_t Count(const std::vector<std::string>& texts, const std::string& end) {
        size_t n = 0;
        for (const std::string& t : texts)
            n += t.size() >= end.size() && t.compare(t.size() - end.size(), end.size(), end) == 0;
        return n;
    }
};

TEST_F(MenuDraw, TheBrowserDrawsAtMostFiftyOneRowsAndRoundsThePing) {
    CInstance* menu = EnterMain(0);
    ASSERT_NE(menu, nullptr);
    Var(menu, iv::display_tab) = 3;
    for (int i = 0; i < 60; ++i) {
        Append(menu, iv::lobby_name_list, "n");
        Append(menu, iv::lobby_map_list, "m");
        Append(menu, iv::lobby_player_list, 1);
        Append(menu, iv::lobby_maxplayer_list, 8);
        Append(menu, iv::lobby_ping_list, 37.6);
    }
    const std::vector<std::string> texts = Texts(menu);
    EXPECT_EQ(Count(texts, " 38ms"), 51u);
    EXPECT_EQ(Count(texts, "ms"), 51u);
    EXPECT_EQ(Count(texts, "1872 888 38ms"), 1u) << "row 50 at y 888";
}

TEST_F(MenuDraw, TheRosterShowsOpenAndClosedSlotsByThePlayerLimit) {
    CInstance* menu = EnterMain(0);
    ASSERT_NE(menu, nullptr);
    Var(menu, iv::display_tab) = 4;
    Var(menu, iv::lobby_active) = 1;
    Var(menu, iv::max_players) = 4;
    Append(menu, iv::c_name_list, "host");
    for (InstanceVar v : {iv::c_faction_list, iv::c_team_list, iv::c_ping_list, iv::c_start_list})
        Append(menu, v, 0);
    Append(menu, iv::c_colour_list, 9);
    const std::vector<std::string> texts = Texts(menu);
    std::vector<std::string> slots;
    for (const std::string& t : texts)
        if (t.find("Open") != std::string::npos || t.find("Closed") != std::string::npos) slots.push_back(t);
    EXPECT_EQ(slots,
              (std::vector<std::string>{"1304 144 Open", "1304 176 Open", "1304 208 Open", "1304 240 Closed",
                                        "1304 272 Closed", "1304 304 Closed", "1304 336 Closed"}));
}

TEST_F(MenuDraw, ASwatchOutsideTheEightColoursIsWhite) {
    CInstance* menu = EnterMain(0);
    ASSERT_NE(menu, nullptr);
    Var(menu, iv::display_tab) = 4;
    Var(menu, iv::lobby_active) = 1;
    for (double colour : {0.0, 9.0, 2.0}) {
        SCOPED_TRACE(colour);
        Call(fn::ds_list_clear, {Var(menu, iv::c_colour_list).Get()});
        Call(fn::ds_list_clear, {Var(menu, iv::c_name_list).Get()});
        Append(menu, iv::c_name_list, "host");
        Append(menu, iv::c_colour_list, colour);
        calls.clear();
        RecordCalls({"draw_set_colour", "draw_roundrect"});
        Perform(menu, EVENT_DRAW, 0);
        // The colour in force at the swatch's first box, (1216, 94) to (1290, 126).
        std::string colourAtSwatch;
        for (size_t i = 0; i < calls.size(); ++i) {
            if (calls[i].rfind("draw_set_colour ", 0) == 0) colourAtSwatch = calls[i].substr(16);
            if (calls[i] == "draw_roundrect 1216 94 1290 126 0") break;
        }
        EXPECT_EQ(colourAtSwatch, colour == 2.0 ? "16711680" : "16777215");
    }
}

}  // namespace
