#include "game/rules_editor/forms/RulesDrawFixture.h"

#include <cmath>
#include <cstdio>

#include "Files/Code/Code_Trace.h"
#include "Files/Graphics/Graphics_Frame.h"
#include "Files/IO/IO_MouseView.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Room/Room_Class.h"
#include "Files/Room/Room_Run.h"
#include "Files/Sprite/Sprite_Main.h"

using namespace wq;

namespace rules_test {

namespace {

constexpr const char* kEvent = "wql_Object_obj_ruled_Draw_0";

std::string Number(double v) {
    char text[64];
    if (std::isnan(v)) return "NaN";
    if (v == std::floor(v) && std::fabs(v) < 1e15) {
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(v));
        return text;
    }
    std::snprintf(text, sizeof text, "%.2f", v);
    std::string s = text;
    while (s.back() == '0')
        s.pop_back();
    return s;
}

bool InScript(const match_test::HudPrim& p, const char* script) {
    return p.top.name == script;
}

int32_t LineOf(const match_test::HudPrim& p) {
    if (p.top.name == kEvent) return p.top.line;
    if (p.next.name == kEvent) return p.next.line;
    return -1;
}

}  // namespace

void RulesDrawTest::SetUp() {
    HudTest::SetUp();
    const std::vector<int32_t> ids = IdsOf(obj::obj_ruled);
    ruled = ids.empty() ? Make(obj::obj_ruled) : Instance_FindById(ids.front());
    ASSERT_NE(ruled, nullptr);
    ResetEditor();
    PlaceView(0, 0);
}

void RulesDrawTest::ResetEditor() {
    auto list = [&] { return Call(fn::ds_list_create); };
    for (int32_t kind = 0; kind < forms::kKindCount; ++kind) {
        const forms::KindTable& k = forms::Table(kind);
        for (InstanceVar v : {k.labels, k.types, k.helps})
            Set(v, list());
    }
    Perform(ruled, EVENT_OTHER, 10);
    for (InstanceVar v : {iv::tab_list, iv::tab_type, iv::tab_list_static, iv::tab_list_asso, iv::l_sidebar,
                          iv::l_units, iv::l_weapons, iv::l_warheads, iv::l_projectiles, iv::l_particles,
                          iv::panel_list, iv::sub_menu, iv::folder_list})
        Set(v, list());
    FillList(iv::folder_list, {"Sidebar", "Units", "Weapons", "Strings", "Scripts", "Factions"});
    for (int32_t kind = 0; kind < forms::kKindCount; ++kind)
        Var(ruled, iv::expand_array).Set(kind, 0);
    for (InstanceVar v : {iv::active_tab, iv::active_tab_type, iv::active_tab_int, iv::panel_type,
                          iv::select_panel, iv::select_panel_prev, iv::hold_uid, iv::side_select_index,
                          iv::side_select_index_save, iv::side_select_index_time})
        Set(v, -1);
    for (InstanceVar v :
         {iv::rule_start_a, iv::input_pos, iv::input_val, iv::hold_x, iv::hold_y, iv::y_sort_start,
          iv::y_sort, iv::sub_menu_on, iv::sub_menu_x, iv::sub_menu_y, iv::s_width})
        Set(v, 0);
    Set(iv::hold_string, "");
    Set(iv::arraylength, 256);
    SetVisible(true);
}

void RulesDrawTest::SetVisible(bool visible) {
    ruled->visible = visible;
}

void RulesDrawTest::FillList(InstanceVar var, const std::vector<Value>& items) {
    const Value list = Var(ruled, var);
    Call(fn::ds_list_clear, {list});
    for (const Value& item : items)
        Call(fn::ds_list_add, {list, item});
}

void RulesDrawTest::OpenTab(int32_t kind) {
    FillList(iv::tab_list, {"Def"});
    FillList(iv::tab_type, {kind});
    Set(iv::active_tab, 0);
    Set(iv::active_tab_int, 1);
    Set(iv::active_tab_type, kind);
    const Cell entry = Var(ruled, iv::entry);
    entry.Set(0, 1, "Def");
    for (int32_t row = 1; row < 256; ++row)
        entry.Set(row, 1, 0);
}

void RulesDrawTest::SetEntry(int32_t row, const Value& v) {
    Var(ruled, iv::entry).Set(row, Var(ruled, iv::active_tab_int).Int(), v);
}

