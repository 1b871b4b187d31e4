// The legacy tile built-ins over the running room: a new tile's fields, unknown ids, layers by
// depth, the search of tile_layer_find and the id lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Files/Background/Background_Class.h"
#include "Files/Background/Background_Main.h"
#include "Files/Function/Function_Draw.h"
#include "Files/Function/Function_Frame.h"
#include "Files/Function/Function_Table.h"
#include "Files/Room/Room_Run.h"
#include "Files/Runner/Runner_Reset.h"

namespace {

std::vector<std::string>& Reports() {
    static std::vector<std::string> reports;
    return reports;
}

class TileBuiltins : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime_ResetAll();
        Reports().clear();
        Builtin_SetErrorReporter([](const char* text) { Reports().emplace_back(text); });
        Function_Draw_Register();
        Background_Init();
        back = Background_CreateEmpty();
        Background_Get(back)->CreateColour(64, 64, 0xFFFFFF, true);
        room = new CLiveRoom();
        Run_SetCurrentRoom(room);
    }
    void TearDown() override { Runtime_ResetAll(); }

    // The built-in's result: a real, the reals of an array, or nothing (undefined).
    struct Result {
        bool defined = false;
        double real = 0;
        std::vector<double> array;
    };
    Result Call(const char* name, std::vector<double> args) {
        int id = -1;
        EXPECT_TRUE(Function_Find(name, &id)) << name;
        std::vector<ScriptValue> values(args.size());
        for (size_t i = 0; i < args.size(); ++i)
            ScriptValue_MakeReal(&values[i], args[i]);
        ScriptValue v;
        ScriptValue_SetUndefined(&v);
        if (id >= 0)
            Function_CallByIndexArray(nullptr, nullptr, &v, static_cast<int>(values.size()), id,
                                      values.data());
        Result r;
        r.defined = !v.Is(ValueKind::Undefined);
        if (v.Is(ValueKind::Real)) r.real = v.real;
        if (v.Is(ValueKind::Array))
            for (int32_t i = 0; i < v.arr->rows[0].length; ++i)
                r.array.push_back(v.arr->rows[0].items[i].real);
        ScriptValue_Release(&v);
        return r;
    }
    double Real(const char* name, std::vector<double> args) { return Call(name, std::move(args)).real; }
    // A w x h tile of the background at (x, y) and that depth; its id.
    double Add(double x, double y, double depth, double w = 16, double h = 16) {
        return Real("tile_add", {double(back), 0, 0, w, h, x, y, depth});
    }

    int32_t back = -1;
    CLiveRoom* room = nullptr;
};

TEST_F(TileBuiltins, ANewTileHasTheDefaultsAndTheNextId) {
    double first = Add(10, 20, 1000), second = Add(0, 0, 5);
    EXPECT_EQ(second, first + 1);
    const struct {
        const char* getter;
        double value;
    } fields[] = {
        {"tile_get_x", 10},           {"tile_get_y", 20},
        {"tile_get_width", 16},       {"tile_get_depth", 1000},
        {"tile_get_xscale", 1},       {"tile_get_yscale", 1},
        {"tile_get_blend", 16777215}, {"tile_get_alpha", 1},
        {"tile_get_visible", 1},      {"tile_get_background", double(back)},
    };
    for (const auto& f : fields)
        EXPECT_EQ(Real(f.getter, {first}), f.value) << f.getter;
    EXPECT_TRUE(Reports().empty());

    EXPECT_EQ(Real("tile_add", {double(back + 7), 0, 0, 1, 1, 0, 0, 0}), -1);
    EXPECT_EQ(Reports(), std::vector<std::string>{"Background does not exist."});
}

