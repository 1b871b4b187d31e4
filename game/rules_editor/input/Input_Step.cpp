// obj_ruled's step event: the tree's wheel, the double-press countdown, typing into the chosen
// field, the form's wheel and the pick list's hover with its sound preview, in this order, each
// under its own guard.
#include "rules_editor/files/Files.h"
#include "rules_editor/input/Input.h"

using namespace wq;

namespace {

constexpr int32_t kKeyAny = 1, kKeyBackspace = 8, kKeyDigit0 = 48, kKeyDigit9 = 57;
constexpr int32_t kTreeLinesShown = 36;
// Cell k of the sound list plays sound 30 + k (cells 1 to 46).
constexpr int32_t kFirstVoiceSound = 30, kVoiceSounds = 46, kPreviewPriority = 5;

bool Pressed(Scope& s, int32_t key) {
    return s.Call(fn::keyboard_check_pressed, {key}).Truth();
}

void TreeWheel(Scope& s) {
    const Value mx = s.Self(bv::mouse_x).Get(), vx = s.Self(bv::view_xview, 0).Get();
    if (!(Gt(mx, vx + input::kTreeLeft) && Lt(mx, vx + input::kTreeRight) && input::ConsoleClosed(s))) return;
    s.Line(4);
    if (s.Call(fn::mouse_wheel_up).Truth() && Lt(s.Self(iv::y_sort_start).Get(), 0)) {
        s.Self(iv::y_sort_start) += 1;
        s.Self(iv::side_select_index) += 1;
    }
    s.Line(9);
    if (s.Call(fn::mouse_wheel_down).Truth()) {
        int32_t lines = files::ListSize(s, iv::folder_list);
        for (const ruled::Kind& kind : ruled::kKinds)
            lines += files::ListSize(s, kind.list);
        if (Gt(s.Self(iv::y_sort_start) + (lines - kTreeLinesShown), 0)) {
            s.Self(iv::y_sort_start) -= 1;
            s.Self(iv::side_select_index) -= 1;
        }
    }
}

// The edited name shown at once on the tab and on its line of the tree.
void PublishName(Scope& s, int32_t column, const Value& name) {
    const ruled::Kind* kind =
        ruled::KindAt(s.Call(fn::ds_list_find_value, {s.Self(iv::tab_type), column - 1}).Real());
    if (!kind) return;
    const Value at = s.Call(fn::ds_list_find_value, {s.Self(iv::tab_list_asso), column - 1});
    // A position the list no longer has would grow the list with empty names.
    if (Ge(at, 0) && Lt(at, files::ListSize(s, kind->list)))
        s.Call(fn::ds_list_set, {s.Self(kind->list), at, name});
    s.Call(fn::ds_list_set, {s.Self(iv::tab_list), column - 1, name});
}

void TypeIntoField(Scope& s) {
    if (!(input::Shown(s) && input::ConsoleClosed(s))) return;
    const int32_t column = input::ActiveColumn(s);
    const int32_t row = s.Self(iv::input_pos).Int();
    // With no tab open, or no such row, the keys go nowhere.
    if (column > 0 && row >= 0 && row < ruled::kArrayLength) {
        Cell entry = s.Self(iv::entry);
        const bool back = Pressed(s, kKeyBackspace), any = Pressed(s, kKeyAny);
        s.Line(20);
        if (Eq(s.Self(iv::input_val).Get(), 1)) {
            bool digit = false;
            for (int32_t key = kKeyDigit0; key <= kKeyDigit9; ++key)
                digit = Pressed(s, key) || digit;
            if (digit) {
                const Value typed =
                    s.Call(fn::string, {entry.At(row, column)}) + s.Self(bv::keyboard_string).Get();
                entry.Set(row, column, s.Call(fn::real, {typed}));
            }
            if (back) {
                const Value text = s.Call(fn::string, {entry.At(row, column)});
                const Value cut = s.Call(fn::string_delete, {text, s.Call(fn::string_length, {text}), 1});
                entry.Set(row, column, s.Call(fn::real, {cut}));
            }
        }
        s.Line(40);
        if (Eq(s.Self(iv::input_val_string_custom).Get(), 1)) {
            if (any && !back)
                entry.Set(row, column,
                          s.Call(fn::string, {entry.At(row, column) + s.Self(bv::keyboard_string).Get()}));
            if (back) {
                const Value text = entry.At(row, column);
                entry.Set(row, column,
                          s.Call(fn::string_delete, {text, s.Call(fn::string_length, {text}), 1}));
            }
        }
        s.Line(60);
        if (Eq(s.Self(iv::input_val_string).Get(), 1)) {
            if (any && !back) {
                entry.Set(row, column, entry.At(row, column) + s.Self(bv::keyboard_string).Get());
                PublishName(s, column, entry.At(row, column));
            }
            if (back) {
                const Value text = entry.At(row, column);
                entry.Set(row, column,
                          s.Call(fn::string_delete, {text, s.Call(fn::string_length, {text}), 1}));
                PublishName(s, column, entry.At(row, column));
            }
        }
    }
    s.Line(80);
    s.Self(bv::keyboard_string) = "";
}

void FormWheel(Scope& s) {
    const Value mx = s.Self(bv::mouse_x).Get(), vx = s.Self(bv::view_xview, 0).Get();
    if (!(input::Shown(s) && input::ConsoleClosed(s) && Ge(mx, vx + 648) && Le(mx, vx + 1216))) return;
    s.Line(90);
    if (s.Call(fn::mouse_wheel_up).Truth() && Gt(s.Self(iv::rule_start_a).Get(), 0))
        s.Self(iv::rule_start_a) -= 1;
    s.Line(93);
    if (s.Call(fn::mouse_wheel_down).Truth()) {
        // No tab open: the empty kind reads as 0, the sidebar form's bound.
        const Value kindValue =
            s.Call(fn::ds_list_find_value, {s.Self(iv::tab_type), s.Self(iv::active_tab_int) - 1});
        const ruled::Kind* kind = ruled::KindAt(kindValue.Real());
        if (kind && Ge(Value(files::ListSize(s, kind->labels)) - s.Self(iv::rule_start_a).Get() - 28, 0))
            s.Self(iv::rule_start_a) += 1;
    }
}

void Hover(Scope& s) {
    if (!(Ne(s.Self(iv::panel_type).Get(), -1) && input::ConsoleClosed(s) && input::Shown(s))) return;
    const double x = input::PointerX(s), y = input::PointerY(s);
    const int32_t cells = files::ListSize(s, iv::panel_list);
    for (int32_t k = 0; k < cells; ++k) {
        if (!input::InCell(k, x, y)) continue;
        s.Line(110);
        s.Self(iv::select_panel) = k;
        if (Ne(s.Self(iv::select_panel).Get(), s.Self(iv::select_panel_prev).Get()) &&
            Eq(s.Self(iv::panel_type).Get(), 14) && k >= 1 && k <= kVoiceSounds) {
            s.Line(114);
            const Value sound = s.Call(fn::audio_play_sound, {kFirstVoiceSound + k, kPreviewPriority, 0});
            if (Ne(sound, 0))
                s.Call(
                    fn::audio_sound_gain,
                    {sound,
                     Of(obj::obj_console, iv::s_voice).Get() * Of(obj::obj_console, iv::s_master).Get(), 0});
        }
        s.Self(iv::select_panel_prev) = s.Self(iv::select_panel).Get();
    }
}

}  // namespace

WQ_EVENT(wql_Object_obj_ruled_Step_0) {
    s.Line(1);
    TreeWheel(s);
    s.Line(15);
    s.Self(iv::side_select_index_time) -= 1;
    TypeIntoField(s);
    FormWheel(s);
    Hover(s);
}
