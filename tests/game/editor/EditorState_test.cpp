// The map editor's data model, teardown and alarms.
#include "Files/DataStructures/DS_Grid.h"
#include "Files/DataStructures/DS_Tables.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Instance.h"
#include "editor/Editor_Kit.h"
#include "game/editor/EditorFixture.h"

using namespace wq;

namespace editor_test {
namespace {

const InstanceVar kLists[] = {iv::select_options_list,
                              iv::faction_list,
                              iv::cliff_store_y,
                              iv::maplist,
                              iv::rulelist,
                              iv::top_file,
                              iv::top_edit,
                              iv::top_rules,
                              iv::top_options,
                              iv::top_view,
                              iv::top_help,
                              iv::cliff_store,
                              iv::tile_sort};

std::vector<int32_t> GridsOf(CInstance* editor) {
    std::vector<int32_t> grids;
    for (const InstanceVar* family : {editor::kClipboardGrids, editor::kScratchGrids})
        for (InstanceVar v : std::span(family, editor::kClipboardFamily))
            grids.push_back(Slot(editor, v).Int());
    return grids;
}

TEST_F(EditorTest, CreateGivesTheDataModelAndDestroyTakesItBack) {
    StartUnitMatch();
    WriteFile("user/ruled/test/compiled/faction_default.txt",
              "[Faction Default]\r\n\r\nNorth\r\n1\r\n2\r\nSouth\r\n3\r\n4\r\n");
    Var(Console(), iv::load_map) = "dunes";
    Var(Console(), iv::base_rgb_red) = 40;
    Var(Console(), iv::blend_multiplier) = 12;
    CInstance* foliage = Make(obj::debris);
    Slot(foliage, bv::visible) = 0;
    editor = Make(obj::editor_ui);
    ASSERT_NE(editor, nullptr);

    const Value flags = Var(editor, iv::view_setting);
    EXPECT_EQ(Call(fn::array_length_1d, {flags}).Real(), 18);
    for (int i = 0; i < 18; ++i)
        EXPECT_EQ(flags.At(i).Real(), 1) << i;
    const std::vector<int32_t> grids = GridsOf(editor);
    ASSERT_EQ(grids.size(), 42u);
    for (int32_t g : grids) {
        ASSERT_NE(DsGrid_Get(g), nullptr);
        EXPECT_EQ(DsGrid_Get(g)->Width(), 128);
        EXPECT_EQ(DsGrid_Get(g)->Height(), 128);
    }
    EXPECT_EQ(Texts(Var(editor, iv::faction_list)), (std::vector<std::string>{"Random", "North", "South"}));
    EXPECT_EQ(Texts(Var(editor, iv::select_options_list)),
              (std::vector<std::string>{"Copy", "Cut", "Flip horizontal", "Flip Vertical", "Delete"}));
    EXPECT_EQ(Texts(Var(editor, iv::top_view)).size(), 13u);
    EXPECT_EQ(Texts(Var(editor, iv::top_file)),
              (std::vector<std::string>{"New Map", "Open Map", "Save", "Save as"}));
    EXPECT_EQ(Slot(foliage, bv::visible).Real(), 1);
    EXPECT_EQ(Slot(editor, bv::alarm, 1).Real(), 1);
    EXPECT_STREQ(Var(editor, iv::input_name_sub).Get().Text(), "dunes");
    EXPECT_EQ(Ed(iv::rgb_red), 40);
    EXPECT_EQ(Ed(iv::blend_multi), 12);
    EXPECT_EQ(Ed(iv::cliff_paintheight), 1);
    EXPECT_EQ(Ed(iv::mouse_xx_z), 32);
    EXPECT_EQ(Ed(iv::select_option_set), -1);
    EXPECT_EQ(Var(editor, iv::x_s_t_a).At(26).Real(), 3);
    EXPECT_EQ(Var(editor, iv::t_a_table).At(49, 49).Real(), 0);

    std::vector<int32_t> lists;
    for (InstanceVar v : kLists)
        lists.push_back(Slot(editor, v).Int());
    DestroyAll(obj::editor_ui);
    for (int32_t l : lists)
        EXPECT_EQ(DsList_Get(l), nullptr) << l;
    for (int32_t g : grids)
        EXPECT_EQ(DsGrid_Get(g), nullptr) << g;
    EXPECT_EQ(Slot(foliage, bv::visible).Real(), 0);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// The faction file: names of three-line records after a two-line header; no file gives "Random".
TEST_F(EditorTest, FactionListFollowsTheCompiledFile) {
    StartEditor();
    const struct {
        const char* file;  // null: no file
        std::vector<std::string> list;
    } cases[] = {
        {nullptr, {"Random"}},
        {"[Faction Default]\n\n", {"Random", ""}},
        {"[Faction Default]\n\nA\n1\n2\nA\n3", {"Random", "A", "A"}},
        {"[Faction Default]\r\n\r\nOne\r\n1\r\n2\r\n", {"Random", "One"}},
    };
    for (const auto& c : cases) {
        if (c.file) WriteFile("user/ruled/test/compiled/faction_default.txt", c.file);
        Perform(editor, EVENT_OTHER, 24);
        EXPECT_EQ(Texts(Var(editor, iv::faction_list)), c.list) << (c.file ? c.file : "(none)");
    }
}

TEST_F(EditorTest, AlarmsReleaseTheLockAndOpenARulesEditor) {
    StartEditor();
    for (double lock : {0.0, 1.0}) {
        Var(editor, iv::lock) = lock;
        Perform(editor, EVENT_ALARM, 0);
        EXPECT_EQ(Ed(iv::lock), 0);
    }
    // The menu destroyed the open rules editor; the alarm makes the next, on the chosen ruleset.
    DestroyAll(obj::obj_ruled);
    Var(Console(), iv::ruleset) = "mine";
    Perform(editor, EVENT_ALARM, 2);
    const std::vector<int32_t> rules = IdsOf(obj::obj_ruled);
    ASSERT_EQ(rules.size(), 1u);
    CInstance* r = Instance_FindById(rules.front());
    EXPECT_EQ(r->x, 0);
    EXPECT_EQ(r->y, 0);
    EXPECT_STREQ(Var(r, iv::ruleset_name).Get().Text(), "mine");
}

}  // namespace
}  // namespace editor_test
