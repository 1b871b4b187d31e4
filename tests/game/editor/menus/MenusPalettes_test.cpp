// The palette tabs, the tile picker and the object palette build.
#include "Files/Object/Object_Instance.h"
#include "game/editor/menus/MenusFixture.h"

using namespace wq;

namespace editor_test {
namespace {

struct Button {
    double xxx, yyy;
    double id;
    int32_t sprite;
    bool operator==(const Button&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Button& b) {
    return o << "(" << b.xxx << ", " << b.yyy << ") id " << b.id << " sprite " << b.sprite;
}

std::vector<Button> UnitButtons(const std::vector<int32_t>& ids) {
    std::vector<Button> buttons;
    for (int32_t id : ids) {
        CInstance* b = Instance_FindById(id);
        buttons.push_back({Slot(b, iv::xxx).Real(), Slot(b, iv::yyy).Real(), Slot(b, iv::c_id).Real(),
                           Slot(b, bv::sprite_index).Int()});
    }
    std::sort(buttons.begin(), buttons.end(), [](const Button& a, const Button& b) {
        return std::pair(a.yyy, a.xxx) < std::pair(b.yyy, b.xxx);
    });
    return buttons;
}

TEST_F(MenusTest, TabColumnsReplaceEachOther) {
    StartMenus();
    const double top = Slot(editor, bv::view_yview, 0).Real();
    UserEvent(3);
    UserEvent(2);
    UserEvent(2);
    EXPECT_TRUE(IdsOf(obj::unit_ed_s).empty());
    const std::vector<int32_t> tabs = IdsOf(obj::tile_ed_s);
    ASSERT_EQ(tabs.size(), 11u);
    bool special = false;
    for (int32_t id : tabs) {
        CInstance* tab = Instance_FindById(id);
        if (std::string(Var(tab, iv::string_get).Get().Text()) != "Special") continue;
        special = true;
        EXPECT_EQ(Slot(tab, bv::y).Real() - top, 414);
        EXPECT_EQ(Real(tab, iv::get_type), 10);
    }
    EXPECT_TRUE(special);
    UserEvent(3);
    EXPECT_TRUE(IdsOf(obj::tile_ed_s).empty());
    ASSERT_EQ(IdsOf(obj::unit_ed_s).size(), 11u);
    std::vector<double> types;
    for (int32_t id : IdsOf(obj::unit_ed_s))
        types.push_back(Real(Instance_FindById(id), iv::get_type));
    std::sort(types.begin(), types.end());
    EXPECT_EQ(types, (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(UiSounds(), (std::vector<double>{snd::c_1, snd::c_1, snd::c_1, snd::c_1}));
    ASSERT_TRUE(errors.empty()) << errors.front();
}

TEST_F(MenusTest, TilePickerCutsTheSetIntoCells) {
    StartMenus();
    for (auto [w, h] : {std::pair{256, 128}, {250, 100}}) {
        SCOPED_TRACE(testing::Message() << w << " x " << h);
        Var(editor, iv::tile_set) = CallByName("background_create_colour", {w, h, 0});
        Var(editor, iv::tile_selected) = 5;
        UserEvent(0);
        EXPECT_EQ(Ed(iv::tile_selected), 0);
        std::vector<std::pair<double, double>> cells;
        for (int32_t id : IdsOf(obj::tile_s))
            cells.emplace_back(Real(Instance_FindById(id), iv::yyy), Real(Instance_FindById(id), iv::xxx));
        std::sort(cells.begin(), cells.end());
        ASSERT_EQ(cells.size(), 16u);
        EXPECT_EQ(cells.front(), std::pair(0.0, 0.0));
        EXPECT_EQ(cells.back(), std::pair(3.0, 3.0));
    }
    ASSERT_TRUE(errors.empty()) << errors.front();
}

TEST_F(MenusTest, UnitTabsComeFromTheProductionFile) {
    StartMenus();
    using match_test::Record;
    WriteProduction({Record("yard", {{3, 1}, {47, 1}, {48, 5}, {52, 12}}), Record("tank", {{3, 4}}),
                     Record("barracks", {{3, 13}}), Record("gun", {{3, 8}}),
                     Record("refinery", {{3, 15.5}})});
    Var(editor, iv::list_type) = 1;
    UserEvent(1);
    UserEvent(1);
    EXPECT_EQ(UnitButtons(IdsOf(obj::unit_s)), (std::vector<Button>{{0, 0.5, 1, spr::spr_conyard_test},
                                                                    {1, 0.5, 3, spr::spr_barracks},
                                                                    {2, 0.5, 5, spr::spr_refinery}}));
    for (int32_t id : IdsOf(obj::unit_s)) {
        CInstance* b = Instance_FindById(id);
        if (Real(b, iv::c_id) != 1) continue;
        EXPECT_EQ(Real(b, iv::hasturret), 1);
        EXPECT_EQ(Real(b, iv::turrettype), 5);
        EXPECT_EQ(Real(b, iv::turret_offset_z), 12);
        EXPECT_EQ(Real(b, iv::c_cat), 1);
        EXPECT_STREQ(Var(b, iv::label).Get().Text(), "yard");
    }

    std::vector<match_test::KindRecord> vehicles(30, Record("tank", {{3, 4}}));
    WriteProduction(vehicles);
    Var(editor, iv::list_type) = 4;
    UserEvent(1);
    const std::vector<Button> buttons = UnitButtons(IdsOf(obj::unit_s));
    ASSERT_EQ(buttons.size(), 24u);
    EXPECT_EQ(buttons.back(), (Button{2, 7, 24, spr::tank_1_i}));

    std::filesystem::remove(bundleRoot + "/user/ruled/test/compiled/prod_default.txt");
    UserEvent(1);
    EXPECT_TRUE(IdsOf(obj::unit_s).empty());
    ASSERT_TRUE(errors.empty()) << errors.front();
}

TEST_F(MenusTest, FixedTabsMakeTheirButtons) {
    struct Case {
        double tab;
        int32_t object;
        size_t count;
        double firstRow;
    };
    StartMenus();
    for (const Case& c :
         {Case{9, obj::deb_s, 36, 0}, Case{11, obj::eraser_s, 3, 0}, Case{10, obj::soundscape_s, 1, 0},
          Case{5, obj::waypoint_s, 1, 0.5}, Case{8, obj::light_s, 1, 0}, Case{0, obj::deb_s, 0, 0}}) {
        SCOPED_TRACE(c.tab);
        Var(editor, iv::list_type) = c.tab;
        UserEvent(1);
        UserEvent(1);
        ASSERT_TRUE(errors.empty()) << errors.front();
        const std::vector<int32_t> ids = IdsOf(c.object);
        ASSERT_EQ(ids.size(), c.count);
        std::vector<double> kinds, rows;
        for (int32_t id : ids) {
            if (c.count > 1) kinds.push_back(Real(Instance_FindById(id), iv::amtype));
            rows.push_back(Real(Instance_FindById(id), iv::yyy));
        }
        std::sort(kinds.begin(), kinds.end());
        if (c.count > 1) {
            EXPECT_EQ(kinds.front(), 0);
            EXPECT_EQ(kinds.back(), c.count - 1.0);
        }
        if (c.count > 0) {
            EXPECT_EQ(*std::min_element(rows.begin(), rows.end()), c.firstRow);
        }
    }
    EXPECT_TRUE(IdsOf(obj::light_s).empty());
    ASSERT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace editor_test