TEST_F(TileBuiltins, UnknownIdsAreReportedAndChangeNothing) {
    Add(0, 0, 0);
    const struct {
        const char* name;
        std::vector<double> args;
    } cases[] = {
        {"tile_get_x", {12345}},          {"tile_get_visible", {12345}}, {"tile_set_position", {12345, 1, 1}},
        {"tile_set_alpha", {12345, 0.5}}, {"tile_delete", {12345}},
    };
    for (const auto& c : cases) {
        Reports().clear();
        Result r = Call(c.name, c.args);
        EXPECT_EQ(Reports(), std::vector<std::string>{"Tile does not exist."}) << c.name;
        if (r.defined) {
            EXPECT_EQ(r.real, 0) << c.name;  // the getters answer 0
        }
    }
    EXPECT_EQ(Real("tile_get_x", {12345}), 0);
    EXPECT_EQ(Real("tile_get_count", {}), 1);
    EXPECT_EQ(Real("tile_exists", {12345}), 0);
}

TEST_F(TileBuiltins, SettersAndLayersByDepth) {
    double a = Add(0, 0, 1000), b = Add(32, 0, 1000), c = Add(64, 0, 50);
    Call("tile_layer_hide", {1000});
    EXPECT_EQ(Real("tile_get_visible", {a}), 0);
    EXPECT_EQ(Real("tile_get_visible", {b}), 0);
    EXPECT_EQ(Real("tile_get_visible", {c}), 1);
    Call("tile_layer_show", {1000});
    EXPECT_EQ(Real("tile_get_visible", {b}), 1);

    Call("tile_layer_shift", {1000, 5, -5});
    EXPECT_EQ(Real("tile_get_x", {b}), 37);
    EXPECT_EQ(Real("tile_get_y", {a}), -5);
    EXPECT_EQ(Real("tile_get_x", {c}), 64);

    Call("tile_set_blend", {c, -1});
    EXPECT_EQ(Real("tile_get_blend", {c}), -1);  // a signed 32-bit number
    Call("tile_set_alpha", {c, 3});
    EXPECT_EQ(Real("tile_get_alpha", {c}), 3);  // not clamped
    Call("tile_set_region", {c, 1, 2, 3, 4});
    EXPECT_EQ(Real("tile_get_top", {c}), 2);
    EXPECT_EQ(Real("tile_get_height", {c}), 4);

    Call("tile_layer_depth", {1000, 50});
    EXPECT_EQ(Call("tile_get_ids_at_depth", {50}).array, (std::vector<double>{a, b, c}));
    Call("tile_delete", {a});
    EXPECT_EQ(Real("tile_get_id", {0}), b);  // indices close up behind a deleted tile
    EXPECT_EQ(Real("tile_get_id", {2}), -1);
    Call("tile_layer_delete_at", {50, 40, 8});  // inside b only
    EXPECT_EQ(Call("tile_get_ids", {}).array, (std::vector<double>{c}));
    Call("tile_layer_delete", {50});
    EXPECT_EQ(Real("tile_get_count", {}), 0);
}

