// The in-game HUD: one call of ingame_sys's draw event for view 0 (every pass) and one for view 1
// (the passes every view runs), on the tests' match fixture with the recording device and 2-D
// layer. The match: 8 sides of 200 units each (a quarter selected, eight of them aura units with
// three spokes, every unit in a control group), 9 scoreboard rows with the board open, 10
// objectives (half of them following a unit), 40 projectiles over seen cells and 5 chat lines
// with the message strip open. A frame at 60 steps a second has 16.7 ms for everything.
//
//   game_bench --benchmark_filter=Hud
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Files/Graphics/Graphics_Frame.h"
#include "Files/Graphics/Transforms.h"
#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Room/Room_Class.h"
#include "Files/Room/Room_Run.h"
#include "game/fixture/MatchFixture.h"

using namespace wq;

namespace {

constexpr int kSides = 8, kUnitsPerSide = 200, kAuraUnits = 8, kRows = 9, kObjectives = 10, kProjectiles = 40,
              kChatLines = 5;
constexpr double kVx = 5000, kVy = 1000;  // view 0's corner

class HudBench : public match_test::MatchTest {
public:
    void TestBody() override {}
    bool Open() {
        SetUp();
        Global(gv::iam) = 1;
        StartUnitMatch();
        if (HasFatalFailure() || !Controller() || !CurrentRoom) return false;
        ctrl = Controller();
        PlaceViews();
        Populate();
        return true;
    }
    void Close() { TearDown(); }

    // One call of the event as the room's drawing makes it for `view`.
    void DrawView(int32_t view) {
        const ::RoomView& v = CurrentRoom->views[view];
        g_Frame.currentView = view;
        GR_SetView2D(v.xview, v.yview, v.wview, v.hview, v.angle);
        Perform(ctrl, EVENT_DRAW, 0);
        draw.calls.clear();
        device.ClearLog();
    }

    // The script errors the calls reported (a call that fails measures the error path).
    const std::vector<std::string>& Errors() const { return errors; }

    CInstance* ctrl = nullptr;

private:
    // The match room's views 0 to 2, all shown, view 0 scrolled into the map.
    static void PlaceViews() {
        const struct {
            float x, y, w, h;
            int32_t px, py, pw, ph;
        } views[] = {
            {kVx, kVy, 1920, 1080, 0, 0, 1920, 1080},
            {11744, 0, 256, 1080, 1664, 0, 256, 1080},
            {0, 0, 256, 256, 1665, 1, 254, 254},
        };
        for (int i = 0; i < 3; ++i) {
            ::RoomView& v = CurrentRoom->views[i];
            v.enabled = true;
            v.xview = views[i].x;
            v.yview = views[i].y;
            v.wview = views[i].w;
            v.hview = views[i].h;
            v.xport = views[i].px;
            v.yport = views[i].py;
            v.wport = views[i].pw;
            v.hport = views[i].ph;
        }
    }
    static void Add(CInstance* owner, InstanceVar list, const Value& v) {
        Call(fn::ds_list_add, {Var(owner, list), v});
    }
    static void Clear(CInstance* owner, InstanceVar list) { Call(fn::ds_list_clear, {Var(owner, list)}); }

