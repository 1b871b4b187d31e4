#include "game/rules_editor/forms/FormFixture.h"

#include "Files/Function/Function_Direct.h"

using namespace wq;
using match_test::HudPrim;

namespace rules_test {

namespace {

bool ValueText(const HudPrim& p) {
    return p.name == "draw_text" && p.top.name == "wql_Script_draw_text_glow" && p.Alpha() == 255 &&
           p.Rgb() == 0;
}

}  // namespace

void FormTest::SetUp() {
    RulesDrawTest::SetUp();
    OpenTab(forms::kSidebar);
}

void FormTest::Rows(std::initializer_list<FormRow> rows) {
    std::vector<Value> labels, types;
    for (const FormRow& r : rows) {
        labels.emplace_back(r.label);
        types.emplace_back(r.type);
    }
    FillList(iv::r_sidebar_string, labels);
    FillList(iv::r_sidebar_type, types);
}

void FormTest::Names(InstanceVar list, std::initializer_list<const char*> names) {
    std::vector<Value> items;
    for (const char* name : names)
        items.emplace_back(name);
    FillList(list, items);
}

void FormTest::DrawSidebar(const forms::FormSpec& form) {
    prims.clear();
    locals = {};
    draw_set_valign_direct(1);
    Scope s("wql_Object_obj_ruled_Draw_0", ruled, ruled);
    forms::DrawForm(s, form, locals);
}

Dump FormTest::Texts() const {
    Dump out;
    for (const HudPrim& p : prims)
        if (ValueText(p)) out.push_back(p.text);
    return out;
}

std::vector<std::string> FormTest::TextsByRow(size_t rows) const {
    std::vector<std::string> out(rows);
    for (const HudPrim& p : prims) {
        if (!ValueText(p)) continue;
        const double row = (p.args[1] - vy - 152) / 32;
        if (row >= 0 && row < static_cast<double>(rows)) out[static_cast<size_t>(row)] = p.text;
    }
    return out;
}

}  // namespace rules_test
