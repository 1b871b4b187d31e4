// Saving a map: the writer's bytes on a small map read in through the loaders, the tiles it
// deletes, the light rebuild, the teardown and the atomic replace.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Instance.h"
#include "game/match/ControllerFixture.h"

using namespace wq;

namespace match_test {
namespace {

std::string G(double v) {
    char text[64];
    snprintf(text, sizeof text, "%g ", v);
    return text;
}

// The text form of a 380 x 380 grid of real zeros.
std::string ZeroGrid() {
    std::string t = "5A0200007C0100007C010000";
    t.reserve(t.size() + 380 * 380 * 24);
    for (int i = 0; i < 380 * 380; ++i)
        t += "000000000000000000000000";
    return t;
}

std::string Record(int c, int r, double left, double top, int background, int h, std::vector<double> cliffs = {}) {
    std::string line = G(5888 + 32 * (c - r)) + G(16 * (c + r) - 1952) + G(left) + G(top) + G(c) + G(r) +
                       G(background) + G(16 * (c + r) - 1968) + G(h);
    for (double v : cliffs)
        line += G(v);
    return line + "\r\n";
}

class MapSave : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        StartMatch();
        ctrl = Controller();
        ASSERT_NE(ctrl, nullptr);
        // The controller's grid_handle made its path grids and grid_light with its light grids.
        ASSERT_FALSE(IdsOf(obj::grid_handle).empty());
        ASSERT_EQ(IdsOf(obj::grid_light).size(), 1u);
        Var(Console(), iv::version) = 2;
        Var(Console(), iv::proceed_load) = 1;
        Global(gv::development) = 0;
    }
    void Load(const std::string& name, const std::string& text) {
        std::ofstream(bundleRoot + "/" + name + ".txt", std::ios::binary) << text;
        Var(Console(), iv::load_map) = name.c_str();
        Make(obj::load_bar_draw);
        CInstance* loader = Make(obj::load_1);
        for (int a = 0; a <= 8; ++a)
            Perform(loader, EVENT_ALARM, a);
    }
    std::string Saved(const std::string& name) {
        std::ifstream in(SavePath(name + ".txt"), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    bool Logged(const std::string& part) const { return trace.Has(part) || message.Has(part); }

    CInstance* ctrl = nullptr;
};

std::string Properties() {
    std::string t = "[Map Properties]\r\n";
    for (int i = 0; i < 190; ++i)
        t += G(i == 5 ? 2345.68 : i == 4 ? 0 : i * 0.25);
    return t + "\r\ndefault\r\nA small map\r\n2 \r\n\r\n";
}

TEST_F(MapSave, ASmallMapReadInIsWrittenBackByteForByte) {
    const std::string zero = ZeroGrid();
    const std::string kept = Record(2, 3, 0, 0, 12, 0) + Record(4, 4, 64, 32, 13, 2, {1, 2, 3, 4});
    const std::string grass = Record(5, 5, 0, 0, 8, 0);
    const std::string instances =
        "[Light Instances]\r\n\r\n0 \r\n\r\n"
        "[Resource Instances]\r\n\r\n1 \r\n5 320 160 \r\n\r\n"
        "[Trigger Instances]\r\n\r\n2 \r\n3 64 96 1 0 2 1 1 10 11 5 20 21 22 23 24 2 30 \r\n4 0 0 0 1 0 0 \r\n\r\n"
        "[Waypoint Instances]\r\n\r\n0 \r\n\r\n"
        "[Foliage Instances]\r\n\r\n1 \r\n1 5 6 2 \r\n\r\n"
        "[Unit Instances]\r\n\r\n1 \r\n7 640 320 2 15 1 90 45 2 0 \r\n\r\n"
        "[Soundscape Instances]\r\n\r\n0 \r\n";
    const std::string lights = "[Light Mapping]\r\n\r\n" + zero + "\r\n" + zero + "\r\n" + zero + "\r\n\r\n";
    Load("small", Properties() + "[Tile Data]\r\n" + kept + grass + "\r\n" + lights + instances);
    ASSERT_TRUE(errors.empty()) << errors.front();
    const double grassTile = Call(fn::ds_grid_get, {Var(ctrl, iv::layer_0), 5, 5}).Real();
    const double raisedTile = Call(fn::ds_grid_get, {Var(ctrl, iv::layer_0), 4, 4}).Real();
    const double cliffTile = Call(fn::ds_grid_get, {Var(ctrl, iv::layer_1), 4, 4}).Real();
    // A flat cliff_1_b piece: deleted, not written.
    const double y = 16 * 12 - 1952, x = 5888;
    for (double found; (found = Call(fn::tile_layer_find, {-y, x, y}).Real()) != -1;)
        Call(fn::tile_delete, {found});
    const double cliffOnGround = Call(fn::tile_add, {14, 0, 0, 64, 32, x - 32, y - 16, -y}).Real();

    Var(Console(), iv::save_map) = "copy";
    Perform(ctrl, EVENT_OTHER, 11);

    // Records follow the order a with block visits the instances: the last made first.
    std::string written = instances;
    const std::string first = "3 64 96 1 0 2 1 1 10 11 5 20 21 22 23 24 2 30 \r\n", second = "4 0 0 0 1 0 0 \r\n";
    written.replace(written.find(first + second), first.size() + second.size(), second + first);
    const std::string expected = Properties() + "[Tile Data]\r\n" + kept + "\r\n" + lights + written;
    const std::string saved = Saved("copy");
    ASSERT_EQ(saved.size(), expected.size());
    size_t at = 0;
    while (at < saved.size() && at < expected.size() && saved[at] == expected[at]) ++at;
    EXPECT_EQ(at, expected.size()) << "differs at " << at << ": saved \"" << saved.substr(at > 60 ? at - 60 : 0, 160)
                                   << "\" expected \"" << expected.substr(at > 60 ? at - 60 : 0, 160) << "\"";
    EXPECT_TRUE(Call(fn::tile_exists, {grassTile}).Truth());
    for (double t : {raisedTile, cliffTile, cliffOnGround})
        EXPECT_FALSE(Call(fn::tile_exists, {t}).Truth()) << t;
    // The match is taken down, the controller last, and the saved map is the next to load.
    EXPECT_EQ(Controller(), nullptr);
    EXPECT_TRUE(IdsOf(obj::trigger).empty());
    EXPECT_TRUE(IdsOf(obj::debris).empty());
    EXPECT_STREQ(Var(Console(), iv::load_map).Get().Text(), "copy");
    EXPECT_EQ(Real(Console(), iv::mem_ed), 1);
    EXPECT_FALSE(std::filesystem::exists(SavePath("copy.txt.tmp")));
}

TEST_F(MapSave, LightsAddTheirColourOncePerRingAndStaleEntriesLeaveAnEmptyLine) {
    CInstance* light = Make(obj::light);
    const double gx = 100, gy = 120;  // the light's cell
    Var(light, iv::xx) = 5888 + 32 * (gx - gy);
    Var(light, iv::yy) = 16 * (gx + gy) - 1970 + 16;
    Var(light, iv::u_id) = 2;
    Var(light, iv::l_multi) = 3;
    Var(light, iv::l_dropoff) = 1;
    Var(light, iv::red) = 10;
    Var(light, iv::green) = 1;
    Var(light, iv::blue) = 0;
    CInstance* unlisted = Make(obj::light);
    for (InstanceVar v : {iv::xx, iv::yy, iv::u_id, iv::red, iv::green, iv::blue}) Var(unlisted, v) = 0;
    Var(unlisted, iv::l_multi) = 1;
    Var(unlisted, iv::l_dropoff) = 0;  // one ring
    Var(unlisted, iv::u_id) = 3;
    // Each light lists itself when made; the list here names the first one and a stale id.
    Call(fn::ds_list_clear, {Var(ctrl, iv::light_list)});
    Call(fn::ds_list_add, {Var(ctrl, iv::light_list), light->id});
    Call(fn::ds_list_add, {Var(ctrl, iv::light_list), 999999});  // no longer exists
    Var(Console(), iv::save_map) = "lit";
    Perform(ctrl, EVENT_OTHER, 11);

    // The teardown after the save frees grid_light's grids: the red grid is read back from the
    // first line of the saved light mapping.
    const std::string saved = Saved("lit");
    const std::string mapping = "[Light Mapping]\r\n\r\n";
    const size_t from = saved.find(mapping);
    ASSERT_NE(from, std::string::npos);
    const size_t start = from + mapping.size();
    const std::string redText = saved.substr(start, saved.find("\r\n", start) - start);
    const Value redGrid = Call(fn::ds_grid_create, {380, 380});
    Call(fn::ds_grid_read, {redGrid, redText.c_str()});
    auto red = [&](int c, int r) { return Call(fn::ds_grid_get, {redGrid, c, r}).Real(); };
    EXPECT_EQ(red(100, 120), 30);
    EXPECT_EQ(red(101, 120), 30);  // distance 1
    EXPECT_EQ(red(102, 120), 20);  // distance 2
    EXPECT_EQ(red(103, 120), 10);  // distance 3
    EXPECT_EQ(red(104, 120), 0);
    const std::string section = "[Light Instances]\r\n\r\n2 \r\n" + G(2) + G(Real(light, iv::xx)) +
                                G(Real(light, iv::yy)) + "3 1 10 1 0 \r\n\r\n3 0 0 1 0 0 0 0 \r\n\r\n";
    EXPECT_NE(saved.find(section), std::string::npos) << saved.substr(saved.find("[Light Instances]"), 200);
}

TEST_F(MapSave, IdsThatWouldRoundAreWrittenAsTheyAreWithAnErrorLine) {
    // "%g " keeps six digits: 999999 is the last id written exactly.
    struct Case {
        int32_t object;
        double id;
        const char* record;  // the start of its line in the file
        bool reported;
    };
    const Case cases[] = {{obj::waypoint, 999999, "999999 ", false},
                          {obj::resource, 1e6, "1e+06 ", true},
                          {obj::waypoint, 1234567, "1.23457e+06 ", true},
                          {obj::light, 2e6, "2e+06 ", true}};
    for (const Case& c : cases) {
        CInstance* made = Make(c.object, 64, 32);
        Var(made, iv::u_id) = c.id;
        if (c.object == obj::light)
            for (InstanceVar v : {iv::xx, iv::yy, iv::l_multi, iv::l_dropoff, iv::red, iv::green, iv::blue})
                Var(made, v) = 0;
    }
    Var(Console(), iv::save_map) = "bigids";
    Perform(ctrl, EVENT_OTHER, 11);

    const std::string saved = Saved("bigids");
    ASSERT_FALSE(saved.empty());  // the save goes on
    EXPECT_FALSE(Logged("ERROR: save failed"));
    std::vector<std::string> reported;
    for (const LineConsole* console : {&trace, &message})
        for (const std::string& line : console->lines)
            if (line.find("ERROR: map object id") != std::string::npos) reported.push_back(line);
    size_t expectedReports = 0;
    for (const Case& c : cases) {
        EXPECT_NE(saved.find("\r\n" + std::string(c.record)), std::string::npos) << c.record;
        char digits[32];
        snprintf(digits, sizeof digits, "%.0f", c.id);
        bool found = false;
        for (const std::string& line : reported)
            found = found || line.find(std::string(" ") + digits) != std::string::npos;
        EXPECT_EQ(found, c.reported) << digits;
        expectedReports += c.reported;
    }
    EXPECT_EQ(reported.size(), expectedReports);
}

TEST_F(MapSave, AFailedSaveKeepsTheMatchAndTheOldFile) {
    std::filesystem::create_directories(SavePath("") + "/stuck.txt");  // nothing can replace it
    Var(Console(), iv::save_map) = "stuck";
    Perform(ctrl, EVENT_OTHER, 11);
    EXPECT_TRUE(Logged("ERROR: save failed"));
    EXPECT_EQ(Controller(), ctrl);
    EXPECT_FALSE(std::filesystem::exists(SavePath("stuck.txt.tmp")));

    for (const char* bad : {"..", "../up", "a/b"}) {
        Var(Console(), iv::save_map) = bad;
        Perform(ctrl, EVENT_OTHER, 11);
        EXPECT_EQ(Controller(), ctrl) << bad;
    }

    Global(gv::development) = 1;
    Var(Console(), iv::save_map) = "dev";
    Var(ctrl, iv::save_count) = 5;
    Perform(ctrl, EVENT_OTHER, 11);
    EXPECT_EQ(Real(ctrl, iv::save_count), 0);
    EXPECT_FALSE(std::filesystem::exists(SavePath("dev.txt")));
    EXPECT_EQ(Controller(), ctrl);
}

}  // namespace
}  // namespace match_test