void RulesDrawTest::PlaceView(double x, double y) {
    PlaceViewZero(x, y);
    vx = x;
    vy = y;
}

void RulesDrawTest::Pointer(double x, double y) {
    // The window point under the room point, by the view mapping the runtime last kept: through view
    // 0's offset, or as it stands when no view mapping is kept yet.
    PointAt(x - vx, y - vy);
    if (IO_GetMouseX(0) != std::lround(x) || IO_GetMouseY(0) != std::lround(y)) PointAt(x, y);
    EXPECT_EQ(IO_GetMouseX(0), std::lround(x));
    EXPECT_EQ(IO_GetMouseY(0), std::lround(y));
}

void RulesDrawTest::DrawRules() {
    prims.clear();
    const int32_t kept = g_Frame.currentView;
    g_Frame.currentView = 0;
    ApplyView(0);
    const size_t errorsBefore = errors.size();
    Perform(ruled, EVENT_DRAW, 0);
    g_Frame.currentView = kept;
    EXPECT_EQ(errors.size(), errorsBefore) << errors.back();
}

int32_t DrawEventLine() {
    int32_t line = -1;
    for (const TraceFrame* f = TraceFrameHead; f; f = f->previous)
        if (f->name && std::string(f->name) == "wql_Object_obj_ruled_Draw_0") line = f->line;
    return line;
}

std::vector<std::string>& Reports() {
    static std::vector<std::string> reports;
    return reports;
}

void KeepReport(const char* text, bool) {
    Reports().push_back(std::string(text) + " @" + std::to_string(DrawEventLine()));
}

std::string ShownFrame(const std::string& line) {
    const std::string binary = "sprite spr_binary ";
    if (line.rfind(binary, 0) != 0) return line;
    const size_t end = line.find(' ', binary.size());
    return binary + std::to_string(std::stoi(line.substr(binary.size(), end - binary.size())) % 2) +
           line.substr(end);
}

Dump RulesDrawTest::FormDump(const std::string& kind) const {
    Dump out;
    for (const match_test::HudPrim& p : prims) {
        const bool glow =
            InScript(p, "wql_Script_draw_text_glow") || InScript(p, "wql_Script_draw_text_glow_ext");
        if (glow && p.Alpha() != 255) continue;  // a faint copy
        auto x = [&](size_t i) { return Number(p.args[i] - vx); };
        auto y = [&](size_t i) { return Number(p.args[i] - vy); };
        std::string line;
        if (p.name == "draw_text") {
            line = "text " + x(0) + " " + y(1) + " \"" + p.text + "\"";
        } else if (p.name == "draw_text_ext") {
            line = "textext " + x(0) + " " + y(1) + " s" + Number(p.args[3]) + " w" + Number(p.args[4]) +
                   " \"" + p.text + "\"";
        } else if (p.name == "draw_rectangle" || p.name == "draw_roundrect") {
            line = std::string(p.name == "draw_rectangle" ? "rect " : "roundrect ") + x(0) + " " + y(1) +
                   " " + x(2) + " " + y(3) + (p.args.size() > 4 && p.args[4] != 0 ? " outline" : " fill");
        } else if (p.name == "draw_line") {
            line = "line " + x(0) + " " + y(1) + " " + x(2) + " " + y(3);
        } else if (p.name == "draw_sprite" || p.name == "draw_sprite_ext") {
            line = std::string("sprite ") + Sprite_GetName(static_cast<int32_t>(p.args[0])) + " " +
                   Number(p.args[1]) + " " + x(2) + " " + y(3);
        } else {
            continue;
        }
        line += " c" + Number(p.Rgb());
        if (p.Alpha() != 255) line += " a" + Number(std::round(p.Alpha() / 255.0 * 100) / 100);
        if (p.name == "draw_text" || p.name == "draw_text_ext")
            line += " h" + Number(p.halign) + " v" + Number(p.valign);
        line += " @" + Number(LineOf(p));
        if (kind.empty() || line.rfind(kind + " ", 0) == 0) out.push_back(line);
    }
    return out;
}

std::vector<int32_t> RulesDrawTest::EventLines(const std::string& name) const {
    std::vector<int32_t> lines;
    for (const match_test::HudPrim& p : prims)
        if (p.name == name) lines.push_back(LineOf(p));
    return lines;
}

}  // namespace rules_test
