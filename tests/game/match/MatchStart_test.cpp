// The controller's user event 11, the match start: the player lists, each side's faction from the
// compiled faction file, the computer players, the start structures, the shroud and the diplomacy
// status towards the local side.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <algorithm>

#include "Files/Function/Function_Instance.h"
#include "Files/Object/Object_Instance.h"
#include "game/match/ControllerFixture.h"

using namespace wq;

namespace match_test {
namespace {

// A faction's 15 values: credits at 4, start structure at 5, shroud at 11, soundtrack at 15.
std::string Values(double credits, double structure, double shroud, double soundtrack) {
    std::ostringstream out;
    out << "0 0 0 " << credits << " " << structure << " 0 0 0 7 7 " << shroud << " 0 0 0 " << soundtrack;
    return out.str();
}

class MatchStart : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        StartMatch();
        ctrl = Controller();
        if (IdsOf(obj::grid_handle).empty()) Make(obj::grid_handle);
        grid = CallByName("mp_grid_create", {0, 0, 380, 380, 32, 32}).Int();
        for (int32_t id : IdsOf(obj::grid_handle))
            Var(Instance_FindById(id), iv::grid) = grid;
        Var(ctrl, iv::bound_x1) = 4000;
        Var(ctrl, iv::bound_x2) = 4600;
        Var(ctrl, iv::bound_y1) = 2000;
        Var(ctrl, iv::bound_y2) = 2500;
        // Factions 1 to 3; faction 2, the last record, has its values over two lines: they are read
        // by count.
        WriteFactions({"1 " + Values(5000, 41, 0, 0), "3 " + Values(800, 43, 1, 8), "2 0 0 0 2500 42 0\n0 0 7 7 1 0 0 0 4"});
    }
    void WriteFactions(const std::vector<std::string>& idLines) {
        const std::filesystem::path folder = std::filesystem::path(bundleRoot) / "user" / "ruled" / "tasty5" / "compiled";
        std::filesystem::create_directories(folder);
        std::ofstream out(folder / "faction_default.txt", std::ios::binary);
        out << "[Faction Default]\n\n";
        for (const std::string& line : idLines)
            out << "faction\n" << line << "\n\n";
    }
    // Per side 0 to 8: slot flag, spawn flag, faction id.
    void Sides(const std::vector<int>& slots, const std::vector<int>& spawns, const std::vector<int>& factions) {
        struct L {
            InstanceVar list;
            const std::vector<int>& values;
        };
        for (const L& l : {L{iv::bot_list, slots}, L{iv::spawn_list, spawns}, L{iv::player_fac_list, factions}}) {
            Call(fn::ds_list_clear, {Var(ctrl, l.list)});
            for (int v : l.values)
                Call(fn::ds_list_add, {Var(ctrl, l.list), v});
        }
    }
    void Run() { Perform(ctrl, EVENT_OTHER, 21); }
    std::vector<CInstance*> All(int32_t object) {
        std::vector<CInstance*> out;
        for (int32_t id : IdsOf(object))
            out.push_back(Instance_FindById(id));
        return out;
    }
    CInstance* ctrl = nullptr;
    int32_t grid = -1;
};

TEST_F(MatchStart, ListsFollowTheTakingPartSidesAndOnlySidesTwoToEightGetAComputerPlayer) {
    Global(gv::iam) = 1;
    Sides({0, 1, 1, 0, 1, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 1, 3, 1, 2, 1, 1, 1, 1});
    Run();
    EXPECT_EQ(Texts(Var(ctrl, iv::player_name_list)),
              (std::vector<std::string>{"Player 0", "Player 1", "Player 2", "Player 4"}));
    EXPECT_EQ(Numbers(Var(ctrl, iv::player_state)), (std::vector<double>{1, 0, 0, 0}));
    for (InstanceVar list : {iv::destroyed_list, iv::loss_list, iv::score_list, iv::ping_list, iv::credit_list})
        EXPECT_EQ(Numbers(Var(ctrl, list)), (std::vector<double>{0, 0, 0, 0}));
    std::vector<double> slots, funds;
    for (CInstance* ai : All(obj::ai)) {
        slots.push_back(Real(ai, iv::slot));
        funds.push_back(Real(ai, iv::funds));
        EXPECT_EQ(Real(ai, iv::ai_tactics), 1);
        EXPECT_EQ(Real(ai, iv::response_time), 60);
    }
    std::sort(slots.begin(), slots.end());
    std::sort(funds.begin(), funds.end());
    EXPECT_EQ(slots, (std::vector<double>{2, 4}));
    EXPECT_EQ(funds, (std::vector<double>{800, 2500}));  // faction 3 and faction 2 (read over two lines)
    EXPECT_EQ(Real(ctrl, iv::my_money), 5000);
    EXPECT_EQ(Real(ctrl, iv::sa), 9);
    EXPECT_TRUE(All(obj::test_u).empty());  // no side spawns

    // Every side that takes part gets its computer player, sides 0 and 1 never do; a second run
    // names side 0 after where the last loop ended.
    for (CInstance* ai : All(obj::ai))
        Instance_Destroy(ai);
    Sides({1, 1, 1, 1, 1, 1, 1, 1, 1}, {0, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 1, 1, 1, 1});
    Run();
    EXPECT_EQ(All(obj::ai).size(), 7u);
    EXPECT_EQ(Texts(Var(ctrl, iv::player_name_list)).front(), "Player 9");
    EXPECT_EQ(Texts(Var(ctrl, iv::player_name_list)).size(), 10u);
}

