// The editor's placed unit: its id, its look from the production file, its step upkeep and the
// requests it sends (answered here by a loopback relay into the client), its input events, tint,
// panel opening and drawing.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>

#include "Files/Buffer/Buffer_Table.h"
#include "Files/Buffer/IBuffer.h"
#include "Files/DataStructures/DS_Tables.h"
#include "Files/Function/Function_Instance.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Run/Run_Phases.h"
#include "editor/Editor_Records.h"
#include "game/editor/EditorFixture.h"

using namespace wq;

namespace editor_test {
namespace {

constexpr double kSocket = 77;

class PlacedUnit : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        StartEditor();
        Global(gv::iam) = 3;
        Global(gv::drawcell) = 1;
        packets.clear();
    }

    // A placed unit of the class at the centre of cell (column, row), as Alarm 0 would leave it.
    CInstance* Unit(int column, int row, double type = 3, double uId = -1) {
        CInstance* u = Make(obj::unit_ed_placehold, CellX(column, row), CellY(column, row));
        Var(u, iv::unit_type) = type;
        Slot(u, bv::sprite_index) = type == 1 ? spr::spr_conyard_test : spr::test_inf;
        Var(u, iv::label) = "tank";
        if (uId >= 0) Var(u, iv::u_id) = uId;
        return u;
    }
    // The editor's cursor cell.
    void Cursor(double x, double y) {
        Var(editor, iv::mouse_xx_z) = x;
        Var(editor, iv::mouse_yy_z) = y;
    }
    void CursorOn(CInstance* u) { Cursor(Slot(u, bv::x).Real(), Slot(u, bv::y).Real()); }
    static void Press(CInstance* u) { Perform(u, EVENT_MOUSE, 53); }
    static void RightPress(CInstance* u) { Perform(u, EVENT_MOUSE, 54); }
    static void Release(CInstance* u) { Perform(u, EVENT_MOUSE, 56); }
    static void StepUnit(CInstance* u, int count = 1) {
        for (int i = 0; i < count; ++i)
            Perform(u, EVENT_STEP, 0);
    }
    // The fields of every captured message, then none are kept.
    std::vector<std::vector<uint32_t>> Sent() {
        std::vector<std::vector<uint32_t>> out;
        for (const auto& p : packets)
            out.push_back(U32s(p));
        packets.clear();
        return out;
    }
    // The loopback relay: every captured message comes back to the client as the server's copy.
    void Relay() {
        std::vector<std::vector<uint8_t>> sent = packets;
        packets.clear();
        for (std::vector<uint8_t> bytes : sent) {
            const uint32_t server = 2;
            std::memcpy(bytes.data(), &server, sizeof server);
            const int32_t buffer = Buffer_Create(static_cast<int32_t>(bytes.size()), 0, 1);
            std::memcpy(Buffer_Get(buffer)->Data(), bytes.data(), bytes.size());
            const int32_t map = DsMap_CreateFromPairs({{"type", 3, nullptr},
                                                       {"id", kSocket, nullptr},
                                                       {"buffer", static_cast<double>(buffer), nullptr}});
            AsyncLoadMap = map;
            for (int32_t id : IdsOf(obj::client_main))
                Perform(Instance_FindById(id), EVENT_OTHER, 68);
            AsyncLoadMap = -1;
            CallByName("ds_map_destroy", {map});
            Buffer_Delete(buffer);
        }
    }
    bool PanelOpen() const { return !IdsOf(obj::unit_ed_prop).empty(); }
};

// ---- Ids ----

