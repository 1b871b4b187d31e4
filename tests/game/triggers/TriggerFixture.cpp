#include "game/triggers/TriggerFixture.h"

#include "Files/Object/Object_Instance.h"

using namespace wq;

namespace match_test {

void TriggerTest::SetUp() {
    MatchTest::SetUp();
    StartUnitMatch();
    Global(gv::iam) = 1;
    Global(gv::tickrate2) = 0;
    Debug(false);
}

CInstance* TriggerTest::NewTrigger() {
    return Make(obj::trigger);
}

void TriggerTest::AddRow(CInstance* trigger, InstanceVar kinds, InstanceVar table, const Value& kind,
                         std::initializer_list<Value> params) {
    const int32_t row = Call(fn::ds_list_size, {Slot(trigger, kinds)}).Int();
    Call(fn::ds_list_add, {Slot(trigger, kinds), kind});
    int32_t p = 0;
    for (const Value& v : params)
        Slot(trigger, table).Set(p++, row, v);
}

void TriggerTest::AddCondition(CInstance* trigger, const Value& kind, std::initializer_list<Value> params) {
    AddRow(trigger, iv::table_y_event, iv::table_x_event, kind, params);
    Call(fn::ds_list_add, {Var(trigger, iv::conditions), 0});
}

void TriggerTest::AddAction(CInstance* trigger, const Value& kind, std::initializer_list<Value> params) {
    AddRow(trigger, iv::table_y_action, iv::table_x_action, kind, params);
}

void TriggerTest::GoLive(CInstance* trigger) {
    Var(trigger, iv::dis_ingame) = 0;
}

void TriggerTest::NextTick(CInstance* trigger) {
    Global(gv::tickrate2) += 1;
    if (Eq(Var(trigger, iv::dis_ingame), 0)) Var(trigger, iv::frame_count) += 1;  // as the tick object counts
    Perform(trigger, EVENT_STEP, 0);
}

CInstance* TriggerTest::NewWaypoint(double tag, double x, double y) {
    CInstance* w = Make(obj::waypoint, x, y);
    Var(w, iv::u_id) = tag;
    return w;
}

CInstance* TriggerTest::WaypointOnCell(double tag, int c, int r) {
    // The inverse of the cell-centre arithmetic: the room point of the cell's centre.
    const double gx = c * 32 + 16, gy = r * 32 + 16;
    return NewWaypoint(tag, 5888 + (gx - gy), -1952 + gx / 2 + gy / 2 - 16);
}

CInstance* TriggerTest::TaggedUnit(double tag, double x, double y, double side, double str, double vehicle) {
    CInstance* u =
        NewUnit({.x = x, .y = y, .kind = 1, .side = side, .str = str, .fixedId = true, .uId = tag});
    Var(u, iv::vehicle) = vehicle;
    return u;
}

Value TriggerTest::RunScript(CInstance* trigger, CompiledCodeRoutine script,
                             std::initializer_list<Value> args) {
    Scope s("trigger_test", trigger, trigger);
    std::vector<Value> a(args);
    switch (a.size()) {
        case 1:
            return s.Script(script, {a[0]});
        case 2:
            return s.Script(script, {a[0], a[1]});
        case 3:
            return s.Script(script, {a[0], a[1], a[2]});
        case 4:
            return s.Script(script, {a[0], a[1], a[2], a[3]});
        case 5:
            return s.Script(script, {a[0], a[1], a[2], a[3], a[4]});
        default:
            return s.Script(script, {a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]});
    }
}

std::vector<std::string> TriggerTest::ConsoleLines() {
    return Texts(Of(obj::obj_console, iv::print_string));
}

std::vector<double> TriggerTest::ConsoleColours() {
    return Numbers(Of(obj::obj_console, iv::colour_string));
}

void TriggerTest::Debug(bool on) {
    Of(obj::obj_console, iv::print_debug) = on ? 1 : 0;
}

}  // namespace match_test
