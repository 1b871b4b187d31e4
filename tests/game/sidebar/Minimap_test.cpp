// User event 5: the minimap picture and the shroud, read back from the drawing calls it makes.
#include <gtest/gtest.h>

#include <sstream>

#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_Instance.h"
#include "game/sidebar/SidebarFixture.h"

using namespace wq;

namespace match_test {
namespace {

constexpr int kCells = 380;
constexpr int32_t kAqua = 16776960, kOlive = 32896;
constexpr int32_t Grey(int g) {
    return g * 65793;
}

struct Rect {
    int surface;  // 1 the picture, 2 the shroud
    int32_t colour;
    double x1, y1, x2, y2;
};

class SidebarMinimap : public SidebarTest {
protected:
    void SetUp() override {
        SidebarTest::SetUp();
        Set(iv::side_bound_x1) = 640;
        Set(iv::side_bound_x2) = 11360;
        Set(iv::side_bound_y1) = 640;
        Set(iv::side_bound_y2) = 7552;
        Var(Console(), iv::blend_multiplier) = 1;
    }
    Value Grid(InstanceVar v) { return Var(Controller(), v).Get(); }
    // A 3 x 3 block of one value around cell (i, j) of the map grid.
    void Block(int i, int j, double value) {
        CallByName("ds_grid_set_region", {Grid(iv::ds_grid), i - 1, j - 1, i + 1, j + 1, value});
    }
    void Cell(InstanceVar grid, int i, int j, double value) {
        Call(fn::ds_grid_set, {Grid(grid), i, j, value});
    }
    // Runs the event and reads every rectangle with the colour it was drawn in.
    std::vector<Rect> Paint() {
        calls.clear();
        RecordCalls({"draw_set_colour", "draw_rectangle", "surface_set_target", "draw_set_blend_mode", "surface_free"});
        UserEvent(5);
        std::vector<Rect> rects;
        int surface = 0;
        int32_t colour = -1;
        for (const std::string& c : calls) {
            std::istringstream in(c);
            std::string name;
            in >> name;
            if (name == "surface_set_target") ++surface;
            if (name == "draw_set_colour") in >> colour;
            if (name == "draw_set_blend_mode") blendModes.push_back(std::stoi(c.substr(name.size() + 1)));
            if (name == "draw_rectangle") {
                Rect r{surface, colour, 0, 0, 0, 0};
                in >> r.x1 >> r.y1 >> r.x2 >> r.y2;
                rects.push_back(r);
            }
        }
        return rects;
    }
    static const Rect& CellRect(const std::vector<Rect>& rects, int i, int j) { return rects.at(i * kCells + j); }
    std::vector<int> blendModes;
};

TEST_F(SidebarMinimap, CellsAreGreyByValueWithWaterEdgesAndDebris) {
    Block(10, 10, 95);
    Block(20, 20, 96);
    Block(30, 30, -40);
    Block(40, 40, -16);
    Cell(iv::water_grid, 50, 50, 1);
    Cell(iv::water_grid, 60, 60, 1);
    Cell(iv::ds_grid, 61, 60, 5);
    CInstance* debris = Make(obj::obj_debris, 32 * 190, 32 * 190);
    Var(debris, iv::my_bound_x1) = 640;
    Var(debris, iv::my_bound_x2) = 11360;
    Var(debris, iv::my_bound_y1) = 640;
    Var(debris, iv::my_bound_y2) = 7552;
    Cell(iv::fog_grid, 190, 190, 1);

    const std::vector<Rect> rects = Paint();
    ASSERT_EQ(rects.size(), static_cast<size_t>(kCells * kCells + 1 + 1 + 1));

    // Cell (190, 190) of the match bounds, a 2-pixel mark around (125.3, 128.6).
    const Rect& middle = CellRect(rects, 190, 190);
    EXPECT_EQ(middle.surface, 1);
    EXPECT_NEAR(middle.x1, 5248.0 / 10720 * 256 - 1, 1e-6);
    EXPECT_NEAR(middle.y1, 3472.0 / 6912 * 256 - 1, 1e-6);
    EXPECT_NEAR(middle.x2 - middle.x1, 2, 1e-6);
    EXPECT_NEAR(middle.y2 - middle.y1, 2, 1e-6);
    EXPECT_NEAR(CellRect(rects, 191, 190).x1 - middle.x1, 32 * 256 / 10720.0, 1e-6);

    const struct {
        int i, j;
        int32_t colour;
    } kColours[] = {
        {190, 190, Grey(64)}, {0, 0, Grey(64)},    {379, 379, Grey(64)}, {10, 10, Grey(254)},
        {20, 20, Grey(255)},  {30, 30, Grey(0)},   {40, 40, Grey(32)},   {9, 10, 0},
        {50, 50, kAqua},      {60, 60, 0},         {62, 60, 0},          {11, 12, 0},
    };
    for (const auto& c : kColours)
        EXPECT_EQ(CellRect(rects, c.i, c.j).colour, c.colour) << c.i << " " << c.j;

    // The debris mark comes after the terrain, in olive, on the same spot as its cell.
    const Rect& mark = rects[kCells * kCells];
    EXPECT_EQ(mark.surface, 1);
    EXPECT_EQ(mark.colour, kOlive);
    EXPECT_NEAR(mark.x1, middle.x1, 1e-6);
    EXPECT_NEAR(mark.y1, middle.y1, 1e-6);

    // The shroud: black all over, one hole at the fogged cell, in the subtract mode.
    const Rect& cover = rects[kCells * kCells + 1];
    EXPECT_EQ(cover.surface, 2);
    EXPECT_EQ(cover.colour, 0);
    EXPECT_EQ(std::vector<double>({cover.x1, cover.y1, cover.x2, cover.y2}), (std::vector<double>{0, 0, 256, 256}));
    const Rect& hole = rects.back();
    EXPECT_EQ(hole.surface, 2);
    EXPECT_NEAR(hole.x1, middle.x1, 1e-6);
    EXPECT_EQ(blendModes, (std::vector<int>{3, 0}));
    EXPECT_EQ(Get(iv::mmshow), 1);
    EXPECT_TRUE(Call(fn::surface_exists, {Var(Bar(), iv::surf)}).Truth());
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(SidebarMinimap, NoSpanMarksNothingAndEachRunMakesNewSurfaces) {
    Set(iv::side_bound_y2) = 640;
    Cell(iv::fog_grid, 5, 5, 1);
    const std::vector<Rect> first = Paint();
    ASSERT_EQ(first.size(), 1u) << "only the shroud's cover";
    EXPECT_EQ(first[0].surface, 2);
    const std::string surf = std::to_string(Var(Bar(), iv::surf).Int());
    const std::string shroud = std::to_string(Var(Bar(), iv::shroudsurf).Int());
    EXPECT_EQ(Get(iv::mmshow), 1);
    Paint();
    EXPECT_EQ(CallsOf("surface_free"), (std::vector<std::string>{surf, shroud})) << "the old surfaces are freed";
    EXPECT_TRUE(Call(fn::surface_exists, {Var(Bar(), iv::surf)}).Truth());
    EXPECT_TRUE(Call(fn::surface_exists, {Var(Bar(), iv::shroudsurf)}).Truth());
}

}  // namespace
}  // namespace match_test
