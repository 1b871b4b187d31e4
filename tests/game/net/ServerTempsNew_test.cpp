// The second server object temps_new: its state after creation (its own, another instance's left
// alone, a busy port), the destroy line, the production step as a table, the sidebar look-ups,
// the client numbers of user event 1, message 100 through the match server, the game end and the
// status display.
#include <functional>
#include <string>

#include "Files/Buffer/Buffer_Table.h"
#include "Files/Function/Function_Instance.h"
#include "Files/Networking/Networking.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Room/Room_Run.h"
#include "game/net/ServerTempsNewFixture.h"
#include "net/Server_Internal.h"

using namespace wq;

namespace net_test {
namespace {

class ServerTempsNew : public ServerTempsNewTest {};

TEST_F(ServerTempsNew, CreateBuildsItsOwnStateAndDestroyReleasesItsServer) {
    StartServer();
    for (int p = 0; p <= 8; ++p)
        EXPECT_EQ(Var(server, iv::player_funds).At(p).Real(), 10000) << p;
    const Value grid = Var(server, iv::ds_security);
    EXPECT_STREQ(Call(fn::ds_grid_get, {grid, 0, 0}).Text(), "ID");
    EXPECT_STREQ(Call(fn::ds_grid_get, {grid, 1, 0}).Text(), "TIME");
    EXPECT_STREQ(Call(fn::ds_grid_get, {grid, 2, 0}).Text(), "STAT");
    for (int r = 1; r <= 32; ++r)
        EXPECT_EQ(std::vector<double>({Cell(0, r), Cell(1, r), Cell(2, r)}), std::vector<double>({0, -1, 0}))
            << r;
    for (const net::server::Queue& q : net::server::Queues()) {
        EXPECT_TRUE(ListExists(Var(server, q.items)));
        EXPECT_TRUE(ListExists(Var(server, q.costs)));
        EXPECT_TRUE(List(q.items).empty());
        EXPECT_EQ(Real(server, q.start), 0);
    }
    for (InstanceVar v :
         {iv::b_l_id_1, iv::b_l_owner_4, iv::s_queue_1, iv::s_queue_2, iv::debug_list, iv::select_send,
          iv::select_list, iv::s_queue_8_2, iv::l_real_list, iv::function_uid})
        EXPECT_TRUE(ListExists(Var(server, v)) && List(v).empty());
    EXPECT_EQ(Var(server, iv::x_s_t_e).At(13).Real(), 4);
    EXPECT_EQ(Var(server, iv::x_s_t_a).At(28).Real(), 2);
    EXPECT_STREQ(Var(server, iv::o_name).Get().Text(), "");

    // A second instance finds the port taken: no listener, everything else as usual, and the first
    // keeps its own state and listener.
    const double firstList = Real(server, iv::socketlist), firstId = Real(server, iv::server_id);
    Fill(iv::ds_1_1, {4});
    CInstance* second = Make(obj::temps_new);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Real(second, iv::server_id), -1);
    EXPECT_EQ(Var(second, iv::player_funds).At(8).Real(), 10000);
    EXPECT_EQ(Call(fn::ds_list_size, {Var(second, iv::ds_8_4_c)}).Real(), 0);
    EXPECT_EQ(Real(server, iv::socketlist), firstList);
    EXPECT_EQ(Real(server, iv::server_id), firstId);
    EXPECT_EQ(List(iv::ds_1_1), std::vector<double>({4}));

