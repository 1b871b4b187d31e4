#include "game/editor/draw/EditorDrawFixture.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>

#include "Files/Code/Code_Trace.h"
#include "Files/Function/Function_Table.h"
#include "Files/Graphics/Graphics_Frame.h"
#include "Files/Graphics/Graphics_Primitives.h"
#include "Files/Graphics/Graphics_Text.h"
#include "Files/Graphics/Transforms.h"
#include "Files/IO/IO_Input.h"
#include "Files/Object/Object_Event.h"
#include "Files/Room/Room_Class.h"
#include "Files/Room/Room_Run.h"

using namespace wq;

namespace editor_test {

namespace {

std::vector<DrawCall>* g_drawn = nullptr;

std::map<std::string, BuiltinRoutine>& RealRoutines() {
    static std::map<std::string, BuiltinRoutine> routines;
    return routines;
}

bool InGlow() {
    const TraceFrame* f = TraceFrameHead;
    if (!f || !f->name) return false;
    return std::strcmp(f->name, "wql_Script_draw_text_glow") == 0 ||
           std::strcmp(f->name, "wql_Script_draw_text_glow_ext") == 0;
}

void Recorded(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args) {
    const std::string name = CurrentBuiltin->name;
    DrawCall c;
    c.name = name;
    c.colour = GR_Draw_GetColour() & 0xFFFFFFu;
    c.alpha = std::round(GR_Draw_GetAlpha() * 100.0) / 100.0;  // the device keeps a byte
    c.font = GR_Text_GetFont();
    c.halign = GR_Text_GetHAlign();
    c.valign = GR_Text_GetVAlign();
    c.glow = InGlow();
    c.halo = c.glow && c.alpha < 0.99;
    for (int i = 0; i < argc; ++i) {
        ScriptValue* a = &args[i];
        switch (a->Kind()) {
            case ValueKind::Real:
            case ValueKind::Bool:
                c.args.push_back(a->real);
                break;
            case ValueKind::Int32:
                c.args.push_back(a->i32);
                break;
            case ValueKind::Int64:
                c.args.push_back(static_cast<double>(a->i64));
                break;
            case ValueKind::String: {
                const char* text = ScriptValue_GetText(a);
                c.text = text ? text : "";
                c.args.push_back(std::numeric_limits<double>::quiet_NaN());
                break;
            }
            default:
                c.args.push_back(std::numeric_limits<double>::quiet_NaN());
                break;
        }
    }
    if (g_drawn) g_drawn->push_back(std::move(c));
    RealRoutines().at(name)(result, self, other, argc, args);
}

void Wrap(const char* name) {
    int id = -1;
    ASSERT_TRUE(Function_Find(name, &id)) << name;
    BuiltinRoutine routine = nullptr;
    Function_GetInfo(id, nullptr, &routine, nullptr, nullptr);
    if (routine == Recorded) return;
    RealRoutines()[name] = routine;
    Function_Replace(name, Recorded);
}

std::string Number(double v) {
    char text[64];
    if (std::isnan(v)) return "NaN";
    if (v == std::floor(v) && std::fabs(v) < 1e15) {
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(v));
        return text;
    }
    std::snprintf(text, sizeof text, "%.4f", v);
    std::string s = text;
    while (s.back() == '0')
        s.pop_back();
    return s;
}

}  // namespace

void EditorDrawTest::SetUp() {
    EditorTest::SetUp();
    StartEditor();
    RealRoutines().clear();
    for (const char* name :
         {"draw_line", "draw_circle", "draw_rectangle", "draw_roundrect", "draw_sprite", "draw_sprite_ext",
          "draw_sprite_part", "draw_text", "draw_text_ext", "event_perform"})
        Wrap(name);
    g_drawn = &drawn;
    PlaceView(0, 0);
}

void EditorDrawTest::TearDown() {
    g_drawn = nullptr;
    for (const auto& [name, routine] : RealRoutines())
        Function_Replace(name.c_str(), routine);
    RealRoutines().clear();
    EditorTest::TearDown();
}

void EditorDrawTest::PlaceView(double x, double y) {
    ASSERT_NE(CurrentRoom, nullptr);
    PlaceMatchViews(x, y);
}

void EditorDrawTest::DrawEditor(int32_t view) {
    drawn.clear();
    const int32_t kept = g_Frame.currentView;
    g_Frame.currentView = view;
    const auto& v = CurrentRoom->views[view];
    GR_SetView2D(v.xview, v.yview, v.wview, v.hview, v.angle);
    const size_t errorsBefore = errors.size();
    Perform(editor, EVENT_DRAW, 0);
    g_Frame.currentView = kept;
    EXPECT_EQ(errors.size(), errorsBefore) << errors.back();
}

void EditorDrawTest::Pointer(double x, double y) {
    const auto& v = CurrentRoom->views[0];
    PointAt(x - v.xview, y - v.yview);
}

std::string EditorDrawTest::Line(const DrawCall& c) {
    std::string line = c.glow && c.name == "draw_text" ? "glow" : c.glow ? "glow_ext" : c.name;
    for (double a : c.args)
        line += " " + (std::isnan(a) ? "\"" + c.text + "\"" : Number(a));
    if (c.name == "event_perform") return line;
    line += " c" + Number(c.colour) + " a" + Number(c.alpha);
    if (c.name == "draw_text" || c.name == "draw_text_ext")
        line += " h" + Number(c.halign) + " v" + Number(c.valign);
    return line;
}

Dump EditorDrawTest::Lines(const std::string& name) const {
    Dump out;
    for (const DrawCall& c : drawn) {
        if (c.halo) continue;
        const std::string line = Line(c);
        if (name.empty() || line.rfind(name + " ", 0) == 0) out.push_back(line);
    }
    return out;
}

Dump EditorDrawTest::Raw() const {
    Dump out;
    for (const DrawCall& c : drawn)
        out.push_back((c.halo ? "halo " : "") + Line(c));
    return out;
}

}  // namespace editor_test
