#include "game/editor/EditorFixture.h"

#include <cstring>

#include "Files/Function/Function_Instance.h"
#include "Files/IO/IO_Input.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Instance.h"

using namespace wq;

namespace editor_test {

void EditorTest::StartEditor() {
    StartUnitMatch();
    Var(Controller(), iv::editing) = 1;
    StartClient();
    editor = Make(obj::editor_ui);
    ASSERT_NE(editor, nullptr);
    Input({});
}

void EditorTest::SetLevel(int column, int row, double level) {
    GridSet(Slot(Controller(), iv::ds_grid).Int(), column, row, level);
}

void EditorTest::CursorAtCell(int column, int row) {
    Of(obj::mouse_pos, iv::place_x) = CellX(column, row);
    Of(obj::mouse_pos, iv::place_y) = CellY(column, row);
}

void EditorTest::Input(const StepInput& input) {
    std::memset(IO_Step.buttonPressed, 0, sizeof IO_Step.buttonPressed);
    std::memset(IO_Step.buttonDown, 0, sizeof IO_Step.buttonDown);
    std::memset(IO_KeyTables.pressed, 0, sizeof IO_KeyTables.pressed);
    IO_Step.buttonPressed[0] = input.leftPressed;
    IO_Step.buttonDown[0] = input.leftPressed;
    IO_Step.buttonPressed[2] = input.middlePressed;
    IO_Step.buttonDown[2] = input.middlePressed || input.middleHeld;
    IO_Step.wheelUp[0] = input.wheelUp;
    IO_Step.wheelDown[0] = input.wheelDown;
    for (int key : input.keys)
        IO_KeyTables.pressed[key] = 1;
}

void EditorTest::DestroyAll(int32_t object) {
    for (const int32_t id : IdsOf(object))
        Instance_Destroy(Instance_FindById(id));
}

void EditorTest::StepEditor() {
    Perform(editor, EVENT_STEP, 0);
}

}  // namespace editor_test
