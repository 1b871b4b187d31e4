// test_u input (the primary-building double click, keys T, R, F and Delete), its voice requests
// (user event 14) and its script load (user event 15). Messages are checked as the bytes sent.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_Instance.h"
#include "game/fixture/MatchFixture.h"

using namespace wq;

namespace match_test {
namespace {

constexpr int32_t kSound = 31;  // what the stand-in scr_return_sound answers

class UnitInputTest : public MatchTest {
protected:
    void SetUp() override {
        MatchTest::SetUp();
        Global(gv::iam) = 1;
        StartUnitMatch();
        StandInScripts({{scr::scr_return_sound, kSound}});
    }
    void TearDown() override {
        EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
        MatchTest::TearDown();
    }
    // A unit as set-up leaves it, with the fields these events read.
    CInstance* Unit(double x, double y, double kind = 1, double side = 1, double uid = 7) {
        CInstance* u = NewUnit({.x = x, .y = y, .kind = kind, .side = side});
        Var(u, iv::u_id) = uid;
        for (InstanceVar v : {iv::selected, iv::conyard, iv::barracks, iv::warfac, iv::repairable, iv::stealable,
                              iv::voice_timer, iv::click_prime_cooldown})
            Var(u, v) = 0;
        Var(u, iv::c_w) = 1;
        Var(u, iv::c_h) = 1;
        return u;
    }
    // A 4 x 4 conyard, selected, with a release inside the double-click window.
    CInstance* Conyard() {
        CInstance* u = Unit(320, 320);
        Var(u, iv::conyard) = 1;
        Var(u, iv::c_w) = 4;
        Var(u, iv::c_h) = 4;
        Var(u, iv::selected) = 1;
        Var(u, iv::click_prime_cooldown) = 1;
        return u;
    }
    void Release(CInstance* u) { Perform(u, EVENT_MOUSE, 56); }
    void Key(CInstance* u, int key) { Perform(u, EVENT_KEYPRESS, key); }
    std::vector<ScriptCall> CallsTo(int32_t script) const {
        std::vector<ScriptCall> out;
        for (const ScriptCall& c : scriptCalls)
            if (c.script == script) out.push_back(c);
        return out;
    }
};

// ---- The primary-building double click ----

TEST_F(UnitInputTest, ADoubleClickOnTheOneSelectedConyardSendsMessage800) {
    StartClient();
    CInstance* u = Conyard();
    PointAtGrid(320, 320);
    Release(u);
    ASSERT_EQ(packets.size(), 1u);
    const std::vector<uint8_t> bytes = {1, 0, 0, 0, 0x20, 3, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 7, 0, 0, 0};
    EXPECT_EQ(packets[0], bytes);
    EXPECT_EQ(Real(u, iv::click_prime_cooldown), 20);
    // A point within 64 of a tested cell point counts; the tolerance is two cells.
    PointAtGrid(320 - 64 - 40, 320);
    Var(u, iv::click_prime_cooldown) = 1;
    Release(u);
    EXPECT_EQ(packets.size(), 2u);
}

TEST_F(UnitInputTest, TheKindFieldIsTheFirstBuildingKindTheUnitIs) {
    StartClient();
    const struct {
        double conyard, barracks, warfac;
        uint32_t kind;
    } cases[] = {{0, 1, 0, 2}, {0, 0, 1, 3}, {0, 1, 1, 2}, {1, 0, 1, 1}};
    CInstance* u = Conyard();
    PointAtGrid(320, 320);
    for (const auto& c : cases) {
        packets.clear();
        Var(u, iv::conyard) = c.conyard;
        Var(u, iv::barracks) = c.barracks;
        Var(u, iv::warfac) = c.warfac;
        Var(u, iv::click_prime_cooldown) = 5;
        Release(u);
        ASSERT_EQ(packets.size(), 1u);
        EXPECT_EQ(U32s(packets[0]), (std::vector<uint32_t>{1, 800, 1, c.kind, 7}));
    }
}

TEST_F(UnitInputTest, NothingIsSentWithoutADoubleClickOnTheOneSelectedBuilding) {
    StartClient();
    const struct {
        const char* name;
        void (*change)(CInstance* u, CInstance* other);
        double pointerX = 320;  // grid x under the pointer
    } cases[] = {
        {"footprint 1 wide", [](CInstance* u, CInstance*) { Var(u, iv::c_w) = 1; }},
        {"footprint 1 high", [](CInstance* u, CInstance*) { Var(u, iv::c_h) = 0.5; }},
        {"two selected", [](CInstance*, CInstance* other) { Var(other, iv::selected) = 1; }},
        {"late release", [](CInstance* u, CInstance*) { Var(u, iv::click_prime_cooldown) = 0; }},
        {"not selected", [](CInstance* u, CInstance*) { Var(u, iv::selected) = 0; }},
        {"not a building", [](CInstance* u, CInstance*) { Var(u, iv::conyard) = 0; }},
        {"pointer elsewhere", [](CInstance*, CInstance*) {}, 1000},
        {"an id no u32 holds", [](CInstance* u, CInstance*) { Var(u, iv::u_id) = -1; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PointAtGrid(c.pointerX, 320);
        CInstance* u = Conyard();
        CInstance* other = Unit(960, 960, 2, 1, 8);
        c.change(u, other);
        Release(u);
        EXPECT_TRUE(packets.empty());
        EXPECT_EQ(Real(u, iv::click_prime_cooldown), 20);  // every release opens a new window
        Var(u, iv::selected) = 0;
        Var(other, iv::selected) = 0;
    }
}

// ---- Keys ----

TEST_F(UnitInputTest, TSelectsEveryUnitOfThatKindOfTheLocalSide) {
    CInstance* first = Unit(100, 100, 1, 1, 1);
    CInstance* same = Unit(2000, 2000, 1, 1, 2);
    CInstance* enemy = Unit(200, 100, 1, 2, 3);
    CInstance* otherKind = Unit(300, 100, 2, 1, 4);
    Var(first, iv::selected) = 1;
    for (CInstance* u : {first, same, enemy, otherKind})
        Var(u, iv::voice_type) = 2;
    Key(first, 84);
    for (CInstance* u : {first, same})
        EXPECT_EQ(Real(u, iv::selected), 1);
    for (CInstance* u : {enemy, otherKind})
        EXPECT_EQ(Real(u, iv::selected), 0);
    EXPECT_EQ(Real(same, iv::voice_type), 0);
    EXPECT_EQ(Real(enemy, iv::voice_type), 2);
    // Each unit of the kind asks for its select voice.
    EXPECT_EQ(CallsTo(scr::queue_sound).size(), 2u);

    // An unselected unit, or the console shown, does nothing.
    Var(otherKind, iv::selected) = 0;
    Key(otherKind, 84);
    Slot(Console(), bv::visible) = 1;
    Var(enemy, iv::selected) = 0;
    Key(first, 84);
    EXPECT_EQ(Real(otherKind, iv::selected), 0);
    EXPECT_EQ(CallsTo(scr::queue_sound).size(), 2u);
}

TEST_F(UnitInputTest, RAndFAskTheServerOncePerSelectedLocalUnitThatMay) {
    StartClient();
    const struct {
        int key;
        InstanceVar allowed;
        double line, ability;
    } keys[] = {{82, iv::repairable, 25, 0}, {70, iv::stealable, 27, 1}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.key);
        packets.clear();
        scriptCalls.clear();
        CInstance* a = Unit(100, 100, 1, 1, 11);
        CInstance* b = Unit(200, 100, 1, 1, 12);
        CInstance* unselected = Unit(300, 100, 1, 1, 13);
        CInstance* enemy = Unit(400, 100, 1, 2, 14);
        CInstance* unable = Unit(500, 100, 1, 1, 15);
        for (CInstance* u : {a, b, enemy, unable})
            Var(u, iv::selected) = 1;
        for (CInstance* u : {a, b, unselected, enemy})
            Var(u, k.allowed) = 1;
        for (CInstance* u : {a, b, unselected, enemy, unable})
            Key(u, k.key);
        ASSERT_EQ(packets.size(), 2u);
        EXPECT_EQ(U32s(packets[0]), (std::vector<uint32_t>{1, 430, 1, 11, static_cast<uint32_t>(k.ability)}));
        EXPECT_EQ(U32s(packets[1]), (std::vector<uint32_t>{1, 430, 1, 12, static_cast<uint32_t>(k.ability)}));
        EXPECT_EQ(packets[0].size(), 20u);
        const std::vector<ScriptCall> lines = CallsTo(scr::scr_vo_line);
        EXPECT_EQ(lines, (std::vector<ScriptCall>{{scr::scr_vo_line, {0, k.line}}, {scr::scr_vo_line, {0, k.line}}}));
        for (CInstance* u : {a, b, unselected, enemy, unable})
            Var(u, iv::selected) = 0;
    }
}

TEST_F(UnitInputTest, RWithoutAClientStillPlaysTheLineAndTheConsoleBlocksBoth) {
    CInstance* u = Unit(100, 100);
    Var(u, iv::selected) = 1;
    Var(u, iv::repairable) = 1;
    Key(u, 82);
    EXPECT_EQ(CallsTo(scr::scr_vo_line).size(), 1u);
    Slot(Console(), bv::visible) = 1;
    Key(u, 82);
    EXPECT_EQ(CallsTo(scr::scr_vo_line).size(), 1u);
}

TEST_F(UnitInputTest, DeleteRemovesASelectedUnitOnlyWithTheCheatOn) {
    StartClient();
    CInstance* u = Unit(100, 100);
    const int32_t id = u->id;
    Var(u, iv::selected) = 1;
    Var(Controller(), iv::cheat_del) = 0;
    Key(u, 46);
    EXPECT_TRUE(Alive(id));
    Var(Controller(), iv::cheat_del) = 2;
    Key(u, 46);
    EXPECT_TRUE(Alive(id));
    Var(Controller(), iv::cheat_del) = 1;
    Var(u, iv::selected) = 0;
    Key(u, 46);
    EXPECT_TRUE(Alive(id));
    Var(u, iv::selected) = 1;
    Slot(Console(), bv::visible) = 1;  // the console does not block Delete
    Key(u, 46);
    EXPECT_FALSE(Alive(id));
    EXPECT_TRUE(packets.empty());
}

// ---- Voice requests ----

TEST_F(UnitInputTest, AVoiceRequestQueuesOneLineUntilTheNextStep) {
    CInstance* u = Unit(100, 70);
    Var(u, iv::s_move_1) = 0;
    Var(u, iv::s_move_2) = 5;
    Var(u, iv::s_move_3) = 9;
    Var(u, iv::voice_type) = 1.7;  // truncated: the move voices
    Perform(u, EVENT_OTHER, 24);
    Perform(u, EVENT_OTHER, 24);
    EXPECT_EQ(Real(u, iv::voice_timer), 1);
    EXPECT_EQ(CallsTo(scr::scr_return_sound), (std::vector<ScriptCall>{{scr::scr_return_sound, {0, 5, 9}}}));
    // Voice channel, the sound, full volume, the screen position of (100, 70).
    EXPECT_EQ(CallsTo(scr::queue_sound), (std::vector<ScriptCall>{{scr::queue_sound, {1, kSound, 1, 5918, -1883, 1}}}));
}

TEST_F(UnitInputTest, AVoiceRequestWithoutASoundQueuesNothing) {
    const struct {
        const char* name;
        double timer, type;
        std::map<int32_t, double> answers;  // empty: the script answers as it is
        size_t looked;
    } cases[] = {
        {"voice type 4", 0, 4, {{scr::scr_return_sound, kSound}}, 0},
        {"voice type -1", 0, -1, {{scr::scr_return_sound, kSound}}, 0},
        {"timer running", 0.5, 0, {{scr::scr_return_sound, kSound}}, 0},
        {"no sound", 0, 0, {{scr::scr_return_sound, 0}}, 1},
        {"not a voice", 0, 3, {{scr::scr_return_sound, 77}}, 1},
        {"nothing answered", -5, 2, {}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StandInScripts(c.answers);
        scriptCalls.clear();
        CInstance* u = Unit(100, 70);
        Var(u, iv::voice_timer) = c.timer;
        Var(u, iv::voice_type) = c.type;
        Perform(u, EVENT_OTHER, 24);
        EXPECT_EQ(CallsTo(scr::scr_return_sound).size(), c.looked);
        EXPECT_TRUE(CallsTo(scr::queue_sound).empty());
        EXPECT_EQ(Real(u, iv::voice_timer), c.timer > 0 ? c.timer : 1);
    }
}

// ---- Script load ----

class UnitScriptTest : public UnitInputTest {
protected:
    // A record: its 20 rows of five values; only the fourth (type) and fifth (value) are used.
    static std::string Script(const std::string& name, int number, const std::vector<std::pair<double, double>>& rows) {
        std::string line = std::to_string(number);
        for (int r = 0; r < 20; ++r) {
            const double type = r < static_cast<int>(rows.size()) ? rows[r].first : 0;
            const double value = r < static_cast<int>(rows.size()) ? rows[r].second : 0;
            char text[96];
            std::snprintf(text, sizeof text, " 9 9 9 %g %g", type, value);
            line += text;
        }
        return name + "\r\n" + line + " \r\n\r\n";
    }
    void WriteScripts() {
        WriteFile("user/ruled/test/compiled/script_default.txt",
                  "[Script Default]\r\n\r\n" + Script("patrol", 1, {{1, 10}, {2, 20}}) +
                      Script("guard", 2, {{3, 300}, {0, 999}, {5, 500}, {-1, 7}, {6, 600}}) +
                      Script("last", 3, {{4, 40}}));
    }
    CInstance* Scripted(double number, double canmove = 1, double canattack = 1) {
        CInstance* u = Unit(100, 100);
        Var(u, iv::script_number) = number;
        Var(u, iv::canmove) = canmove;
        Var(u, iv::canattack) = canattack;
        Var(u, iv::script_start) = 1;
        Call(fn::ds_list_add, {Var(u, iv::script_type), 77});  // a script loaded before
        Perform(u, EVENT_OTHER, 25);
        return u;
    }
};

TEST_F(UnitScriptTest, TheRecordsUsedRowsLoadInRowOrder) {
    WriteScripts();
    CInstance* u = Scripted(2);
    EXPECT_EQ(Numbers(Var(u, iv::script_type)), (std::vector<double>{3, 5, 6}));
    EXPECT_EQ(Numbers(Var(u, iv::script_value)), (std::vector<double>{300, 500, 600}));
    EXPECT_EQ(Real(u, iv::script_number), 2);
    EXPECT_EQ(Real(u, iv::script_start), 1);
    // The last record of the file too.
    CInstance* last = Scripted(3);
    EXPECT_EQ(Numbers(Var(last, iv::script_type)), (std::vector<double>{4}));
}

TEST_F(UnitScriptTest, NoRecordNoFileOrAUnitThatCannotFightLoadsNothing) {
    const struct {
        const char* name;
        bool file;
        double number, canmove, canattack;
        double numberAfter, startAfter;
    } cases[] = {
        {"no such record", true, 9, 1, 1, 9, 1},
        {"no file", false, 2, 1, 1, 2, 1},
        {"cannot move", true, 2, 0, 1, 0, 0},
        {"cannot attack", true, 2, 1, 0, 0, 0},
        {"moves as 2", true, 2, 2, 1, 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.file)
            WriteScripts();
        else
            std::filesystem::remove(bundleRoot + "/user/ruled/test/compiled/script_default.txt");
        CInstance* u = Scripted(c.number, c.canmove, c.canattack);
        EXPECT_TRUE(Numbers(Var(u, iv::script_type)).empty());
        EXPECT_TRUE(Numbers(Var(u, iv::script_value)).empty());
        EXPECT_EQ(Real(u, iv::script_number), c.numberAfter);
        EXPECT_EQ(Real(u, iv::script_start), c.startAfter);
    }
}

}  // namespace
}  // namespace match_test