TEST_F(PlacedUnit, IdsSkipEveryIdInUseAndUseUpWhatTheyTry) {
    EXPECT_EQ(Global(gv::placehold_uid).Get().Real(), 1);
    CInstance* first = Make(obj::unit_ed_placehold, 5888, -1970);
    EXPECT_EQ(Real(first, iv::u_id), 1);
    EXPECT_EQ(Global(gv::placehold_uid).Get().Real(), 2);
    EXPECT_EQ(Real(first, iv::current_angle), 0);
    EXPECT_EQ(Real(first, iv::turret_angle), 0);
    EXPECT_EQ(Real(first, iv::info_count), 60);
    EXPECT_EQ(Real(first, iv::info_dis), 1);
    EXPECT_EQ(Real(first, iv::scaleoffset), 2);

    Var(first, iv::u_id) = 3;
    CInstance* second = Make(obj::unit_ed_placehold, 5952, -1970);
    EXPECT_EQ(Real(second, iv::u_id), 2);
    Var(second, iv::u_id) = 4;
    Global(gv::placehold_uid) = 3;
    CInstance* third = Make(obj::unit_ed_placehold, 6016, -1970);
    EXPECT_EQ(Real(third, iv::u_id), 5);
    EXPECT_EQ(Global(gv::placehold_uid).Get().Real(), 6);

    // Before Alarm 0 the unit has no class: nothing is drawn.
    RecordCalls({"draw_sprite_ext"});
    Perform(third, EVENT_DRAW, 0);
    EXPECT_TRUE(CallsOf("draw_sprite_ext").empty());
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// ---- The production record ----

// A record line: the id, then `length` numbers, the given positions set.
std::string RecordText(const std::string& name, double id, std::map<int, double> values, int length = 152) {
    std::string text = name + "\r\n";
    char number[64];
    std::snprintf(number, sizeof number, "%g", id);
    text += number;
    for (int k = 1; k <= length; ++k) {
        std::snprintf(number, sizeof number, " %g", values.count(k) ? values[k] : 0.0);
        text += number;
    }
    return text + "\r\n\r\n";
}

TEST_F(PlacedUnit, AlarmTakesNameSpriteClassAndTurretFromTheRecord) {
    WriteFile("user/ruled/test/compiled/prod_default.txt",
              "[Prod Default]\r\n\r\n" + RecordText("Rifle", 1, {{3, 3.7}, {47, 1}, {48, 0}, {52, 12}}) +
                  RecordText("Twin", 2, {{3, 0}, {48, 8}}) + RecordText("Other twin", 2, {{3, 1}}) +
                  RecordText("Odd", 3, {{3, 21}, {48, -1}}) + RecordText("Arty", 4, {{3, 20}, {48, 6}}));
    struct Case {
        double cId;
        const char* label;
        int32_t sprite;
        double type, turret, hasTurret, offsetZ;
    };
    const Case cases[] = {
        {1, "Rifle", spr::test_inf, 3, spr::spr_nothing, 1, 12},  // first record, art 3.7
        {2, "Twin", spr::spr_empty, 0, 0, 0, 0},  // first of two equal ids, art 0, turret 8 kept
        {3, "Odd", spr::spr_empty, 0, 0, 0, 0},   // art 21, turret -1 kept
        {4, "Arty", spr::spr_artillery, 4, spr::spr_turret_art, 0, 0},  // the last record
        {9, "", spr::spr_empty, 0, spr::spr_nothing, 0, 0},             // no such id
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cId);
        CInstance* u = Make(obj::unit_ed_placehold, 5888, -1970);
        Var(u, iv::c_id) = c.cId;
        Slot(u, bv::visible) = 0;
        Perform(u, EVENT_ALARM, 0);
        EXPECT_EQ(std::string(Slot(u, iv::label).Get().Text()), c.label);
        EXPECT_EQ(Slot(u, bv::sprite_index).Real(), c.sprite);
        EXPECT_EQ(Real(u, iv::unit_type), c.type);
        EXPECT_EQ(Real(u, iv::turret_image), c.turret);
        EXPECT_EQ(Real(u, iv::hasturret), c.hasTurret);
        EXPECT_EQ(Real(u, iv::turret_offset_z), c.offsetZ);
        EXPECT_EQ(Slot(u, bv::visible).Real(), 1);
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(PlacedUnit, NoFileLeavesAVisibleUnitWithoutClassAndTheRulesetIsReadAtTheAlarm) {
    WriteProduction({match_test::Record("a", {{3, 3}})});
    CInstance* u = Make(obj::unit_ed_placehold, 5888, -1970);
    Var(u, iv::c_id) = 1;
    Var(Console(), iv::ruleset) = "missing";  // named after the unit's creation
    Perform(u, EVENT_ALARM, 0);
    EXPECT_EQ(Slot(u, bv::visible).Real(), 1);
    EXPECT_EQ(Real(u, iv::unit_type), 0);
    EXPECT_EQ(Real(u, iv::file), -1);
    EXPECT_TRUE(Unset(u, iv::label));
    EXPECT_EQ(Slot(u, bv::sprite_index).Real(), -1);
    Var(Console(), iv::ruleset) = "../test";  // not one plain name: nothing opens
    Perform(u, EVENT_ALARM, 0);
    EXPECT_EQ(Real(u, iv::unit_type), 0);
    Var(Console(), iv::ruleset) = "test";
    Perform(u, EVENT_ALARM, 0);
    EXPECT_EQ(Real(u, iv::unit_type), 3);
}

TEST_F(PlacedUnit, TheReaderStopsAtTheEndAndReadsOnlyUpToTheLastFieldAsked) {
    WriteProduction({match_test::Record("a", {{3, 7}}), match_test::Record("b", {{3, 8}, {52, 5}}),
                     match_test::Record("c", {})});
    RecordCalls({"file_text_read_real"});
    Scope s("test", Controller(), Controller());
    editor::ProductionRecord none = editor::ReadProductionRecord(s, 99, {editor::kFieldArt});
    EXPECT_TRUE(none.opened);
    EXPECT_FALSE(none.found);
    EXPECT_EQ(none.id.Real(), 0);
    EXPECT_STREQ(none.name.Text(), "");
    EXPECT_EQ(CallsOf("file_text_read_real").size(), 3u);  // one id per record, nothing after
    EXPECT_EQ(none.values.size(), 1u);
    EXPECT_EQ(none.values[0].Real(), 0);
    calls.clear();
    editor::ProductionRecord b =
        editor::ReadProductionRecord(s, 2, {editor::kFieldTurretOffsetZ, editor::kFieldArt});
    EXPECT_TRUE(b.found);
    EXPECT_EQ(std::string(b.name.Text()), "b");
    EXPECT_EQ(b.values[0].Real(), 5);
    EXPECT_EQ(b.values[1].Real(), 8);
    EXPECT_EQ(CallsOf("file_text_read_real").size(), 2u + 52u);
    Var(Console(), iv::ruleset) = "missing";
    EXPECT_FALSE(editor::ReadProductionRecord(s, 1, {3}).opened);
}

// ---- The step ----

TEST_F(PlacedUnit, EditorOffHidesTheUnitYetPinsTheStructureAngle) {
    CInstance* base = Unit(0, 0, 1);
    CInstance* rifle = Unit(1, 0, 3);
    Var(Controller(), iv::editing) = 0;
    Var(base, iv::current_angle) = 3;
    Var(rifle, iv::p_open) = 5;
    Var(rifle, iv::press) = 1;
    StepUnit(base);
    StepUnit(rifle);
    EXPECT_EQ(Slot(base, bv::visible).Real(), 0);
    EXPECT_EQ(Real(base, iv::current_angle), 75);  // 76 frames
    EXPECT_EQ(Real(rifle, iv::p_open), 5);         // editor-mode work stands still ...
    EXPECT_EQ(Real(rifle, iv::info_count), 59);    // ... the hold counter does not
}

TEST_F(PlacedUnit, ABodyTurnOfAStructureIsUndoneWhileATurretTurnLasts) {
    CInstance* base = Unit(0, 0, 1, 7);
    StepUnit(base);
    ASSERT_EQ(Real(base, iv::current_angle), 75);
    Var(base, iv::selected) = 1;
    Input({.wheelUp = true});
    StepUnit(base);
    HoldKey(82);
    StepUnit(base);
    HoldKey(82, false);
    const auto raw = packets;
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], (std::vector<uint32_t>{1, 104, 3, 7, 0, 0}));
    EXPECT_EQ(sent[1], (std::vector<uint32_t>{1, 104, 3, 7, 1, 0}));
    // Relayed: the body turns to 76, the turret to 1.
    packets = raw;
    Relay();
    EXPECT_EQ(Real(base, iv::current_angle), 76);
    EXPECT_EQ(Real(base, iv::turret_angle), 1);
    Input({});
    StepUnit(base);
    EXPECT_EQ(Real(base, iv::current_angle), 75);
    EXPECT_EQ(Real(base, iv::turret_angle), 1);
}

