#include "editor/Editor_Kit.h"

#include "Files/Object/Object_Instance.h"
#include "common/Common_Grid.h"

using namespace wq;

namespace editor {

namespace {

constexpr int32_t kBufferU32 = 5, kSeekStart = 0, kFromClient = 1;
constexpr InstanceVar kDialogFlags[] = {iv::saveas, iv::open, iv::saverule, iv::openrule, iv::open_mapprop};

bool Exists(Scope& s, int32_t object) {
    return InstanceExists(s, object);
}

// A value the guard tests against 0 or 1, converted to a number as the game's tests do (a value
// with no number raises the runtime's conversion error).
bool IsZero(const Value& v) {
    return Eq(v.Real(), 0.0);
}

bool Holds(Scope& s, const Check& check) {
    switch (check.kind) {
        case CheckKind::NoEscMenu:
            return !Exists(s, obj::esc_menu);
        case CheckKind::RulesHidden:
            return IsZero(common::OrZero(Of(obj::obj_ruled, bv::visible)));
        case CheckKind::NoPropertyPanel:
            return !Exists(s, obj::unit_ed_prop);
        case CheckKind::DialogsClosed:
            for (InstanceVar flag : kDialogFlags)
                if (!IsZero(EditorVar(s, flag))) return false;
            return true;
        case CheckKind::ConsoleHidden:
            return IsZero(common::OrZero(Of(obj::obj_console, bv::visible)));
        case CheckKind::Unlocked:
            return IsZero(EditorVar(s, iv::lock));
        case CheckKind::EditorExists:
            return Exists(s, obj::editor_ui);
        case CheckKind::RulesExist:
            return Exists(s, obj::obj_ruled);
        case CheckKind::DialogOpen:
            return Eq(EditorVar(s, check.flag).Real(), 1.0);
    }
    return false;
}

bool Compare(double a, double b, Edges edges, bool above) {
    if (edges == Edges::Strict) return above ? Gt(a, b) : Lt(a, b);
    return above ? Ge(a, b) : Le(a, b);
}

}  // namespace

bool SelfIsEditor(const Scope& s) {
    return s.self && s.self->object_index == obj::editor_ui;
}

Value EditorVar(Scope& s, InstanceVar var) {
    if (SelfIsEditor(s)) return s.Self(var);
    return common::OrZero(Of(obj::editor_ui, var));
}

bool Passes(Scope& s, std::span<const Check> checks, int32_t firstLine) {
    int32_t line = firstLine;
    for (const Check& check : checks) {
        if (firstLine > 0) s.Line(line++);
        if (!Holds(s, check)) return false;
    }
    return true;
}

bool PointIn(Scope& s, double x, double y, const ViewRect& rect, Edges edges, int32_t view) {
    const double vx = s.Self(bv::view_xview, view).Real();
    const double vy = s.Self(bv::view_yview, view).Real();
    return Compare(x, vx + rect.left, edges, true) && Compare(x, vx + rect.right, edges, false) &&
           Compare(y, vy + rect.top, edges, true) && Compare(y, vy + rect.bottom, edges, false);
}

bool PointerIn(Scope& s, const ViewRect& rect, Edges edges, int32_t view) {
    return PointIn(s, s.Self(bv::mouse_x).Real(), s.Self(bv::mouse_y).Real(), rect, edges, view);
}

double PointerViewX(Scope& s, int32_t view) {
    return s.Self(bv::mouse_x).Real() - s.Self(bv::view_xview, view).Real();
}

double PointerViewY(Scope& s, int32_t view) {
    return s.Self(bv::mouse_y).Real() - s.Self(bv::view_yview, view).Real();
}

Value Toggled(const Value& v) {
    return v.Truth() ? 0 : 1;
}

CellIndex CellAt(Scope& s, const Value& x, const Value& y) {
    const Value gx = s.Script(wql_Script_grid_iso_x, {x, y});
    const Value gy = s.Script(wql_Script_grid_iso_y, {x, y});
    return {(gx / 32).Int(), (gy / 32).Int()};
}

Value CellLevel(Scope& s, const Value& x, const Value& y) {
    Value level = s.Script(wql_Script_ds_cords, {x, y});
    // No live grid leaves nothing to copy: the level reads as ground.
    if (level.Is(ValueKind::Undefined) || level.Is(ValueKind::Unset)) return 0;
    return level;
}

void Send(Scope& s, int32_t id, std::initializer_list<Value> fields) {
    SendFields(s, id, std::span<const Value>(fields.begin(), fields.size()));
}

void SendFields(Scope& s, int32_t id, std::span<const Value> fields) {
    for (With with(s, obj::client_main); with.Next();) {
        const Value buffer = s.Self(iv::client_buffer);
        s.Call(fn::buffer_seek, {buffer, kSeekStart, 0});
        s.Call(fn::buffer_write, {buffer, kBufferU32, kFromClient});
        s.Call(fn::buffer_write, {buffer, kBufferU32, id});
        for (const Value& field : fields)
            s.Call(fn::buffer_write, {buffer, kBufferU32, field});
        s.Call(fn::network_send_packet, {s.Self(iv::socket), buffer, s.Call(fn::buffer_tell, {buffer})});
    }
}

}  // namespace editor