    // Destroy: the listener, the buffer and the client list go, once; the queues stay.
    const Value list = Var(second, iv::socketlist), buffer = Var(second, iv::server_buffer);
    const Value queue = Var(second, iv::ds_1_1);
    Instance_Destroy(second);
    EXPECT_EQ(Texts(Var(Console(), iv::print_string)).front(), "A server has been destroyed!");
    EXPECT_EQ(Numbers(Var(Console(), iv::colour_string)).front(), 65280);
    EXPECT_FALSE(ListExists(list));
    EXPECT_EQ(Buffer_Get(buffer.Int()), nullptr);
    EXPECT_TRUE(ListExists(queue));
    EXPECT_TRUE(ListExists(Var(server, iv::socketlist)));
    Instance_Destroy(server);
    EXPECT_FALSE(Network_InUse(static_cast<int32_t>(firstId)));
    EXPECT_TRUE(errors.empty());
}

struct Row {
    const char* name;
    std::function<void()> act;
    std::function<void()> check;
};

TEST_F(ServerTempsNew, TheStepStartsCountsDownAndAnnouncesWith702) {
    StartServer(3);
    Join(3);
    // 1: cost 80, category 1, time 3; 2: cost 50, category 2, time 1; 3: cost 30, category 3, time 2.
    WriteSidebar({Item(80, 1, 3), Item(50, 2, 1), Item(30, 3, 2)});
    const std::vector<double> all = {201, 202, 203};
    const auto queued = [this](int slot, double item, double cost) {
        const net::server::Queue& q = net::server::Queues()[slot - 1];
        Fill(q.items, {item});
        Fill(q.costs, {cost});
    };
    const auto running = [this](int slot, double item, double time) {
        SetCell(0, slot, item);
        SetCell(1, slot, time);
    };
    const Row rows[] = {
        {"paused: nothing moves",
         [&] {
             queued(1, 1, 80);
             running(2, 2, 2);
             Building(0, 1, 77);
             Of(obj::ingame_sys, iv::paused) = 1;
             Step();
             Of(obj::ingame_sys, iv::paused) = 0;
         },
         [&] {
             EXPECT_EQ(Cell(1, 1), -1);
             EXPECT_EQ(Cell(1, 2), 2);
             EXPECT_EQ(List(iv::ds_1_1), std::vector<double>({1}));
             EXPECT_EQ(Funds(1), 10000);
         }},
        {"funds equal to the cost start the item, counted once in its start step",
         [&] {
             Funds(1, 80);
             queued(1, 1, 80);
             Building(0, 1, 77);
             Step();
         },
         [&] {
             EXPECT_EQ(Cell(0, 1), 1);
             EXPECT_EQ(Cell(1, 1), 2);
             EXPECT_TRUE(List(iv::ds_1_1).empty());
             EXPECT_TRUE(List(iv::ds_1_1_c).empty());
             EXPECT_EQ(Funds(1), 0);
         }},
        {"funds one less do not",
         [&] {
             Funds(1, 79);
             queued(1, 1, 80);
             Building(0, 1, 77);
             Step();
         },
         [&] {
             EXPECT_EQ(Cell(1, 1), -1);
             EXPECT_EQ(List(iv::ds_1_1), std::vector<double>({1}));
             EXPECT_EQ(Funds(1), 79);
         }},
        {"a free slot waits for its timer and takes the head when tickrate2 reaches it",
         [&] {
             queued(5, 1, 80);
             queued(5, 3, 30);
             Var(server, iv::b_ds_2_1) = 7;
             Global(gv::tickrate2) = 6;
             Step();
             EXPECT_EQ(Cell(1, 5), -1);
             Global(gv::tickrate2) = 7;
             Step();
         },
         [&] {
             EXPECT_EQ(Cell(0, 5), 1);
             EXPECT_EQ(Cell(1, 5), 3);  // no construction yard: not counted
             EXPECT_EQ(List(iv::ds_2_1), std::vector<double>({3}));
             EXPECT_EQ(Funds(2), 9920);
         }},
        {"a busy slot counts only while its side owns the needed primary",
         [&] {
             running(3, 3, 5);  // category 3: the barracks
             Building(0, 1, 77);
             Building(2, 1, 78);
             Step(2);
             EXPECT_EQ(Cell(1, 3), 5);
             Building(1, 1, 79);
             Step(2);
         },
         [&] { EXPECT_EQ(Cell(1, 3), 3); }},
        {"each finished slot sends one 702 to every socket and re-arms its timer",
         [&] {
             running(3, 3, 1);
             running(6, 2, 1);
             Building(1, 1, 79);
             Building(0, 2, 80);
             Step();
         },
         [&] {
             EXPECT_EQ(Broadcasts(all), (std::vector<U>{{2, 702, 1, 3, 205}, {2, 702, 2, 2, 205}}));
             EXPECT_EQ(Cell(1, 3), -1);
             EXPECT_EQ(Cell(1, 6), -1);
             EXPECT_EQ(Real(server, iv::b_ds_1_3), 205);
             EXPECT_EQ(Real(server, iv::b_ds_2_2), 205);
             EXPECT_EQ(Real(server, iv::b_ds_1_1), 0);
             EXPECT_EQ(List(iv::s_queue_2_2), std::vector<double>({2}));
             EXPECT_TRUE(List(iv::s_queue_1_1).empty());  // category 3 goes on no placement list
             EXPECT_EQ(Real(server, iv::value_compare_i), 6);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Perform(server, EVENT_OTHER, 21);
        for (int p = 1; p <= 2; ++p) {
            Funds(p, 10000);
            for (int c = 0; c < 3; ++c)
                Building(c, p, 0);
        }
        Global(gv::tickrate2) = 0;
        Take();
        row.act();
        row.check();
        if (std::string(row.name).rfind("each", 0) != 0) {
            EXPECT_TRUE(Take().empty());
        }
    }

    // Outside the match room nothing moves either; the server goes along into the next room.
    Perform(server, EVENT_OTHER, 21);
    running(1, 1, 2);
    const int32_t id = server->id;
    Room_Switch(room::save_warn);
    server = Instance_FindById(id);
    ASSERT_NE(server, nullptr);
    ASSERT_NE(Make(obj::sidebar), nullptr);
    Building(0, 1, 77);
    Step(3);
    EXPECT_EQ(Cell(1, 1), 2);
    EXPECT_TRUE(errors.empty());
}

TEST_F(ServerTempsNew, LookUpsFindTheRecordOrNothingAndNeverHang) {
    StartServer(1);
    Join(1);
    // Item 2: time 7 (the 9th number after the id), cost 50 (10th), category 2 (11th).
    WriteSidebar({Item(80, 1, 3), Item(50, 2, 7)});
    const std::string path = "user/ruled/test/compiled/sidebar_default.txt";
    struct Case {
        const char* name;
        double id;
        std::function<void()> file;
        double cost, category, time;
    };
    const auto asWritten = [] {};
    const Case cases[] = {
        {"the record", 2, asWritten, 50, 2, 7},
        {"an id within 1e-10", 2 + 5e-11, asWritten, 50, 2, 7},
        {"an id 1e-9 away", 2 + 1e-9, asWritten, 0, 0, 1},
        {"a missing id", 9, asWritten, 0, 0, 1},
        {"a file cut inside the record", 2,
         [&] {
             WriteFile(path,
                       "[Sidebar Default]\r\n\r\nitem1\r\n1 0 0 0 0 0 0 0 0 3 80 1 0\r\n\r\nitem2\r\n2 0 0");
         },
         0, 0, 1},
        {"a file cut before the id", 2, [&] { WriteFile(path, "[Sidebar Default]\r\n\r\nitem1\r\n1 0 0 0"); },
         0, 0, 1},
        {"no file", 2, [&] { Var(Console(), iv::ruleset) = "absent"; }, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteSidebar({Item(80, 1, 3), Item(50, 2, 7)});
        Var(Console(), iv::ruleset) = "test";
        c.file();
        Var(server, iv::id_receive) = c.id;
        Perform(server, EVENT_OTHER, 15);
        EXPECT_EQ(Real(server, iv::store_cost), c.cost);
        EXPECT_EQ(Real(server, iv::c_cat_save), c.category);
        Var(server, iv::id_receive_internal) = c.id;
        Var(server, iv::set_y) = 4;
        Perform(server, EVENT_OTHER, 16);
        EXPECT_EQ(Cell(1, 4), c.time);
        if (c.category == 0) {
            Var(server, iv::side_receive) = 1;
            Var(server, iv::multi_receive) = 2;
            Perform(server, EVENT_OTHER, 14);
            for (InstanceVar v : {iv::ds_1_1, iv::ds_1_2, iv::ds_1_3, iv::ds_1_4})
                EXPECT_TRUE(List(v).empty());
        }
    }
    Var(Console(), iv::ruleset) = "test";
    WriteSidebar({Item(80, 1, 3), Item(50, 2, 7)});
    // Two look-ups in a row: the second stands.
    for (double id : {1.0, 2.0}) {
        Var(server, iv::id_receive) = id;
        Perform(server, EVENT_OTHER, 15);
    }
    EXPECT_EQ(Real(server, iv::store_cost), 50);
    EXPECT_EQ(Real(server, iv::c_cat_save), 2);
    EXPECT_TRUE(errors.empty());
}

TEST_F(ServerTempsNew, UserEventOneNumbersEachClient) {
    StartServer(3);
    Join(3);
    Perform(server, EVENT_OTHER, 11);
    std::vector<std::vector<uint8_t>> sent = Take();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sentTo, (std::vector<double>{201, 202, 203}));
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(sent[i].size(), 12u);
        EXPECT_EQ(U32s(sent[i]), (U{2, 11, i + 1}));
    }
    EXPECT_EQ(Real(server, iv::socketid), 203);
    // The client in the middle closed: the others keep their numbers.
    Lose(202);
    Take();
    Perform(server, EVENT_OTHER, 11);
    sent = Take();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sentTo, (std::vector<double>{201, 203}));
    EXPECT_EQ(U32s(sent[0]), (U{2, 11, 1}));
    EXPECT_EQ(U32s(sent[1]), (U{2, 11, 3}));
    // No clients: nothing.
    Lose(201);
    Lose(203);
    Take();
    Var(server, iv::socketid) = 9;
    Perform(server, EVENT_OTHER, 11);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(Real(server, iv::socketid), 9);
}

TEST_F(ServerTempsNew, MessageHundredGoesOutThroughTheMatchServer) {
    StartServer(2);
    Join(2);
    RecordCalls({"audio_play_sound"});
    Var(server, iv::side) = 4;
    Var(server, iv::socketid) = 9;
    const double tell = Call(fn::buffer_tell, {Var(server, iv::server_buffer)}).Real();
    Perform(server, EVENT_OTHER, 12);  // no temps: nothing at all
    EXPECT_TRUE(CallsOf("audio_play_sound").empty());
    EXPECT_TRUE(Take().empty());

    CInstance* temps = Make(obj::temps);  // on a taken port: no listener, its lists as usual
    ASSERT_NE(temps, nullptr);
    Var(temps, iv::side) = 3;
    for (double socket : {301, 302})
        Call(fn::ds_list_add, {Var(temps, iv::socketlist), socket});
    Perform(server, EVENT_OTHER, 12);
    EXPECT_EQ(CallsOf("audio_play_sound").size(), 1u);
    EXPECT_EQ(Broadcasts({301, 302}), (std::vector<U>{{2, 100, 3}}));
    EXPECT_EQ(Real(temps, iv::socketid), 302);
    EXPECT_EQ(Real(server, iv::socketid), 9);
    EXPECT_EQ(Call(fn::buffer_tell, {Var(server, iv::server_buffer)}).Real(), tell);
    EXPECT_TRUE(errors.empty());
}

TEST_F(ServerTempsNew, GameEndTearsDownAndTheStatusDisplayWaitsForStats) {
    StartServer(1);
    Join(1);
    struct Shown {
        double stats;
        size_t texts;
    };
    Fill(iv::ds_1_2, {4, 5, 6});
    RecordCalls({"draw_text", "draw_set_colour", "draw_set_valign"});
    size_t colours = 0, aligns = 0, drawn = 0;
    for (const Shown& c : {Shown{0, 0}, Shown{2, 0}, Shown{0.5, 0}, Shown{1 + 1e-11, 96}, Shown{1, 96}}) {
        Var(server, iv::stats) = c.stats;
        Perform(server, EVENT_DRAW, 0);
        EXPECT_EQ(CallsOf("draw_set_colour").size(), ++colours) << c.stats;
        EXPECT_EQ(CallsOf("draw_set_valign").size(), ++aligns) << c.stats;
        EXPECT_EQ(CallsOf("draw_text").size(), drawn += c.texts) << c.stats;
    }
    std::vector<std::string> texts = CallsOf("draw_text");
    texts.erase(texts.begin(), texts.end() - 96);
    EXPECT_EQ(texts[92].substr(0, 8), "192 624 ");    // row 31, column 2: the last grid cell shown
    EXPECT_EQ(texts.back().substr(0, 7), "544 96 ");  // entry 2 of category 2

    const Value list = Var(server, iv::socketlist), buffer = Var(server, iv::server_buffer);
    const int32_t id = Var(server, iv::server_id).Int();
    ASSERT_TRUE(Network_InUse(id));
    Perform(server, EVENT_OTHER, 3);
    EXPECT_FALSE(Network_InUse(id));
    EXPECT_EQ(Buffer_Get(buffer.Int()), nullptr);
    EXPECT_FALSE(ListExists(list));
    EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace net_test
