// The rules editor's sidebar entry form: one draw event of obj_ruled with a sidebar definition open,
// at the top of the form (rule_start_a 0) and at its end (61), on the tests' match fixture with the
// recording device; and the form's row loop alone at the same positions. The definition is a new
// one (every value 0) with its three reference lists filled, so the rows draw their names.
//
//   game_bench --benchmark_filter=RulesForm
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Files/Function/Function_Direct.h"
#include "Files/Graphics/Graphics_Frame.h"
#include "Files/Graphics/Transforms.h"
#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Room/Room_Class.h"
#include "Files/Room/Room_Run.h"
#include "game/fixture/MatchFixture.h"
#include "rules_editor/forms/Form_Renderer.h"

using namespace wq;

namespace {

class RulesFormBench : public match_test::MatchTest {
public:
    void TestBody() override {}
    bool Open() {
        SetUp();
        StartUnitMatch();
        if (HasFatalFailure() || !CurrentRoom) return false;
        ruled = Make(obj::obj_ruled);
        if (!ruled) return false;
        PlaceMatchViews(0, 0);
        Editor();
        return true;
    }
    void Close() { TearDown(); }

    // One draw event of the editor, as the room's drawing makes it for view 0.
    void DrawEvent() {
        const ::RoomView& v = CurrentRoom->views[0];
        g_Frame.currentView = 0;
        GR_SetView2D(v.xview, v.yview, v.wview, v.hview, v.angle);
        Perform(ruled, EVENT_DRAW, 0);
        Drop();
    }
    // The sidebar form's loop alone, in a frame named after the event.
    void FormOnly() {
        draw_set_valign_direct(1);
        {
            Scope s("wql_Object_obj_ruled_Draw_0", ruled, ruled);
            forms::DrawLocals locals;
            forms::DrawForm(s, forms::kSidebarForm, locals);
        }
        Drop();
    }
    void Scroll(int32_t start) { Var(ruled, iv::rule_start_a) = start; }

    const std::vector<std::string>& Errors() const { return errors; }
    CInstance* ruled = nullptr;

private:
    void Drop() {
        draw.calls.clear();
        device.ClearLog();
    }
    Value List(std::initializer_list<Value> items) {
        const Value list = Call(fn::ds_list_create);
        for (const Value& v : items)
            Call(fn::ds_list_add, {list, v});
        return list;
    }
    // The editor's state with one new sidebar definition open in column 1, the field tables filled
    // by user event 0.
    void Editor() {
        for (InstanceVar v : {iv::r_sidebar_string, iv::r_sidebar_type, iv::r_sidebar_help, iv::r_unit_string,
                              iv::r_unit_type, iv::r_unit_help, iv::r_weapon_string, iv::r_weapon_type,
                              iv::r_weapon_help, iv::r_warhead_string, iv::r_warhead_type, iv::r_warhead_help,
                              iv::r_projectile_string, iv::r_projectile_type, iv::r_projectile_help,
                              iv::r_particle_string, iv::r_particle_type, iv::r_particle_help})
            Var(ruled, v) = List({});
        Perform(ruled, EVENT_OTHER, 10);
        for (InstanceVar v : {iv::tab_list_static, iv::tab_list_asso, iv::l_projectiles, iv::l_particles,
                              iv::panel_list, iv::sub_menu})
            Var(ruled, v) = List({});
        Var(ruled, iv::folder_list) = List({"Sidebar", "Units", "Weapons", "Strings", "Scripts", "Factions"});
        Var(ruled, iv::tab_list) = List({"Barracks"});
        Var(ruled, iv::tab_type) = List({0});
        Var(ruled, iv::l_sidebar) = List({"Barracks", "Factory"});
        Var(ruled, iv::l_units) = List({"Tank", "Jeep", "Rifleman"});
        Var(ruled, iv::l_weapons) = List({"Cannon"});
        Var(ruled, iv::l_warheads) = List({"Blurb", "Face"});
        for (int32_t kind = 0; kind < 6; ++kind)
            Var(ruled, iv::expand_array).Set(kind, 0);
        for (InstanceVar v : {iv::panel_type, iv::select_panel, iv::select_panel_prev, iv::hold_uid,
                              iv::side_select_index, iv::side_select_index_save, iv::side_select_index_time})
            Var(ruled, v) = -1;
        for (InstanceVar v : {iv::input_pos, iv::input_val, iv::hold_x, iv::hold_y, iv::y_sort_start,
                              iv::y_sort, iv::sub_menu_on, iv::sub_menu_x, iv::sub_menu_y, iv::s_width})
            Var(ruled, v) = 0;
        Var(ruled, iv::hold_string) = "";
        Var(ruled, iv::arraylength) = 256;
        Var(ruled, iv::active_tab) = 0;
        Var(ruled, iv::active_tab_type) = 0;
        Var(ruled, iv::active_tab_int) = 1;
        const Cell entry = Var(ruled, iv::entry);
        for (int32_t row = 255; row >= 0; --row)
            for (int32_t column = 1; column >= 0; --column)
                entry.Set(row, column, row == 0 ? Value(column == 1 ? "Barracks" : "") : Value(0));
        entry.Set(4, 1, 1);   // Build ID: Tank
        entry.Set(20, 1, 2);  // Unit ID: Jeep
        entry.Set(42, 1, 2);  // Sidebar ID: Factory
        entry.Set(64, 1, 1);  // Weapon ID: Cannon
        entry.Set(86, 1, 1);  // Description: Blurb
        ruled->visible = true;
        Drop();
    }
};

void Measure(benchmark::State& state, bool wholeEvent) {
    RulesFormBench match;
    if (!match.Open()) {
        state.SkipWithError("the match did not start");
        return;
    }
    match.Scroll(static_cast<int32_t>(state.range(0)));
    for (auto _ : state) {
        if (wholeEvent)
            match.DrawEvent();
        else
            match.FormOnly();
    }
    if (!match.Errors().empty()) state.SkipWithError(match.Errors().front().c_str());
    match.Close();
}

void BM_RulesForm_SidebarDrawEvent(benchmark::State& state) {
    Measure(state, true);
}
BENCHMARK(BM_RulesForm_SidebarDrawEvent)->Arg(0)->Arg(61)->Unit(benchmark::kMicrosecond);

void BM_RulesForm_SidebarRowLoop(benchmark::State& state) {
    Measure(state, false);
}
BENCHMARK(BM_RulesForm_SidebarRowLoop)->Arg(0)->Arg(61)->Unit(benchmark::kMicrosecond);

}  // namespace
