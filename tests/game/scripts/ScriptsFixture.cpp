#include "game/scripts/ScriptsFixture.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_Trace.h"
#include "Files/DataStructures/DS_Tables.h"
#include "Files/Function/Function_DataStructures.h"
#include "Files/Function/Function_Instance.h"
#include "Files/Function/Function_Math.h"
#include "Files/Function/Function_Table.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Code/Code_ErrorReport.h"
#include "Files/Runner/Runner_Reset.h"

using wq::Value;

namespace scripts_test {

std::vector<Recorded>& Log() {
    static std::vector<Recorded> log;
    return log;
}

MouseState& Mouse() {
    static MouseState mouse;
    return mouse;
}

std::vector<std::string>& FramesSeen() {
    static std::vector<std::string> frames;
    return frames;
}

std::vector<std::string> CallsOf(const std::string& builtin) {
    std::vector<std::string> calls;
    for (const Recorded& r : Log())
        if (r.call.compare(0, builtin.size() + 1, builtin + " ") == 0 || r.call == builtin)
            calls.push_back(r.call.size() > builtin.size() ? r.call.substr(builtin.size() + 1) : "");
    return calls;
}

namespace {

std::string Number(double d) {
    char text[64];
    if (d == std::floor(d) && std::fabs(d) < 1e15)
        std::snprintf(text, sizeof text, "%.0f", d);
    else
        std::snprintf(text, sizeof text, "%.2f", d);
    return text;
}

std::string TextOf(ScriptValue* v) {
    if (v->Is(ValueKind::String)) return ScriptValue_GetText(v) ? ScriptValue_GetText(v) : "";
    if (v->Is(ValueKind::Real)) return Number(v->real);
    return ScriptValue_TextForm(v);
}

void Record(const std::string& call) {
    std::string chain;
    for (TraceFrame* f = TraceFrameHead; f; f = f->previous)
        chain += (chain.empty() ? "" : "<") + std::string(f->name);
    Log().push_back({call, chain, TraceFrameHead ? TraceFrameHead->line : -1});
}

// Records its name and arguments; returns nothing.
template <const char* Name>
void Recorder(ScriptValue*, CInstance*, CInstance*, int argc, ScriptValue* args) {
    std::string call = Name;
    for (int i = 0; i < argc; ++i)
        call += " " + TextOf(&args[i]);
    Record(call);
}
constexpr char kShowMessage[] = "show_message";
constexpr char kGameEnd[] = "game_end";
constexpr char kDebug[] = "show_debug_message";
constexpr char kColour[] = "draw_set_colour";
constexpr char kAlpha[] = "draw_set_alpha";
constexpr char kText[] = "draw_text";
constexpr char kTextExt[] = "draw_text_ext";
constexpr char kAddCell[] = "mp_grid_add_cell";
constexpr char kClearCell[] = "mp_grid_clear_cell";
constexpr char kColourRgb[] = "make_colour_rgb";

ScriptArray* ArrayOf(ScriptValue* v) {
    return v->Is(ValueKind::Array) ? v->arr : nullptr;
}
// Every stand-in notes the trace chain that called it.
template <BuiltinRoutine Routine>
void Seen(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args) {
    std::string chain;
    for (TraceFrame* f = TraceFrameHead; f; f = f->previous)
        chain += "<" + std::string(f->name);
    FramesSeen().push_back(chain + "<");
    Routine(result, self, other, argc, args);
}

// The real rows by name; RealRow calls the one being called.
std::map<std::string, BuiltinRoutine>& RealRows() {
    static std::map<std::string, BuiltinRoutine> rows;
    return rows;
}
void RealRow(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args) {
    RealRows().at(CurrentBuiltin->name)(result, self, other, argc, args);
}

void StringWidth(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    ScriptValue_MakeReal(result, 10.0 * TextOf(&args[0]).size());
}
void StringHeight(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) {
    ScriptValue_MakeReal(result, 16);
}
void MousePressed(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) {
    ScriptValue_MakeReal(result, Mouse().pressed ? 1 : 0);
}
void MouseHeld(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) {
    ScriptValue_MakeReal(result, Mouse().held ? 1 : 0);
}
constexpr char kHalign[] = "draw_set_halign";
constexpr char kDeactivate[] = "instance_deactivate_object";
constexpr char kActivate[] = "instance_activate_object";
constexpr char kPause[] = "audio_pause_sound";
constexpr char kResume[] = "audio_resume_sound";
void InstanceCreate(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    CInstance* made =
        Instance_Create(ScriptValue_ToInt32(&args[2]), static_cast<float>(ScriptValue_ToReal(&args[0])),
                        static_cast<float>(ScriptValue_ToReal(&args[1])));
    ScriptValue_MakeReal(result, made ? made->id : -4);
}
void InstanceDestroy(ScriptValue*, CInstance* self, CInstance*, int, ScriptValue*) {
    Record("instance_destroy");
    if (self) Instance_Destroy(self);
}
constexpr char kValign[] = "draw_set_valign";

void Register() {
    RegisterDataStructureFunctions();
    // The runtime's own type-check, array, math and string rows, each seen as the stand-ins are.
    const int first = Function_Count();
    ArrayFunctions_Register();
    MathFunctions_Register();
    StringFunctions_Register();
    for (int i = first; i < Function_Count(); ++i) {
        const char* name = nullptr;
        BuiltinRoutine routine = nullptr;
        Function_GetInfo(i, &name, &routine, nullptr, nullptr);
        RealRows()[name] = routine;
        Function_Replace(name, Seen<RealRow>);
    }
    Function_Add("show_message", Seen<Recorder<kShowMessage>>, 1, 0);
    Function_Add("game_end", Seen<Recorder<kGameEnd>>, 0, 0);
    Function_Add("show_debug_message", Seen<Recorder<kDebug>>, 1, 0);
    Function_Add("draw_set_colour", Seen<Recorder<kColour>>, 1, 0);
    Function_Add("draw_set_alpha", Seen<Recorder<kAlpha>>, 1, 0);
    Function_Add("draw_text", Seen<Recorder<kText>>, 3, 0);
    Function_Add("draw_text_ext", Seen<Recorder<kTextExt>>, 5, 0);
    Function_Add("mp_grid_add_cell", Seen<Recorder<kAddCell>>, 3, 0);
    Function_Add("mp_grid_clear_cell", Seen<Recorder<kClearCell>>, 3, 0);
    Function_Add("make_colour_rgb", Seen<Recorder<kColourRgb>>, 3, 0);
    Function_Add("string_width", Seen<StringWidth>, 1, 0);
    Function_Add("string_height", Seen<StringHeight>, 1, 0);
    Function_Add("mouse_check_button_pressed", Seen<MousePressed>, 1, 0);
    Function_Add("mouse_check_button", Seen<MouseHeld>, 1, 0);
    Function_Add("draw_set_halign", Seen<Recorder<kHalign>>, 1, 0);
    Function_Add("draw_set_valign", Seen<Recorder<kValign>>, 1, 0);
    Function_Add("instance_create", Seen<InstanceCreate>, 3, 0);
    Function_Add("instance_destroy", Seen<InstanceDestroy>, 0, 0);
    Function_Add("instance_deactivate_object", Seen<Recorder<kDeactivate>>, 1, 0);
    Function_Add("instance_activate_object", Seen<Recorder<kActivate>>, 1, 0);
    Function_Add("audio_pause_sound", Seen<Recorder<kPause>>, 1, 0);
    Function_Add("audio_resume_sound", Seen<Recorder<kResume>>, 1, 0);
    Function_ResolveCompiledNames(wq::fn::Table);
}

void AppendShown(std::string& out, ScriptValue* v) {
    if (ScriptArray* a = ArrayOf(v)) {
        bool nested = a->rowCount != 1;
        if (nested) out += "[";
        for (int32_t r = 0; r < a->rowCount; ++r) {
            out += (r ? ", [" : "[");
            for (int32_t c = 0; c < a->rows[r].length; ++c) {
                if (c) out += ", ";
                AppendShown(out, &a->rows[r].items[c]);
            }
            out += "]";
        }
        if (nested) out += "]";
        return;
    }
    if (v->Is(ValueKind::Undefined)) {
        out += "undefined";
        return;
    }
    out += TextOf(v);
}

}  // namespace

void ScriptsTest::SetUp() {
    Runtime_ResetAll();
    Register();
    Log().clear();
    FramesSeen().clear();
    Mouse() = MouseState();
    Error_SetHandlers({[](const char* m, bool) { Record(std::string("error ") + m); }, [](int) {}, nullptr});
}

void ScriptsTest::TearDown() {
    EXPECT_EQ(TraceFrameHead, nullptr);
    Error_SetHandlers({});
    Runtime_ResetAll();
    for (CompiledBuiltinName* n = wq::fn::Table; n->name; ++n)
        n->index = -1;
}

Value ScriptsTest::Run(CompiledCodeRoutine entry, std::initializer_list<Value> args) {
    std::vector<ScriptValue*> argv;
    for (const Value& a : args)
        argv.push_back(a.Raw());
    Value result;
    entry(nullptr, nullptr, result.Raw(), static_cast<int>(argv.size()), argv.data());
    return result;
}

Value ScriptsTest::Row(std::initializer_list<Value> items) {
    Value row = 0;
    int32_t i = 0;
    for (const Value& v : items)
        row.Set(i++, v);
    return row;
}

Value ScriptsTest::Rows(std::initializer_list<std::initializer_list<Value>> rows) {
    Value array = 0;
    int32_t r = 0;
    for (const auto& row : rows) {
        int32_t c = 0;
        for (const Value& v : row)
            array.Set(r, c++, v);
        ++r;
    }
    return array;
}

std::string ScriptsTest::Show(const Value& v) {
    std::string out;
    AppendShown(out, v.Raw());
    return out;
}

}  // namespace scripts_test
