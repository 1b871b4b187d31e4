// The form renderer's tests, on the rules editor's draw fixture (RulesDrawFixture.h): a sidebar
// definition open in column 1, and the form drawn on its own or in the whole draw event.
//
//   Rows({{"Enabled", 1}, {"Build ID", 2}});      // the sidebar form's lists hold these rows
//   SetEntry(0, 1);                               // entry[0, 1]
//   DrawSidebar();                                // only the form, in the draw event's frame
//   EXPECT_EQ(Texts(), (Dump{"True"}));           // the black value texts, in order
//   EXPECT_EQ(FormDump("rect"), (Dump{"rect 936 138 1200 166 fill c16777215 @529"}));
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "game/rules_editor/forms/RulesDrawFixture.h"
#include "rules_editor/forms/Form_Renderer.h"

namespace rules_test {

struct FormRow {
    const char* label;
    double type;
};

class FormTest : public RulesDrawTest {
protected:
    void SetUp() override;

    // The sidebar form's label and type lists hold these rows instead of the field table's.
    void Rows(std::initializer_list<FormRow> rows);
    // A definition name list (l_units ...) holds these names.
    void Names(wq::InstanceVar list, std::initializer_list<const char*> names);

    // The form alone, as the draw event runs it after the shading: vertical alignment middle, then
    // the form in a frame named after the event. The recording starts afresh.
    void DrawSidebar(const forms::FormSpec& form = forms::kSidebarForm);

    // The texts of the glow texts' own copies drawn in black (the value texts), in order.
    Dump Texts() const;
    // The row (0 to 26 in the window) each black text was drawn on, and its text.
    std::vector<std::string> TextsByRow(size_t rows) const;

    forms::DrawLocals locals;
};

}  // namespace rules_test
