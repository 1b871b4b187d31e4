// obj_ruled's draw event: one pass over its sections in a fixed order. Only the window section is
// straight-line drawing; the form area picks the open kind's form from the form table, and the
// help, picker and drag label follow every form alike (they also run when no form was drawn). The
// event keeps nothing between frames: its working values start at 0 every frame.
#include <array>
#include <cassert>

#include "rules_editor/forms/Forms_Draw.h"

using namespace wq;

namespace forms {

namespace {

std::array<FormSlot, kKindCount>& Forms() {
    static std::array<FormSlot, kKindCount> forms{};
    return forms;
}

using Section = void (*)(Scope&, DrawLocals&);
constexpr Section kSections[] = {draw::Window, draw::TreeMenu, draw::Tabs,     draw::FormArea,
                                 draw::Help,   draw::Picker,   draw::DragLabel};

// Label-cell shading: grey cells behind the label column, fixed on the screen (the rows scroll
// through them), 27 of them, or 2 for the two-row string form. The parity flips once per cell
// and is handed on to the form.
void Shading(Scope& s, DrawLocals& locals) {
    using namespace draw;
    s.Line(132);
    if (Eq(s.Self(iv::active_tab_type), -1)) return;
    s.Line(133);
    const int32_t last = Eq(s.Self(iv::active_tab_type), 3) ? 1 : 26;
    for (int32_t k = 0; k <= last; ++k) {
        s.Line(135);
        SetColour(s, kGrey);
        s.Line(136);
        SetAlpha(s, Eq(locals.toggle, 0) ? 0.3 : 0.2);
        s.Line(137);
        locals.toggle = locals.toggle <= 0.5 ? 1 : 0;
        s.Line(138);
        Rect(s, Vx(s) + 648, Vy(s) + 136 + 32 * k, Vx(s) + 904, Vy(s) + 168 + 32 * k, false);
    }
}

}  // namespace

FormRegistration::FormRegistration(int32_t kind, const FormSpec* data, FormDrawer draw) {
    assert(kind >= 0 && kind < kKindCount && "a form for kinds 0 to 5 only");
    assert(Forms()[kind].data == nullptr && "each kind's form is registered once");
    Forms()[kind] = {data, draw};
}

FormSlot FormFor(int32_t kind) {
    if (kind < 0 || kind >= kKindCount) return {};
    return Forms()[kind];
}

FormSlot ReplaceForm(int32_t kind, FormSlot slot) {
    assert(kind >= 0 && kind < kKindCount);
    const FormSlot old = Forms()[kind];
    Forms()[kind] = slot;
    return old;
}

namespace draw {

// The working values to 0, then, while visible, the shading and the form of kind
// trunc(active_tab_type); a kind outside 0 to 5 or without a form draws no form.
void FormArea(Scope& s, DrawLocals& locals) {
    s.Line(126);
    locals.row = 0;
    s.Line(127);
    locals.panelCol = 0;
    s.Line(128);
    locals.panelRow = 0;
    s.Line(130);
    if (!Visible(s)) return;
    Shading(s, locals);
    s.Line(141);
    const FormSlot form = FormFor(Value(s.Self(iv::active_tab_type)).Int());
    if (form.data && form.draw) form.draw(s, *form.data, locals);
}

}  // namespace draw

}  // namespace forms

WQ_EVENT(wql_Object_obj_ruled_Draw_0) {
    forms::DrawLocals locals;
    for (forms::Section section : forms::kSections)
        section(s, locals);
}