TEST_F(TileBuiltins, FindTakesTheNearestCentreAndTheFirstOnTies) {
    double left = Add(0, 0, 7, 20, 20), right = Add(10, 0, 7, 20, 20), other = Add(0, 0, 8, 40, 40);
    const struct {
        double depth, x, y, found;
    } cases[] = {
        {7, 15, 10, left},                    // centres 10 and 20 are equally far: the first added
        {7, 12, 10, left},                    // nearer the left centre
        {7, 19, 10, right},                   // nearer the right centre
        {7, 29.5, 5, right}, {7, 30, 5, -1},  // the right edge (x + width) is outside
        {7, -0.5, 5, -1},    {8, 5, 5, other}, {9, 5, 5, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Real("tile_layer_find", {c.depth, c.x, c.y}), c.found) << c.x << ", " << c.y;
    // Scaled boxes.
    Call("tile_set_scale", {right, 2, 1});
    EXPECT_EQ(Real("tile_layer_find", {7, 45, 5}), right);
}

// The search goes through an index by depth; every way a tile's depth or box can change, and
// every way tiles come and go, must reach it. A long random run against a plain scan of the tiles.
TEST_F(TileBuiltins, FindFollowsEveryChangeToTheTiles) {
    auto scan = [&](float depth, float x, float y) -> double {
        int32_t best = -1;
        float bestDistance = 0;
        for (size_t i = 0; i < room->TileCount(); ++i) {
            const RoomTile& t = room->TileAt(static_cast<int32_t>(i));  // the holes left open
            const float w = static_cast<float>(t.width) * t.xscale, h = static_cast<float>(t.height) * t.yscale;
            if (t.depth != depth || !(t.x <= x && x < t.x + w && t.y <= y && y < t.y + h)) continue;
            const float cx = t.x + w * 0.5f - x, cy = t.y + h * 0.5f - y, d = cx * cx + cy * cy;
            if (best < 0 || d < bestDistance) {
                best = static_cast<int32_t>(i);
                bestDistance = d;
            }
        }
        return best < 0 ? -1 : room->TileAt(best).id;
    };
    uint32_t seed = 12345;
    auto next = [&](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    std::vector<double> ids;
    auto some = [&] { return ids.empty() ? -1.0 : ids[next(static_cast<uint32_t>(ids.size()))]; };
    auto depth = [&] { return static_cast<double>(next(4)); };
    int found = 0;
    for (int step = 0; step < 4000; ++step) {
        switch (next(14)) {
            case 0: case 1: case 2:
                ids.push_back(Add(next(64), next(64), depth(), 1 + next(24), 1 + next(24)));
                break;
            case 3: Call("tile_delete", {some()}); break;
            case 4: Call("tile_set_depth", {some(), depth()}); break;
            case 5: Call("tile_set_position", {some(), double(next(64)), double(next(64))}); break;
            case 6: Call("tile_set_scale", {some(), 0.5 * (1 + next(4)), 0.5 * (1 + next(4))}); break;
            case 7: Call("tile_set_region", {some(), 0, 0, double(1 + next(24)), double(1 + next(24))}); break;
            case 8: Call("tile_layer_shift", {depth(), double(next(9)) - 4, double(next(9)) - 4}); break;
            case 9: if (next(8) == 0) Call("tile_layer_depth", {depth(), depth()}); break;
            case 10: if (next(16) == 0) Call("tile_layer_delete", {depth()}); break;
            case 11: Call("tile_layer_delete_at", {depth(), double(next(64)), double(next(64))}); break;
            case 12: room->SortTiles(); break;
            default: Call("tile_set_blend", {some(), double(next(255))}); break;
        }
        for (int q = 0; q < 4; ++q) {
            const float d = static_cast<float>(depth()), x = static_cast<float>(next(80)), y = static_cast<float>(next(80));
            const double want = scan(d, x, y);
            found += want >= 0;
            ASSERT_EQ(Real("tile_layer_find", {d, x, y}), want) << "step " << step << " at " << x << ", " << y;
        }
    }
    EXPECT_GT(found, 1000);  // the run finds tiles, not only misses
    // Tiles pushed in bulk, as a room start places its own, are found too.
    RoomTile placed;
    placed.width = placed.height = 8;
    placed.depth = 9;
    placed.id = 999999;
    room->Tiles().push_back(placed);
    EXPECT_EQ(Real("tile_layer_find", {9, 4, 4}), 999999);
}

TEST_F(TileBuiltins, IdListsInIndexOrder) {
    // A room without tiles leaves the result as it was.
    EXPECT_FALSE(Call("tile_get_ids", {}).defined);
    EXPECT_FALSE(Call("tile_get_ids_at_depth", {0}).defined);
    double a = Add(0, 0, 3), b = Add(0, 0, 4), c = Add(0, 0, 3);
    EXPECT_EQ(Call("tile_get_ids", {}).array, (std::vector<double>{a, b, c}));
    EXPECT_EQ(Call("tile_get_ids_at_depth", {3}).array, (std::vector<double>{a, c}));
    EXPECT_EQ(Call("tile_get_ids_at_depth", {99}).array, (std::vector<double>{0}));
    // Any argument is the wrong count.
    Result r = Call("tile_get_ids", {1});
    EXPECT_FALSE(r.defined);
    EXPECT_EQ(Reports(), std::vector<std::string>{"Incorrect argument count"});
}

}  // namespace
