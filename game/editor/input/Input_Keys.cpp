// editor_ui's key presses: the arrows size the brush, Enter sets the console's map names to the map
// the editor opened, any key writes the typed text into the map properties field taking input,
// and Ctrl+V asks the match server to place the copied light (2000) or trigger (2001).
#include <cmath>
#include <string>
#include <vector>

#include "editor/Editor_Kit.h"
#include "editor/input/Input.h"
#include "triggers/TriggerTables.h"

using namespace wq;

namespace {

constexpr double kBrushMax = 8, kBrushMin = 1;
constexpr int32_t kCtrl = 17;
constexpr int32_t kPasteLight = 2000, kPasteTrigger = 2001;
constexpr int32_t kSlots = 9;
constexpr double kResponseMax = 999;

double Var(Scope& s, InstanceVar v) {
    return s.Self(v).Real();
}

void Brush(Scope& s, InstanceVar v, double delta) {
    s.Line(1);
    if (!editor::InputGuard(s)) return;
    s.Line(2);
    const double value = Var(s, v);
    if (delta > 0 ? Lt(value, kBrushMax) : Gt(value, kBrushMin)) s.Self(v) += delta;
}

// The ambient fields by x_edit: the console's colour and blend, the controller's height offset.
struct AmbientField {
    int32_t object;
    InstanceVar var;
    double high;
};
constexpr AmbientField kAmbient[] = {{obj::obj_console, iv::base_rgb_red, 255},
                                     {obj::obj_console, iv::base_rgb_green, 255},
                                     {obj::obj_console, iv::base_rgb_blue, 255},
                                     {obj::obj_console, iv::blend_multiplier, 128},
                                     {obj::ingame_sys, iv::z_off, 8}};

void PushRows(Scope& s, std::vector<Value>& fields, InstanceVar size, InstanceVar kinds, InstanceVar table,
              int (*parameters)(int)) {
    fields.push_back(s.Self(size).Get());
    for (int32_t i = 0; Lt(Value(i), s.Self(size).Get()); ++i) {
        const Value kind = s.Self(kinds).At(i);
        fields.push_back(kind);
        const int n = parameters(static_cast<int>(std::trunc(kind.Real())));
        for (int32_t j = 0; j < n; ++j)
            fields.push_back(s.Self(table).At(j, i));
    }
}

int ConditionParameters(int kind) {
    return triggers::ConditionParameters(kind);
}
int ActionParameters(int kind) {
    return triggers::ActionParameters(kind);
}

}  // namespace

namespace input {

std::string MapNote(const char* typed) {
    std::string note;
    size_t characters = 0;
    for (const char* p = typed; p && *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '\r' || c == '\n') continue;
        const bool starts = (c & 0xC0) != 0x80;
        if (starts && characters == kNoteCharacters) break;
        if (starts) ++characters;
        note.push_back(*p);
    }
    return note;
}

}  // namespace input

WQ_EVENT(wql_Object_editor_ui_KeyPress_37) {
    Brush(s, iv::send_w, -1);
}
WQ_EVENT(wql_Object_editor_ui_KeyPress_38) {
    Brush(s, iv::send_h, +1);
}
WQ_EVENT(wql_Object_editor_ui_KeyPress_39) {
    Brush(s, iv::send_w, +1);
}
WQ_EVENT(wql_Object_editor_ui_KeyPress_40) {
    Brush(s, iv::send_h, -1);
}

// Enter: both console map names become the name of the map the editor opened.
WQ_EVENT(wql_Object_editor_ui_KeyPress_13) {
    s.Line(1);
    if (!editor::InputGuard(s)) return;
    s.Line(2);
    for (With with(s, obj::obj_console); with.Next();) {
        s.Self(iv::load_map) = s.Other(iv::input_name_sub).Get();
        s.Self(iv::save_map) = s.Other(iv::input_name_sub).Get();
    }
}