TEST_F(MatchStart, StartStructuresStandInsideTheBoundsAndEverySideDrawsAPoint) {
    Global(gv::iam) = 2;
    Sides({0, 1, 1, 0, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 0, 0, 0, 0, 0}, {1, 1, 3, 2, 1, 1, 1, 1, 1});
    RecordCalls({"random"});
    Run();
    // Two draws for each of the nine sides, and the four of side 2's computer player as it is made.
    EXPECT_EQ(CallsOf("random").size(), 22u);
    std::vector<CInstance*> units = All(obj::test_u);
    ASSERT_EQ(units.size(), 2u);  // sides 1 and 2: slot and spawn flags both 1
    std::vector<double> sides;
    for (CInstance* u : units) {
        sides.push_back(Real(u, iv::side));
        EXPECT_EQ(Real(u, iv::c_c_id), Real(u, iv::side) == 1 ? 41 : 43);
        EXPECT_EQ(Real(u, iv::str), 1);
        EXPECT_EQ(Real(u, iv::prebuild), 1);
        EXPECT_EQ(Real(u, iv::vehicle), 0);
    }
    std::sort(sides.begin(), sides.end());
    EXPECT_EQ(sides, (std::vector<double>{1, 2}));
    // The drawn points: at least 128 pixels inside the top and left bounds; the computer player's
    // clocks draw 60, 2000, 600 and 5400.
    for (const std::string& call : CallsOf("random")) {
        const double span = std::stod(call);
        EXPECT_TRUE(span == 600 - 128 || span == 500 - 128 || span == 60 || span == 2000 || span == 600 ||
                    span == 5400)
            << call;
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(MatchStart, TheStartPointAvoidsBlockedCellsAndGivesUpWithoutAnyFreeCell) {
    Global(gv::iam) = 1;
    Sides({0, 1, 0, 0, 0, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0, 0, 0, 0});
    // Everything blocked but one cell outside the drawing area (x 4128 to 4600, y 2128 to 2500):
    // cell (cx, cy) is centred at (32 (cx - cy) + 5888, 16 (cx + cy + 1) - 1970).
    CallByName("mp_grid_add_rectangle", {grid, 0, 0, 380 * 32 - 1, 380 * 32 - 1});  // room pixels
    const int cx = 78, cy = 128;
    ASSERT_EQ(32 * (cx - cy) + 5888, 4288);
    ASSERT_EQ(16 * (cx + cy + 1) - 1970, 1342);
    CallByName("mp_grid_clear_cell", {grid, cx, cy});
    Run();
    // Not inside the area: nobody finds it.
    EXPECT_TRUE(All(obj::test_u).empty());
    EXPECT_TRUE(message.Has("ERROR:"));
}

TEST_F(MatchStart, TheFallbackTakesTheOnlyFreeCell) {
    Global(gv::iam) = 1;
    Sides({0, 1, 0, 0, 0, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0, 0, 0, 0});
    CallByName("mp_grid_add_rectangle", {grid, 0, 0, 380 * 32 - 1, 380 * 32 - 1});  // room pixels
    // Only cell (cx, cy) is free, inside the drawing area x 4128 to 4600, y 3278 to 3400.
    const int cx = 140, cy = 190;
    ASSERT_EQ(32 * (cx - cy) + 5888, 4288);
    ASSERT_EQ(16 * (cx + cy + 1) - 1970, 3326);
    Var(ctrl, iv::bound_y1) = 3150;
    Var(ctrl, iv::bound_y2) = 3400;
    CallByName("mp_grid_clear_cell", {grid, cx, cy});
    Run();
    std::vector<CInstance*> units = All(obj::test_u);
    ASSERT_EQ(units.size(), 1u);
    // Units stand at grid positions: the centre of that cell.
    EXPECT_EQ(units[0]->x, cx * 32 + 16);
    EXPECT_EQ(units[0]->y, cy * 32 + 16);
    EXPECT_FALSE(message.Has("ERROR:"));
}

TEST_F(MatchStart, ShroudSoundtrackAndMissingFactions) {
    Global(gv::iam) = 2;
    Sides({0, 1, 1, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 9, 2, 3, 1, 1, 1, 1, 1});
    for (InstanceVar g : {iv::s_grid_2, iv::s_grid_3, iv::s_grid_4})
        Call(fn::ds_grid_set, {Var(ctrl, g), 5, 5, 1});
    RecordCalls({"choose", "audio_is_playing"});
    Run();
    EXPECT_EQ(Real(Instance_FindById(IdsOf(obj::sidebar).front()), iv::draw_shroud), 1);
    EXPECT_EQ(Call(fn::ds_grid_get, {Var(ctrl, iv::s_grid_2), 5, 5}).Real(), 0);  // faction 2: shroud 1
    EXPECT_EQ(Call(fn::ds_grid_get, {Var(ctrl, iv::s_grid_3), 5, 5}).Real(), 0);  // faction 3: shroud 1
    EXPECT_EQ(Call(fn::ds_grid_get, {Var(ctrl, iv::s_grid_4), 5, 5}).Real(), 1);  // faction 1: shroud 0
    EXPECT_EQ(Real(ctrl, iv::my_money), 2500);
    EXPECT_TRUE(CallsOf("choose").empty());  // soundtrack 4: a fixed track
    EXPECT_FALSE(CallsOf("audio_is_playing").empty());

    // Side 1's faction 9 does not exist: everything reads 0. The local side with soundtrack 1
    // picks at random.
    WriteFactions({"1 " + Values(5000, 41, 0, 1)});
    Global(gv::iam) = 1;
    Sides({0, 1, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 9, 0, 0, 0, 0, 0, 0, 0});
    Run();
    EXPECT_EQ(Real(ctrl, iv::my_money), 0);
    EXPECT_EQ(Real(Instance_FindById(IdsOf(obj::sidebar).front()), iv::draw_shroud), 0);
    Sides({0, 1, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0, 0, 0, 0});
    Run();
    EXPECT_EQ(CallsOf("choose").size(), 1u);
    // No faction file at all: zeros, and the search ends.
    Slot(Console(), iv::ruleset) = "nosuchruleset";
    Run();
    EXPECT_EQ(Real(ctrl, iv::my_money), 0);
    Slot(Console(), iv::ruleset) = "../tasty5";
    message.lines.clear();
    Run();
    EXPECT_TRUE(message.Has("ERROR:"));
    EXPECT_EQ(Real(ctrl, iv::my_money), 0);
}

// The local side's soundtrack value picks the music request; the playing track stops first.
TEST_F(MatchStart, TheLocalSoundtrackValueQueuesItsTrack) {
    CInstance* audio = Instance_FindById(IdsOf(obj::audio_engine).front());
    // The mixer's track queue, read before its next step takes the request.
    auto queued = [&] { return Numbers(Var(audio, iv::track_list)); };
    auto clearQueue = [&] {
        for (InstanceVar v : {iv::track_list, iv::track_volume})
            Call(fn::ds_list_clear, {Var(audio, v)});
    };
    Global(gv::iam) = 1;
    Sides({0, 1, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 1, 1, 0, 0, 0, 0, 0, 0});
    RecordCalls({"audio_stop_sound", "choose"});
    const double tracks[] = {snd::soundtrack_1, snd::soundtrack_2, snd::soundtrack_3,
                             snd::soundtrack_4, snd::soundtrack_5, snd::soundtrack_6};
    struct Case {
        double value;
        std::vector<double> queued;  // sounds of the requests, in order
    };
    const Case cases[] = {{4, {tracks[2]}}, {2, {tracks[0]}}, {7, {tracks[5]}}, {0, {}}, {8, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        WriteFactions({"1 " + Values(100, 41, 0, c.value)});
        // Music plays: every value stops it.
        const Value playing = Call(fn::audio_play_sound, {snd::click_1, 1, 1});
        Var(audio, iv::track_playing).Set(0, playing);
        calls.clear();
        clearQueue();
        Run();
        EXPECT_EQ(queued(), c.queued);
        // A track request carries volume 1 and no position.
        EXPECT_EQ(Numbers(Var(audio, iv::track_volume)), std::vector<double>(c.queued.size(), 1));
        EXPECT_TRUE(Numbers(Var(audio, iv::track_x)).empty());
        EXPECT_EQ(CallsOf("audio_stop_sound"), std::vector<std::string>{std::to_string(playing.Int())});
        EXPECT_FALSE(Call(fn::audio_is_playing, {playing}).Truth());
    }

    // 1: one of the six at random.
    WriteFactions({"1 " + Values(100, 41, 0, 1)});
    clearQueue();
    calls.clear();
    Run();
    ASSERT_EQ(queued().size(), 1u);
    ASSERT_EQ(CallsOf("choose").size(), 1u);
    const double picked = queued()[0];
    EXPECT_TRUE(std::find(std::begin(tracks), std::end(tracks), picked) != std::end(tracks)) << picked;
}

TEST_F(MatchStart, TheStatusOfEachSideFollowsTheAlliancesBothWays) {
    Global(gv::iam) = 1;
    Sides({0, 1, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0, 0, 0, 0});
    Cell ally = Var(ctrl, iv::ally);
    ally.Set(1, 2, 1);  // the local side allies 2 and 3
    ally.Set(2, 1, 1);  // 2 allies back
    ally.Set(1, 3, 1);
    ally.Set(4, 1, 1);  // 4 allies the local side alone
    ally.Set(5, 1, 7);  // no known value: untouched
    Run();
    EXPECT_EQ(Numbers(Var(ctrl, iv::status_list)), (std::vector<double>{0, 3, 3, 2, 1, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace match_test
