#include "game/propedit/PropEditFixture.h"

#include <cstring>

#include "Files/Function/Function_Instance.h"
#include "Files/Graphics/Graphics_Frame.h"
#include "Files/Graphics/Transforms.h"
#include "Files/IO/IO_Input.h"
#include "Files/IO/IO_MouseView.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Room/Room_Class.h"
#include "Files/Room/Room_Run.h"

using namespace wq;

namespace propedit_test {

void PropEditTest::SetUp() {
    EditorDrawTest::SetUp();
    Var(editor, iv::lock) = 0;
    ShowConsole(false);
}

void PropEditTest::TearDown() {
    EXPECT_TRUE(errors.empty()) << errors.front();
    EditorDrawTest::TearDown();
}

CInstance* PropEditTest::PlaceObject(int32_t object, double x, double y) {
    CInstance* i = Make(object, x, y);
    if (i) wq::Slot(i, bv::visible) = 1;
    return i;
}

CInstance* PropEditTest::Open(CInstance* placed) {
    Perform(placed, EVENT_OTHER, 10);
    const std::vector<int32_t> ids = IdsOf(obj::unit_ed_prop);
    if (ids.empty()) return nullptr;
    CInstance* panel = Instance_FindById(ids.back());
    Perform(panel, EVENT_ALARM, 1);
    wq::Slot(panel, bv::alarm, 1) = -1;  // run, as the step would have
    return panel;
}

void PropEditTest::AddConditions(CInstance* trigger, const std::vector<Condition>& rows) {
    for (const Condition& r : rows) {
        const double k = Call(fn::ds_list_size, {Var(trigger, iv::table_y_event)}).Real();
        Call(fn::ds_list_add, {Var(trigger, iv::table_y_event), r.type});
        Var(trigger, iv::table_x_event).Set(0, static_cast<int32_t>(k), r.negated);
    }
}

void PropEditTest::AddActions(CInstance* trigger, const std::vector<double>& types) {
    for (double t : types)
        Call(fn::ds_list_add, {Var(trigger, iv::table_y_action), t});
}

std::vector<double> PropEditTest::Types(CInstance* trigger, InstanceVar list) {
    std::vector<double> out;
    const Value l = Var(trigger, list);
    const int n = Call(fn::ds_list_size, {l}).Int();
    for (int k = 0; k < n; ++k)
        out.push_back(Call(fn::ds_list_find_value, {l, k}).Real());
    return out;
}

std::vector<std::string> PropEditTest::Labels(CInstance* panel, InstanceVar list) {
    std::vector<std::string> out;
    const Value l = Var(panel, list);
    const int n = Call(fn::ds_list_size, {l}).Int();
    for (int k = 0; k < n; ++k) {
        const Value v = Call(fn::ds_list_find_value, {l, k});
        out.push_back(v.Text() ? v.Text() : "?");
    }
    return out;
}

Value PropEditTest::Param(CInstance* trigger, InstanceVar table, int p, int k) {
    return Var(trigger, table).At(p, k);
}

void PropEditTest::PointerAt(double dx, double dy) {
    const auto& v = CurrentRoom->views[0];
    const int x = static_cast<int>(v.xview + dx), y = static_cast<int>(v.yview + dy);
    // The window point whose room point is (x, y), whatever the views' mapping.
    int wx = x, wy = y;
    for (int pass = 0; pass < 3; ++pass) {
        PointAt(wx, wy);
        wx += x - IO_GetMouseX(0);
        wy += y - IO_GetMouseY(0);
    }
}

void PropEditTest::PressAt(CInstance* panel, double dx, double dy) {
    PointerAt(dx, dy);
    Input({.leftPressed = true});
    if (panel) Perform(panel, EVENT_MOUSE, 53);
    for (int32_t object : {obj::event_ed_s, obj::action_ed_s})
        for (const int32_t id : IdsOf(object))
            if (CInstance* i = Instance_FindById(id)) Perform(i, EVENT_MOUSE, 53);
    Input({});
}

void PropEditTest::ReleaseAt(CInstance* panel, double dx, double dy) {
    PointerAt(dx, dy);
    Perform(panel, EVENT_MOUSE, 56);
}

void PropEditTest::Key(CInstance* panel, int key, const char* typed) {
    KeyboardString((KeyboardString() + typed).c_str());
    Input({.keys = {key}});
    Perform(panel, EVENT_KEYPRESS, 1);
    if (key == 13 || key == 38 || key == 40) Perform(panel, EVENT_KEYPRESS, key);
    Input({});
}

void PropEditTest::KeyboardString(const char* text) {
    IO_SetKeyboardString(text);
}

std::string PropEditTest::KeyboardString() {
    const char* text = IO_GetKeyboardString();
    return text ? text : "";
}

void PropEditTest::DrawPanel(CInstance* panel) {
    drawn.clear();
    const int32_t kept = g_Frame.currentView;
    g_Frame.currentView = 0;
    const auto& v = CurrentRoom->views[0];
    GR_SetView2D(v.xview, v.yview, v.wview, v.hview, v.angle);
    const size_t errorsBefore = errors.size();
    Perform(panel, EVENT_DRAW, 0);
    g_Frame.currentView = kept;
    EXPECT_EQ(errors.size(), errorsBefore) << errors.back();
}

}  // namespace propedit_test
