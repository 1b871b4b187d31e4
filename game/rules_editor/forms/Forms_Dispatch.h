// The rules editor's draw event picks the form of the open tab by kind (trunc(active_tab_type),
// 0 to 5) from this table; any other kind, or a kind nobody has registered, draws no form. The form
// renderer registers each kind's form from its own file, once, at static initialisation:
//
//   // Form_Sidebar.cpp
//   const forms::FormRegistration kSidebarForm{forms::kSidebar, &kSidebarSpec, DrawFormSpec};
//
// and the draw event then calls draw(s, *data, locals) for that kind, after the label-cell shading
// and before the help text. FormSpec is the renderer's type (Form_Spec.h); this table only carries
// the pointer.
#pragma once

#include <cstdint>

#include "rules_editor/forms/Forms_Tables.h"

namespace forms {

struct FormSpec;

// The draw event's working values that its sections share within one frame; all start at 0 every
// frame (the event keeps nothing between frames).
struct DrawLocals {
    double row = 0;     // the row counter of the form loops and the help loop
    double toggle = 0;  // shading parity: flipped once per label cell, then handed to the form
    double panelCol = 0, panelRow = 0, panelIndex = 0;  // the picker grid's counters
};

// Draws `data` for the open tab: the row pass and the widgets of its rows.
using FormDrawer = void (*)(wq::Scope& s, const FormSpec& data, DrawLocals& locals);

struct FormSlot {
    const FormSpec* data = nullptr;
    FormDrawer draw = nullptr;
};

// Registers the form of `kind` (0 to 5). A kind registered twice is a programming error (asserted).
struct FormRegistration {
    FormRegistration(int32_t kind, const FormSpec* data, FormDrawer draw);
};

// The form registered for `kind`; an empty slot for a kind outside 0 to 5 or not registered.
FormSlot FormFor(int32_t kind);

// Puts `slot` in place of the form of `kind` (0 to 5) and answers the one it replaces: for tests,
// which draw a form of their own and put the old one back.
FormSlot ReplaceForm(int32_t kind, FormSlot slot);

}  // namespace forms
