// obj_ruled's left release: a held definition dropped on a reference row of the active form that
// takes its kind; every release ends the hold.
#include "rules_editor/files/Files.h"
#include "rules_editor/input/Input.h"

using namespace wq;

WQ_EVENT(wql_Object_obj_ruled_Mouse_56) {
    s.Line(1);
    const double x = input::PointerX(s), y = input::PointerY(s);
    const ruled::Kind* kind = ruled::KindAt(s.Self(iv::active_tab_type).Real());
    const int32_t column = input::ActiveColumn(s);
    if (Gt(x, input::kFormLeft) && Lt(x, input::kFormRight) && input::ConsoleClosed(s) && kind &&
        column > 0) {
        const int32_t k = ruled::KindIndex(kind);
        s.Line(5);
        s.Self(iv::a) = s.Self(iv::rule_start_a).Get();
        while (Lt(s.Self(iv::a).Get(), files::ListSize(s, kind->types))) {
            const int32_t row = s.Self(iv::a).Int();
            if (row >= 0 && input::InRow(s, row, y)) {
                s.Line(10);
                const int32_t t = s.Call(fn::ds_list_find_value, {s.Self(kind->types), row}).Int();
                const input::FieldCode* code = input::FieldCodeOf(t);
                if (code && code->cls == input::FieldClass::Reference && input::Handles(*code, k) &&
                    Eq(s.Self(iv::hold_type).Get(), code->referenceKind))
                    s.Self(iv::entry).Set(row, column, s.Self(iv::hold_uid).Get());
            }
            s.Self(iv::a) += 1;
        }
    }
    s.Line(20);
    s.Self(iv::hold_uid) = -1;
    s.Self(iv::hold_type) = -1;
}
