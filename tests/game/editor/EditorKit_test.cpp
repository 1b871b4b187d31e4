// The editor kit as the palettes and placed objects use it: guards read from another object, the
// view rectangles, the 0.5 toggle, cells of room points and the message writer.
#include "Files/DataStructures/DS_Grid.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Instance.h"
#include "editor/Editor_Kit.h"
#include "game/editor/EditorFixture.h"

using namespace wq;

namespace editor_test {
namespace {

// Runs `body` in a frame whose self is `self`.
template <typename Body>
void As(CInstance* self, Body body) {
    Scope s("editor_kit_test", self, self);
    body(s);
}

TEST_F(EditorTest, GuardsFromAnotherObjectReadTheEditor) {
    StartEditor();
    CInstance* button = Make(obj::tile_s);
    auto passes = [&](std::span<const editor::Check> checks) {
        bool result = false;
        As(button, [&](Scope& s) { result = editor::Passes(s, checks); });
        return result;
    };
    EXPECT_TRUE(passes(editor::kInputGuardUnlocked));
    using K = editor::CheckKind;
    As(button, [&](Scope& s) { EXPECT_TRUE(editor::Passes(s, {{K::EditorExists}, {K::Unlocked}})); });
    Var(editor, iv::lock) = 1;
    As(button, [&](Scope& s) { EXPECT_FALSE(editor::Passes(s, {{K::EditorExists}, {K::Unlocked}})); });
    EXPECT_TRUE(passes(editor::kInputGuard));
    EXPECT_FALSE(passes(editor::kInputGuardUnlocked));
    Var(editor, iv::lock) = 0;
    Var(editor, iv::open_mapprop) = 1;
    EXPECT_FALSE(passes(editor::kInputGuard));
    EXPECT_TRUE(passes(editor::kReducedGuard));
    const editor::Check dialog[] = {{editor::CheckKind::RulesExist},
                                    {editor::CheckKind::ConsoleHidden},
                                    {editor::CheckKind::DialogOpen, iv::open_mapprop},
                                    {editor::CheckKind::NoEscMenu},
                                    {editor::CheckKind::RulesHidden}};
    EXPECT_TRUE(passes(dialog));  // the controller's hidden rules editor
    DestroyAll(obj::obj_ruled);
    EXPECT_FALSE(passes(dialog));
    // Without an editor its variables read 0: the guard holds, the editor's own check does not.
    DestroyAll(obj::editor_ui);
    EXPECT_TRUE(passes(editor::kInputGuardUnlocked));
    const editor::Check exists[] = {{editor::CheckKind::EditorExists}};
    EXPECT_FALSE(passes(exists));
}

TEST_F(EditorTest, ViewRectanglesStrictAndInclusive) {
    StartEditor();
    Slot(editor, bv::view_xview, 0) = 1000;
    Slot(editor, bv::view_yview, 0) = 2000;
    const editor::ViewRect r{10, 20, 30, 40};
    const struct {
        double x, y;
        bool strict, inclusive;
    } cases[] = {
        {1020, 2030, true, true},   {1010, 2030, false, true},         {1030, 2030, false, true},
        {1020, 2020, false, true},  {1020, 2040, false, true},         {1009, 2030, false, false},
        {1020, 2041, false, false}, {1010 + 1e-11, 2030, false, true},
    };
    As(editor, [&](Scope& s) {
        for (const auto& c : cases) {
            EXPECT_EQ(editor::PointIn(s, c.x, c.y, r, editor::Edges::Strict), c.strict) << c.x << "," << c.y;
            EXPECT_EQ(editor::PointIn(s, c.x, c.y, r, editor::Edges::Inclusive), c.inclusive)
                << c.x << "," << c.y;
        }
    });
}

TEST_F(EditorTest, ToggleCellsAndTheMessageWriter) {
    StartEditor();
    for (auto [in, out] : {std::pair{0.0, 1.0}, {1.0, 0.0}, {0.5, 1.0}, {0.50001, 0.0}, {-3.0, 1.0}})
        EXPECT_EQ(editor::Toggled(in).Real(), out) << in;

    As(editor, [&](Scope& s) {
        EXPECT_EQ(editor::CellAt(s, CellX(7, 9), CellY(7, 9)), (editor::CellIndex{7, 9}));
        EXPECT_EQ(editor::CellAt(s, CellX(-1, 9), CellY(-1, 9)), (editor::CellIndex{0, 9}));
        EXPECT_EQ(editor::CellAt(s, CellX(-2, 9), CellY(-2, 9)), (editor::CellIndex{-1, 9}));
        EXPECT_EQ(editor::CellCentreX(7, 9), CellX(7, 9));
        EXPECT_EQ(editor::CellCentreY(7, 9), CellY(7, 9));
        SetLevel(7, 9, 4);
        EXPECT_EQ(editor::CellLevel(s, CellX(7, 9), CellY(7, 9)).Real(), 4);
        editor::Send(s, 120, {5, 4294967295.0, 7});
    });
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(U32s(packets[0]), (std::vector<uint32_t>{1, 120, 5, 4294967295u, 7}));
    EXPECT_EQ(packetSockets[0], 77);

    // A controller whose grid is gone reads ground everywhere.
    Call(fn::ds_grid_destroy, {Var(Controller(), iv::ds_grid)});
    errors.clear();
    As(editor, [&](Scope& s) {
        const Value level = editor::CellLevel(s, CellX(7, 9), CellY(7, 9));
        EXPECT_TRUE(level.Is(ValueKind::Real));
        EXPECT_EQ(level.Real(), 0);
    });
}

}  // namespace
}  // namespace editor_test
