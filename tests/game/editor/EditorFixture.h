// The map editor's fixture: the match fixture's match in editor mode, a captured client (socket
// 77) and one editor_ui made by its Create. The cursor and the height grid are set by cells, and
// the step's input is written into the step's input tables, as the latch leaves it:
//
//   StartEditor();
//   SetLevel(101, 101, 1);                 // ingame_sys.ds_grid[101, 101]
//   CursorAtCell(100, 100);                // mouse_pos.place_x, place_y of cell (100, 100)
//   Input({.wheelUp = true});              // this step's wheel; cleared by the next Input
//   StepEditor();                          // editor_ui's step event alone
#pragma once

#include <initializer_list>

#include "game/fixture/MatchFixture.h"

namespace editor_test {

// One step's input as the latch leaves it: the buttons pressed (and so held) or held, the wheel,
// and the keys pressed.
struct StepInput {
    bool leftPressed = false;
    bool middlePressed = false, middleHeld = false;
    bool wheelUp = false, wheelDown = false;
    std::initializer_list<int> keys = {};
};

class EditorTest : public match_test::MatchTest {
protected:
    void StartEditor();
    // ingame_sys.ds_grid at column, row.
    static void SetLevel(int column, int row, double level);
    // mouse_pos's ground cell under the pointer: the centre of cell (column, row).
    static void CursorAtCell(int column, int row);
    static double CellX(int column, int row) { return 5888.0 + 32.0 * (column - row); }
    static double CellY(int column, int row) { return 16.0 * (column + row) - 1952.0; }
    static void Input(const StepInput& input);
    // Every instance of the object destroyed (its Destroy event runs).
    static void DestroyAll(int32_t object);
    // The editor's step event with the step's input as it stands.
    void StepEditor();
    double Ed(wq::InstanceVar var) const { return Real(editor, var); }

    CInstance* editor = nullptr;
};

}  // namespace editor_test
