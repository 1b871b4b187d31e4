// The one renderer of the rules editor's definition forms: the row loop of a FormSpec and the
// widgets of its cases. It runs inside obj_ruled's draw event (s is that event's frame, self the
// editor) and only draws; the one thing it writes is test_height, the height the string form's
// wrapped text box measured this frame.
//
// Draw state: a row's widget starts with colour white, alpha 1, centred and middle-aligned text;
// after it the colour is black when it drew a value text and white otherwise. Nothing is restored
// at the end of the form.
//
// Values go through the kit: coordinates are computed in value arithmetic in the order the rows
// write them ((view_yview + c) + i * 32) - rule_start_a * 32, so a rule_start_a holding a text is
// the runtime's arithmetic error; choices and type codes are truncated toward zero; every test
// against 0 or -1 takes the epsilon. Reads the form does not guard (an entry column that is missing,
// a reference list that is gone) keep the runtime's report at the statement's line.
#pragma once

#include "rules_editor/forms/Form_Spec.h"
#include "rules_editor/forms/Forms_Dispatch.h"

namespace forms {

// The form's preamble and every row from rule_start_a to rule_start_a + 26 (0 to 26 for a form that
// does not scroll) that its label list holds. The loop's counter is the draw event's shared row
// local (locals.row), which the sections after the form find at the list's size (one past it for a
// form whose preamble is an outer loop over the same counter). The draw event reaches it through the
// form table (Forms_Dispatch.h), where each form's file registers it.
void DrawForm(wq::Scope& s, const FormSpec& form, DrawLocals& locals);

// One row's widget (the loop has drawn its label and set alpha 1 and centred text). `row` is the
// loop's index, a real.
void DrawCase(wq::Scope& s, const FormSpec& form, const CaseSpec& c, const wq::Value& row);

}  // namespace forms