    void Populate() {
        Var(ctrl, iv::my_state) = 0;
        Var(ctrl, iv::paused) = 0;
        // Units on a 40 x 40 block of cells around the view's part of the map, side by side.
        std::vector<CInstance*> units;
        for (int n = 0; n < kSides * kUnitsPerSide; ++n) {
            const double x = 2800 + (n % 40) * 32 + 16, y = 2800 + (n / 40) * 32 + 16;
            CInstance* u =
                NewUnit({.x = x, .y = y, .kind = 1, .side = static_cast<double>(1 + n / kUnitsPerSide)});
            const struct {
                InstanceVar v;
                double value;
            } values[] = {
                {iv::isx, 5888 + (x - y)},
                {iv::isy, -1968 + x / 2 + y / 2},
                {iv::height, 0},
                {iv::floatbob, 0},
                {iv::real_offset, 0},
                {iv::c_image, spr::tank_1_i},
                {iv::c_calc_angle, 4},
                {iv::selected, n % 4 == 0 ? 1.0 : 0.0},
                {iv::selectable, 1},
                {iv::group, static_cast<double>(n % 10)},
                {iv::hp, 50.0 + n % 50},
                {iv::hpmax, 100},
                {iv::tar_x, 0},
                {iv::tar_y, 0},
                {iv::c_w, 1},
                {iv::c_h, 1},
                {iv::str, 0},
                {iv::hasaura, 0},
                {iv::isrepairing, 0},
                {iv::flash_alt, 0},
                {iv::harvester, 0},
            };
            for (const auto& v : values)
                Var(u, v.v) = v.value;
            Slot(u, bv::visible) = 1;
            units.push_back(u);
        }
        for (int k = 0; k < kAuraUnits; ++k) {
            const int n = k * kUnitsPerSide;  // selected: n % 4 == 0
            CInstance* u = units[static_cast<size_t>(n)];
            const double x = 2800 + (n % 40) * 32 + 16, y = 2800 + (n / 40) * 32 + 16;
            Var(u, iv::hasaura) = 1;
            Var(u, iv::auraradius) = 96;
            Var(u, iv::line_div) = 12;
            for (int spoke = 0; spoke < 3; ++spoke) {
                Add(u, iv::aura_angle, spoke * 40);
                Add(u, iv::aura_alpha, 0.6 - spoke * 0.2);
                Add(u, iv::aura_xorigin, x);
                Add(u, iv::aura_yorigin, y);
                Add(u, iv::aura_xreach, x + 96);
                Add(u, iv::aura_yreach, y);
            }
        }

        // The scoreboard open on nine rows.
        Var(ctrl, iv::tab_bar_real) = 0;
        const InstanceVar lists[] = {iv::player_name_list, iv::player_state, iv::destroyed_list,
                                     iv::loss_list,        iv::credit_list,  iv::status_list,
                                     iv::score_list,       iv::ping_list};
        for (InstanceVar list : lists)
            Clear(ctrl, list);
        for (int row = 0; row < kRows; ++row) {
            const Value values[] = {("Player " + std::to_string(row)).c_str(),
                                    0,
                                    row * 3,
                                    row * 2,
                                    1000 * row,
                                    row % 4,
                                    150 * row,
                                    16 + row};
            for (size_t k = 0; k < std::size(lists); ++k)
                Add(ctrl, lists[k], values[k]);
        }

        // Objectives: five in the view, five following units.
        for (int k = 0; k < kObjectives; ++k) {
            Add(ctrl, iv::obj_x, kVx + 200 + 150 * k);
            Add(ctrl, iv::obj_y, kVy + 300 + 60 * k);
            Add(ctrl, iv::obj_num, 1 + k);
            Add(ctrl, iv::obj_type,
                k < 5 ? -4.0 : static_cast<double>(units[static_cast<size_t>(k) * 37]->id));
        }

        // Projectiles of the three glow kinds over seen cells.
        for (int k = 0; k < kProjectiles; ++k) {
            const double x = 3000 + (k % 8) * 64, y = 3000 + (k / 8) * 64;
            CInstance* p = Make(obj::obj_proj, x, y);
            Var(p, iv::proj_id) = 1 + k % 3;
            Var(p, iv::height_temp_apply) = 40;
            Var(p, iv::calc_dir) = 0;
            Call(fn::ds_grid_set,
                 {Var(ctrl, iv::fog_grid), static_cast<int>(x / 32), static_cast<int>(y / 32), 1});
        }

        // The strip open with typed text, five chat lines.
        Var(ctrl, iv::message_on) = 1;
        Var(ctrl, iv::message_target) = 32;
        Var(ctrl, iv::message_real) = 32;
        Var(ctrl, iv::append_message) = 1;
        Slot(ctrl, bv::keyboard_string) = "on my way";
        Clear(ctrl, iv::chat_player);
        Clear(ctrl, iv::chat_string);
        for (int k = 0; k < kChatLines; ++k) {
            Add(ctrl, iv::chat_player, 1 + k);
            Add(ctrl, iv::chat_string, ("chat line number " + std::to_string(k)).c_str());
        }
        draw.calls.clear();
        device.ClearLog();
    }
};

void HudCall(benchmark::State& state, int32_t view) {
    HudBench match;
    if (!match.Open()) {
        state.SkipWithError("the match did not start");
        return;
    }
    for (auto _ : state)
        match.DrawView(view);
    if (!match.Errors().empty()) state.SkipWithError(match.Errors().front().c_str());
    match.Close();
}

void BM_Hud_ViewZeroCall(benchmark::State& state) {
    HudCall(state, 0);
}
BENCHMARK(BM_Hud_ViewZeroCall)->Unit(benchmark::kMillisecond);

void BM_Hud_ViewOneCall(benchmark::State& state) {
    HudCall(state, 1);
}
BENCHMARK(BM_Hud_ViewOneCall)->Unit(benchmark::kMillisecond);

}  // namespace
