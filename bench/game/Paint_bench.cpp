// One elevation stroke of the map editor's terrain brush (editor_ui user event 4): 15 x 15 cells
// raised to 8 levels on the full-size start map m012, loaded through load_1. Every iteration
// strips and rebuilds the same columns (nine pieces per cell), so each one does the same work.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Instance.h"
#include "game/match/ControllerFixture.h"

using namespace wq;

namespace {

class PaintBench : public match_test::ControllerTest {
public:
    void TestBody() override {}
    bool Open() {
        SetUp();
        StartMatch();
        if (HasFatalFailure() || !Controller() || IdsOf(obj::grid_light).size() != 1) return false;
        std::filesystem::copy_file(std::string(ISOFRONT_CONTENT_DIR) + "/m012.txt", bundleRoot + "/m012.txt");
        Var(Console(), iv::version) = 2;
        Var(Console(), iv::proceed_load) = 1;
        Var(Console(), iv::load_map) = "m012";
        Global(gv::development) = 0;
        Make(obj::load_bar_draw);
        CInstance* loader = Make(obj::load_1);
        for (int a = 0; a <= 8; ++a)
            Perform(loader, EVENT_ALARM, a);
        Var(Controller(), iv::editing) = 1;
        editor = Make(obj::editor_ui);
        return editor != nullptr;
    }
    void Close() { TearDown(); }
    void Stroke() {
        // The middle of the map, cell (190, 190).
        Var(editor, iv::mouse_xx_c) = 5888;
        Var(editor, iv::mouse_yy_c) = 16 * 380 - 1952;
        Var(editor, iv::set_w) = 8;
        Var(editor, iv::set_h) = 8;
        Var(editor, iv::tile_set_c) = 5;
        Var(editor, iv::s_x_c) = 1;
        Var(editor, iv::s_y_c) = 0;
        Var(editor, iv::cliff) = 8;
        Perform(editor, EVENT_OTHER, 14);
    }
    CInstance* editor = nullptr;
};

void BM_PaintElevation15x15Cliff8_m012(benchmark::State& state) {
    PaintBench match;
    if (!match.Open()) {
        state.SkipWithError("the match did not start");
        return;
    }
    match.Stroke();  // the columns stand at 8 from here on
    for (auto _ : state)
        match.Stroke();
    match.Close();
}
BENCHMARK(BM_PaintElevation15x15Cliff8_m012)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
