// The rules editor's forms: one draw event of obj_ruled per definition kind at the top of the form
// and at its end, on the recording device and on the headless GL device; and, for the sidebar entry
// form, the draw event and its row loop alone with the form's reference rows naming definitions.
//
// The per-kind runs use an editor made by its create event, with one new definition of each kind
// made by the tree's folder menu (user event 2), as the end-to-end tests do: the active tab picks
// the kind, rule_start_a the position (0, and the row count less 27, the last the mouse wheel
// reaches). On the GL device each run is a whole frame: the event, the batch flushed and the frame
// finished; run it with LIBGL_ALWAYS_SOFTWARE=1 for the software rasteriser.
//
//   game_bench --benchmark_filter=RulesForm
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Files/Function/Function_Direct.h"
#include "Files/Function/Function_Instance.h"
#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Graphics/Graphics_Frame.h"
#include "Files/Graphics/Texture_Table.h"
#include "Files/Graphics/Transforms.h"
#include "Files/Graphics_API/DeviceTexture.h"
#include "Files/Graphics_API/Device_Display.h"
#include "Files/Graphics_API/VertexBatcher.h"
#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Room/Room_Class.h"
#include "Files/Room/Room_Run.h"
#include "Host/Host_GLDevice.h"
#include "game/fixture/HeadlessGL.h"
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
    // A fresh editor with one new definition of each kind, its tabs in kind order, shown.
    bool OpenNewDefinitions() {
        SetUp();
        StartUnitMatch();
        if (HasFatalFailure() || !CurrentRoom) return false;
        for (int32_t id : IdsOf(obj::obj_ruled))
            Instance_Destroy(Instance_FindById(id));
        ruled = Make(obj::obj_ruled);
        if (!ruled) return false;
        PlaceMatchViews(0, 0);
        for (int32_t kind = 0; kind < 6; ++kind) {
            Var(ruled, iv::side_select_type) = 0;
            Var(ruled, iv::side_select_index_r) = kind;
            Perform(ruled, EVENT_OTHER, 12);
        }
        ruled->visible = true;
        Drop();
        return errors.empty() && Texts(Var(ruled, iv::tab_list).Get()).size() == 6;
    }
    // The tab of `kind` open at its first (false) or last (true) scroll position.
    void Show(int32_t kind, bool last) {
        Var(ruled, iv::active_tab) = kind;
        Var(ruled, iv::active_tab_int) = kind + 1;
        Var(ruled, iv::active_tab_type) = kind;
        const int32_t rows = static_cast<int32_t>(Texts(Var(ruled, kLabels[kind]).Get()).size());
        Var(ruled, iv::rule_start_a) = last ? std::max(0, rows - 27) : 0;
    }
    // The game's textures move to a headless GL device of the room's size; false without EGL.
    bool UseGLDevice() { return fixture::UseHeadlessGL(gl_, 1920, 1080); }
    // One frame on the GL device: the draw event, the batch flushed, the frame ended and finished.
    void GLFrame() {
        Start_Frame();
        DrawEvent();
        GraphicsFlush();
        End_Frame(false);
        glFinish();
    }
    void Close() {
        TearDown();  // resets every area while a GL device still stands
        gl_.reset();
    }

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
    static constexpr InstanceVar kLabels[] = {iv::r_sidebar_string,    iv::r_unit_string,
                                              iv::r_weapon_string,     iv::r_warhead_string,
                                              iv::r_projectile_string, iv::r_particle_string};
    std::unique_ptr<GfxDevice> gl_;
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

// One draw event of kind range(0) at its first (range(1) 0) or last (1) scroll position.
void MeasureKind(benchmark::State& state, bool gl) {
    RulesFormBench match;
    if (!match.OpenNewDefinitions()) {
        state.SkipWithError("the editor's new definitions were not made");
        match.Close();
        return;
    }
    if (gl && !match.UseGLDevice()) {
        state.SkipWithError("no headless OpenGL (EGL surfaceless)");
        match.Close();
        return;
    }
    match.Show(static_cast<int32_t>(state.range(0)), state.range(1) != 0);
    for (auto _ : state) {
        if (gl)
            match.GLFrame();
        else
            match.DrawEvent();
    }
    if (!match.Errors().empty()) state.SkipWithError(match.Errors().front().c_str());
    match.Close();
}

void KindArgs(benchmark::internal::Benchmark* b) {
    b->ArgNames({"kind", "last"});
    for (int64_t kind = 0; kind < 6; ++kind)
        for (int64_t last : {0, 1})
            b->Args({kind, last});
}

void BM_RulesForm_KindDrawEvent(benchmark::State& state) {
    MeasureKind(state, false);
}
BENCHMARK(BM_RulesForm_KindDrawEvent)->Apply(KindArgs)->Unit(benchmark::kMicrosecond);

void BM_RulesForm_KindDrawEventGL(benchmark::State& state) {
    MeasureKind(state, true);
}
BENCHMARK(BM_RulesForm_KindDrawEventGL)
    ->Apply(KindArgs)
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace
