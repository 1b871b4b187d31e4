#include "game/editor/placed/PlacedFixture.h"

#include <algorithm>
#include <cstring>

#include "Files/Buffer/Buffer_Table.h"
#include "Files/Buffer/IBuffer.h"
#include "Files/DataStructures/DS_Tables.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Run/Run_Phases.h"

using namespace wq;

namespace placed_test {

void PlacedTest::StartPlaced() {
    StartEditor();
    Var(editor, iv::lock) = 0;
    Var(editor, iv::unit_selected) = 0;
}

CInstance* PlacedTest::MakeAt(int32_t object, int column, int row, bool visible) {
    CInstance* i = Make(object, CellX(column, row), CellY(column, row));
    if (i && visible) wq::Slot(i, bv::visible) = 1;
    return i;
}

void PlacedTest::EditorCursor(double x, double y) {
    Var(editor, iv::mouse_xx_z) = x;
    Var(editor, iv::mouse_yy_z) = y;
}

void PlacedTest::EditorCursor(CInstance* on) {
    EditorCursor(wq::Slot(on, bv::x).Real(), wq::Slot(on, bv::y).Real());
}

void PlacedTest::ForAll(int32_t object, int32_t type, int32_t number) {
    for (const int32_t id : IdsOf(object))
        if (CInstance* i = Instance_FindById(id)) Perform(i, type, number);
}

void PlacedTest::RelayPackets() {
    const auto sent = packets;
    packets.clear();
    for (std::vector<uint8_t> bytes : sent) {
        if (bytes.size() < 4) continue;
        bytes[0] = 2;
        const int32_t buffer = Buffer_Create(static_cast<int32_t>(bytes.size()), 0, 1);
        std::memcpy(Buffer_Get(buffer)->Data(), bytes.data(), bytes.size());
        const int32_t map = DsMap_CreateFromPairs(
            {{"type", 3, nullptr}, {"id", 77, nullptr}, {"buffer", static_cast<double>(buffer), nullptr}});
        AsyncLoadMap = map;
        ForAll(obj::client_main, EVENT_OTHER, 68);
        AsyncLoadMap = -1;
        CallByName("ds_map_destroy", {map});
        Buffer_Delete(buffer);
    }
}

void PlacedTest::SetViewOrigin(double x, double y) {
    wq::Slot(Controller(), bv::view_xview, 0) = x;
    wq::Slot(Controller(), bv::view_yview, 0) = y;
}

}  // namespace placed_test