TEST_F(PlacedUnit, TheWheelWithRSendsOneTurnPerSelectedUnit) {
    CInstance* a = Unit(0, 0, 3, 11);
    CInstance* b = Unit(1, 0, 4, 12);
    CInstance* idle = Unit(2, 0, 3, 13);
    Var(a, iv::selected) = 1;
    Var(b, iv::selected) = 1;
    HoldKey(82);
    Input({.wheelUp = true, .wheelDown = true});
    for (CInstance* u : {a, b, idle})
        StepUnit(u);
    EXPECT_EQ(
        Sent(),
        (std::vector<std::vector<uint32_t>>{
            {1, 104, 3, 11, 1, 0}, {1, 104, 3, 11, 1, 1}, {1, 104, 3, 12, 1, 0}, {1, 104, 3, 12, 1, 1}}));
    // Locked, nothing is sent.
    Var(editor, iv::lock) = 1;
    StepUnit(a);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(PlacedUnit, ADragWaitsForAFreeCellAndRepeatsUntilTheMoveComesBack) {
    // Cells with y above 0: the message's fields are unsigned.
    CInstance* u = Unit(100, 100, 3, 21);
    CInstance* other = Unit(101, 100, 3, 22);
    Var(u, iv::selected) = 1;
    Var(u, iv::move) = 1;
    // Over the other unit's cell: nothing.
    CursorAtCell(101, 100);
    CursorOn(other);
    StepUnit(u);
    EXPECT_TRUE(Sent().empty());
    // Over a free cell: every step until the relayed move lands.
    CursorAtCell(102, 100);
    Cursor(CellX(102, 100), CellY(102, 100));
    StepUnit(u, 2);
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    const std::vector<uint32_t> move = {
        1, 105, 3, 21, static_cast<uint32_t>(CellX(102, 100)), static_cast<uint32_t>(CellY(102, 100))};
    EXPECT_EQ(sent[0], move);
    EXPECT_EQ(sent[1], move);
    StepUnit(u);
    Relay();
    EXPECT_EQ(Slot(u, bv::x).Real(), CellX(102, 100));
    EXPECT_EQ(Slot(u, bv::y).Real(), CellY(102, 100));
    StepUnit(u);
    EXPECT_TRUE(Sent().empty());
    // Locked: a drag over a free cell sends nothing.
    CursorAtCell(103, 100);
    Cursor(CellX(103, 100), CellY(103, 100));
    Var(editor, iv::lock) = 1;
    StepUnit(u);
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(PlacedUnit, DepthInfoBoxesAndTheLongHold) {
    CInstance* picked = Unit(0, 0, 3);
    CInstance* hovered = Unit(1, 0, 3);
    CInstance* rest = Unit(2, 0, 3);
    Var(picked, iv::selected) = 1;
    CursorOn(hovered);
    for (CInstance* u : {picked, hovered, rest})
        StepUnit(u);
    EXPECT_EQ(Slot(picked, bv::depth).Real(), -99999);
    EXPECT_EQ(Real(picked, iv::info_dis), 2);
    EXPECT_EQ(Real(hovered, iv::info_dis), 2);
    EXPECT_EQ(Slot(hovered, bv::depth).Real(), -Slot(hovered, bv::y).Real() + 32 - 1925);
    EXPECT_EQ(Real(rest, iv::info_dis), 1);
    // The grid cell the panel takes, from the grid origin.
    CInstance* origin = Instance_FindById(IdsOf(obj::grid_handle).front());
    const double xxx = Slot(rest, bv::x).Real() - Real(origin, iv::offset_x) + 16;
    const double yyy = Slot(rest, bv::y).Real() - Real(origin, iv::offset_y) + 16;
    EXPECT_EQ(Real(rest, iv::xx), std::floor(yyy / 32 + xxx / 64) * 32 + 16);
    EXPECT_EQ(Real(rest, iv::yy), std::floor(yyy / 32 - xxx / 64) * 32 + 16);
    // Held 60 steps on the picked unit: every box hides, and its release brings them back.
    Var(picked, iv::press) = 1;
    StepUnit(picked, 59);
    EXPECT_EQ(Real(rest, iv::info_dis), 1);
    StepUnit(picked);
    for (CInstance* u : {picked, hovered, rest})
        EXPECT_EQ(Real(u, iv::info_dis), 0);
    StepUnit(picked, 3);  // the counter goes on below 0
    Release(rest);        // another unit's release changes no box
    EXPECT_EQ(Real(hovered, iv::info_dis), 0);
    Release(picked);
    for (CInstance* u : {picked, hovered, rest})
        EXPECT_EQ(Real(u, iv::info_dis), 1);
    EXPECT_EQ(Real(picked, iv::info_count), 60);
    EXPECT_EQ(Real(picked, iv::press), 0);
}

// ---- Input ----

TEST_F(PlacedUnit, TheSecondPressDragsOpensOrRearmsByItsDelay) {
    const struct {
        int steps;
        bool opens;
        double pOpen;
    } cases[] = {{1, false, 30}, {2, true, 29}, {30, true, 1}, {31, false, 31}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps);
        DestroyAll(obj::unit_ed_prop);
        Var(editor, iv::lock) = 0;  // an open panel locks the editor
        CInstance* u = Unit(0, 0, 3);
        CursorOn(u);
        Press(u);
        EXPECT_EQ(Real(u, iv::selected), 1);
        EXPECT_EQ(Real(u, iv::move), 1);
        StepUnit(u, c.steps);
        Press(u);
        EXPECT_EQ(PanelOpen(), c.opens);
        EXPECT_EQ(Real(u, iv::p_open), c.pOpen);
        EXPECT_EQ(Real(u, iv::move), c.opens ? 0 : 1);
        Instance_Destroy(u);
    }
}

TEST_F(PlacedUnit, RightPressCyclesTheSideAndDeselects) {
    CInstance* u = Unit(0, 0, 3);
    CInstance* away = Unit(1, 0, 3);
    Var(u, iv::set_side) = 8;
    Var(u, iv::selected) = 1;
    Var(away, iv::selected) = 1;
    CursorOn(u);
    RightPress(u);
    RightPress(away);
    EXPECT_EQ(Real(u, iv::set_side), 0);
    EXPECT_EQ(Real(away, iv::set_side), 0);
    EXPECT_EQ(Real(away, iv::selected), 0);
    // Locked: the selection stays, the side still turns.
    Var(u, iv::selected) = 1;
    Var(editor, iv::lock) = 1;
    RightPress(u);
    EXPECT_EQ(Real(u, iv::selected), 1);
    EXPECT_EQ(Real(u, iv::set_side), 1);
}

TEST_F(PlacedUnit, OpenPanelHiddenLayerAndDelete) {
    CInstance* u = Unit(0, 0, 3);
    const int32_t uId = u->id;
    CursorOn(u);
    // With the property panel open neither a press nor Delete acts.
    CInstance* panel = Make(obj::unit_ed_prop);
    Press(u);
    EXPECT_EQ(Real(u, iv::selected), 0);
    Var(u, iv::selected) = 1;
    Perform(u, EVENT_KEYPRESS, 46);
    EXPECT_TRUE(Alive(uId));
    Instance_Destroy(panel);
    // A hidden layer ignores every input.
    Var(editor, iv::view_setting).Set(2, 0);
    Var(u, iv::set_side) = 2;
    Var(u, iv::selected) = 0;
    Press(u);
    RightPress(u);
    EXPECT_EQ(Real(u, iv::selected), 0);
    EXPECT_EQ(Real(u, iv::set_side), 2);
    Var(u, iv::selected) = 1;
    Perform(u, EVENT_KEYPRESS, 46);
    EXPECT_TRUE(Alive(uId));
    Var(editor, iv::view_setting).Set(2, 1);
    // Delete takes only the selected.
    CInstance* other = Unit(1, 0, 3);
    const int32_t otherId = other->id;
    Perform(other, EVENT_KEYPRESS, 46);
    EXPECT_TRUE(Alive(otherId));
    Perform(u, EVENT_KEYPRESS, 46);
    EXPECT_FALSE(Alive(uId));
}

// ---- Tint and the panel ----

TEST_F(PlacedUnit, TintIsTheLightCellPlusTheBaseCappedOnlyAbove) {
    const Value red = Of(obj::grid_light, iv::grid_red), green = Of(obj::grid_light, iv::grid_green);
    Call(fn::ds_grid_set, {red, 0, 0, 200});
    Call(fn::ds_grid_set, {green, 0, 0, -50});
    Call(fn::ds_grid_set, {red, 2, 0, 7});
    Var(Console(), iv::base_rgb_red) = 100;
    Var(Console(), iv::base_rgb_green) = 20;
    Var(Console(), iv::base_rgb_blue) = 0;
    CInstance* u = Make(obj::unit_ed_placehold, 5888, -1970);  // light cell (0, 0)
    EXPECT_EQ(Real(u, iv::red), 255);
    EXPECT_EQ(Real(u, iv::green), -30);
    CInstance* off = Make(obj::unit_ed_placehold, 5952, -1970);  // cell (1, -1): off the grid, reads (0, 0)
    EXPECT_EQ(Real(off, iv::red), 255);
    EXPECT_EQ(Real(off, iv::green), -30);
    CInstance* v = Make(obj::unit_ed_placehold, 5952, -1938);  // light cell (2, 0)
    EXPECT_EQ(Real(v, iv::red), 107);
    // Invisible: the tint stays, and no panel opens.
    Slot(v, bv::visible) = 0;
    Call(fn::ds_grid_set, {red, 2, 0, 9});
    Perform(v, EVENT_OTHER, 11);
    EXPECT_EQ(Real(v, iv::red), 107);
    Perform(v, EVENT_OTHER, 10);
    EXPECT_FALSE(PanelOpen());
}

TEST_F(PlacedUnit, ThePanelTakesTheCellCrosswise) {
    CInstance* u = Unit(0, 0, 3, 44);
    Var(u, iv::xx) = 48;
    Var(u, iv::yy) = 80;
    Var(u, iv::c_id) = 6;
    Var(u, iv::move) = 1;
    Perform(u, EVENT_OTHER, 10);
    ASSERT_TRUE(PanelOpen());
    CInstance* panel = Instance_FindById(IdsOf(obj::unit_ed_prop).front());
    EXPECT_EQ(Real(panel, iv::xx), 80);
    EXPECT_EQ(Real(panel, iv::yy), 48);
    EXPECT_EQ(Real(panel, iv::u_id), 44);
    EXPECT_EQ(Real(panel, iv::c_id), 6);
    EXPECT_EQ(Real(panel, iv::child), u->id);
    EXPECT_EQ(Real(u, iv::inst), panel->id);
    EXPECT_EQ(Real(u, iv::move), 0);
}

// ---- Drawing ----

class PlacedUnitDraw : public PlacedUnit {
protected:
    void SetUp() override {
        PlacedUnit::SetUp();
        RecordCalls({"draw_sprite_ext", "draw_rectangle", "draw_text", "draw_set_colour", "d3d_set_fog"});
        // View 0 over the cells the tests draw.
        Slot(Controller(), bv::view_xview, 0) = 5500;
        Slot(Controller(), bv::view_yview, 0) = -2500;
    }
    size_t Drawn(CInstance* u) {
        calls.clear();
        Perform(u, EVENT_DRAW, 0);
        return CallsOf("draw_sprite_ext").size();
    }
};

TEST_F(PlacedUnitDraw, LayersCullingAndNoEditor) {
    CInstance* u = Unit(0, 0, 3);
    Var(u, iv::info_dis) = 0;
    EXPECT_EQ(Drawn(u), 1u);
    Var(editor, iv::view_setting).Set(2, 0);  // "View Infantry" off
    EXPECT_EQ(Drawn(u), 0u);
    EXPECT_EQ(CallsOf("draw_set_colour"), (std::vector<std::string>{"16777215"}));
    CInstance* tank = Unit(1, 0, 4);
    Var(tank, iv::info_dis) = 0;
    EXPECT_EQ(Drawn(tank), 1u);
    Var(editor, iv::view_setting).Set(2, 1);
    Var(u, iv::unit_type) = 0;
    EXPECT_EQ(Drawn(u), 0u);
    Var(u, iv::unit_type) = 3;
    // Culling by x, and by the ground point rather than the lifted sprite.
    const double left = Slot(Controller(), bv::view_xview, 0).Real() - 200;
    const double top = Slot(Controller(), bv::view_yview, 0).Real() - 200;
    Slot(u, bv::x) = left;
    EXPECT_EQ(Drawn(u), 0u);
    Slot(u, bv::x) = left + 1;
    EXPECT_EQ(Drawn(u), 1u);
    Slot(u, bv::y) = top + 10;
    Var(u, iv::height) = 500;  // sprite far above the window: still drawn
    EXPECT_EQ(Drawn(u), 1u);
    Var(u, iv::height) = 0;
    Var(u, iv::fake_height) = 20;  // ground point above the window's top
    EXPECT_EQ(Drawn(u), 0u);
    // No editor: nothing, not even the colour.
    Var(u, iv::fake_height) = 0;
    DestroyAll(obj::editor_ui);
    EXPECT_EQ(Drawn(u), 0u);
    EXPECT_TRUE(CallsOf("draw_set_colour").empty());
}

TEST_F(PlacedUnitDraw, OutlinesAndTurret) {
    CInstance* u = Unit(0, 0, 3);
    Var(u, iv::info_dis) = 0;
    Var(Console(), iv::g_outline) = 0;
    Var(u, iv::selected) = 1;
    EXPECT_EQ(Drawn(u), 9u);  // white outline whatever the console says
    EXPECT_EQ(CallsOf("d3d_set_fog").size(), 2u);
    const std::string first = CallsOf("draw_sprite_ext")[0];
    EXPECT_NE(first.find(" 16777215 1"), std::string::npos) << first;
    Var(u, iv::selected) = 0.5;
    EXPECT_EQ(Drawn(u), 1u);
    Var(u, iv::selected) = 0;
    EXPECT_EQ(Drawn(u), 1u);
    Var(Console(), iv::g_outline) = 1;
    EXPECT_EQ(Drawn(u), 9u);
    Var(u, iv::hasturret) = 1;
    Var(u, iv::turret_image) = spr::spr_turret_4;
    EXPECT_EQ(Drawn(u), 18u);
    Var(u, iv::hasturret) = 0;
    EXPECT_EQ(Drawn(u), 9u);
}

TEST_F(PlacedUnitDraw, OverlayGateRowsCellsAndPanels) {
    CInstance* u = Unit(0, 0, 3, 5);
    Var(editor, iv::view_setting).Set(8, 1);
    const auto texts = [&](CInstance* unit) {
        Drawn(unit);
        std::vector<std::string> shown;
        for (const std::string& c : CallsOf("draw_text"))
            shown.push_back(c);
        return shown;
    };
    Var(u, iv::info_dis) = 1;
    std::vector<std::string> rows = texts(u);
    ASSERT_EQ(rows.size(), 10u);  // two rows, each a halo of four and the text
    EXPECT_NE(rows[4].find("Name: tank"), std::string::npos);
    EXPECT_NE(rows[9].find("Side: 0"), std::string::npos);
    const double g = Slot(u, bv::y).Real();
    const auto rects = CallsOf("draw_rectangle");
    ASSERT_EQ(rects.size(), 2u);
    char expect[128];
    std::snprintf(expect, sizeof expect, "%g %g %g %g 0", Slot(u, bv::x).Real() + 128, g - 192,
                  Slot(u, bv::x).Real() + 274, g - 128);
    EXPECT_EQ(rects[0], expect);

    const struct {
        double x, y;
        const char* cell;
    } cells[] = {{5888, -1970, "X: 0 Y: 0"},
                 {5952, -1970, "X: 1 Y: -1"},
                 {5888, -1938, "X: 1 Y: 1"},
                 {5900, -1970, "X: 0 Y: -1"}};
    Var(u, iv::info_dis) = 2;
    Var(u, iv::current_angle) = 9;
    for (const auto& c : cells) {
        SCOPED_TRACE(c.cell);
        Slot(u, bv::x) = c.x;
        Slot(u, bv::y) = c.y;
        rows = texts(u);
        ASSERT_EQ(rows.size(), 30u);
        EXPECT_NE(rows[14].find(c.cell), std::string::npos) << rows[14];
        EXPECT_NE(rows[19].find("Base Angle: 90"), std::string::npos);
        EXPECT_NE(rows[29].find("ID: 5"), std::string::npos);
        const auto panel = CallsOf("draw_rectangle");
        std::snprintf(expect, sizeof expect, "%g %g %g %g 1", c.x + 128, c.y - 320, c.x + 274, c.y - 128);
        EXPECT_EQ(panel[1], expect);
    }
    // Side 9 draws its ring and border black.
    Var(u, iv::set_side) = 9;
    texts(u);
    const auto colours = CallsOf("draw_set_colour");
    ASSERT_GE(colours.size(), 2u);
    EXPECT_EQ(colours[1], "0");
    // The gate: "View Object Info" off, or a picked tile.
    Var(editor, iv::view_setting).Set(8, 0);
    EXPECT_TRUE(texts(u).empty());
    Var(editor, iv::view_setting).Set(8, 1);
    Var(editor, iv::s_x) = 3;
    EXPECT_TRUE(texts(u).empty());
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace editor_test