// Any key: the typed text into every field whose entry flag is set, the numbers only on Backspace
// or a digit of the main keyboard.
WQ_EVENT(wql_Object_editor_ui_KeyPress_1) {
    s.Line(1);
    if (!editor::Passes(s, editor::kReducedGuard)) return;
    s.Line(2);
    if (Eq(Var(s, iv::enter_note), 1)) {
        const Value typed = s.Self(bv::keyboard_string).Get();
        const char* text = typed.Text();
        const std::string note = input::MapNote(text);
        for (With with(s, obj::ingame_sys); with.Next();)
            s.Self(iv::map_note) = note.c_str();
        // The runtime's text follows the note, so what the field shows is what the map keeps.
        if (!text || note != text) s.Self(bv::keyboard_string) = note.c_str();
    }
    s.Line(3);
    const Value digit = s.Script(wql_Script_scr_num_only);
    if (!digit.Is(ValueKind::Real) || !Eq(digit.Real(), 1)) return;
    const Value number = s.Call(fn::real, {s.Self(bv::keyboard_string).Get()});

    s.Line(4);
    if (Eq(Var(s, iv::resource_type), 1))
        for (With with(s, obj::ingame_sys); with.Next();)
            s.Self(iv::resource_worth) = number;
    s.Line(5);
    for (With with(s, obj::ingame_sys); with.Next();) {
        for (int32_t i = 0; i < kSlots; ++i)
            if (Eq(s.Other(iv::response_input).At(i).Real(), 1)) s.Self(iv::ai_response).Set(i, number);
        for (int32_t i = 0; i < kSlots; ++i) {
            const double r = s.Self(iv::ai_response).At(i).Real();
            if (Lt(r, 0)) s.Self(iv::ai_response).Set(i, 0);
            if (Gt(r, kResponseMax)) s.Self(iv::ai_response).Set(i, kResponseMax);
        }
    }
    s.Line(6);
    const double field = Var(s, iv::x_edit);
    for (int32_t k = 0; k < static_cast<int32_t>(std::size(kAmbient)); ++k) {
        if (!Eq(field, k)) continue;
        for (With with(s, kAmbient[k].object); with.Next();) {
            s.Self(kAmbient[k].var) = number;
            if (Lt(s.Self(kAmbient[k].var).Real(), 0)) s.Self(kAmbient[k].var) = 0;
            if (Gt(s.Self(kAmbient[k].var).Real(), kAmbient[k].high))
                s.Self(kAmbient[k].var) = kAmbient[k].high;
        }
    }
}

// Ctrl+V: the copied light or trigger placed at the cursor cell by every editing player.
WQ_EVENT(wql_Object_editor_ui_KeyPress_86) {
    s.Line(1);
    if (!editor::InputGuard(s)) return;
    s.Line(2);
    if (!s.Call(fn::keyboard_check_direct, {kCtrl}).Truth()) return;
    s.Line(3);
    if (!Eq(Var(s, iv::lock), 0)) return;
    s.Line(4);
    const double kind = std::trunc(Var(s, iv::paste_type));
    if (kind != 0 && kind != 1) return;
    s.Line(5);
    const double mx = editor::PointerViewX(s), my = editor::PointerViewY(s);
    if (!(Lt(mx, 1712) || Lt(my, 64) || Gt(my, 952))) return;
    s.Line(6);
    std::vector<Value> fields = {Global(gv::iam), s.Self(iv::mouse_xx_z), s.Self(iv::mouse_yy_z)};
    if (kind == 0) {
        for (InstanceVar v : {iv::c_r, iv::c_g, iv::c_b, iv::c_d, iv::c_m})
            fields.push_back(s.Self(v).Get());
        editor::SendFields(s, kPasteLight, fields);
        return;
    }
    fields.push_back(s.Self(iv::t_once).Get());
    fields.push_back(s.Self(iv::t_disabled).Get());
    PushRows(s, fields, iv::t_e_size, iv::t_e_list, iv::t_e_table, ConditionParameters);
    PushRows(s, fields, iv::t_a_size, iv::t_a_list, iv::t_a_table, ActionParameters);
    editor::SendFields(s, kPasteTrigger, fields);
}
