// wq::Scope: the frame of one compiled event or script. It links a TraceFrame named after the entry
// point, holds self and other, and makes the calls. WQ_EVENT and WQ_SCRIPT (Kit_Entry.h) make it
// before the body runs and hand it to the body as `s`:
//
//   WQ_EVENT(wql_Object_sidebar_Draw_0) {
//       s.Line(12);
//       wq::Value text = s.Call(fn::string, {s.Self(iv::funds)});
//       s.Call(fn::draw_text, {s.Self(bv::x) + 12, 40, "Funds: " + text});
//       s.Line(13);
//       wq::Value px = s.Script(wql_Script_iso_x, {gx, gy});
//   }
//
// Arguments go in a braced list, so they are evaluated left to right. A Value argument is lent to
// the callee as it stands (no count changes); a number, a text or a variable is made into a value
// of its own, released when the statement ends. The result is a fresh Value; a result nobody keeps
// is released at the end of the statement.
//
// The frame's line starts at 0; Line(n) sets it before the statement of line n, as the error
// report's "called from - <entry> (line n)" shows. The frame leaves the chain when the Scope ends,
// after the body and every value it made.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "Files/Code/Code_CodeObject.h"
#include "Files/Code/Code_Trace.h"
#include "Files/Function/Function_Table.h"
#include "kit/Kit_Value.h"
#include "kit/Kit_Variables.h"

class CInstance;

namespace wq {

// A built-in of a compiled built-in name table; the runtime fills the row's index when it loads
// the game.
struct Builtin {
    CompiledBuiltinName* row;
};

// The kit's own built-in name table: the built-ins the kit calls for itself (UserEvent's
// event_perform), whatever the game's table lists. The compiled game's record hands it over beside
// the game's table (kitBuiltinNames) and the runtime binds it at load the same way. Ended by a
// null name.
namespace kit {
enum : int32_t { kEventPerform, kBuiltinCount };
extern CompiledBuiltinName BuiltinNames[kBuiltinCount + 1];
inline constexpr Builtin event_perform{&BuiltinNames[kEventPerform]};
}  // namespace kit

// One argument of a call (see above), written only as an element of the call's braced list: a
// pointer to its value. A Value is lent as it stands; a
// number, a text or a variable is first made into a value of its own, which C++ keeps (as the
// temporary bound to `made`) until the call's whole statement has ended and then releases.
class CallArg {
public:
    CallArg(const Value& v) : value_(v.Raw()) {}
    CallArg(double d, Value&& made = Value()) : value_(made.Raw()) { ScriptValue_MakeReal(value_, d); }
    CallArg(int n, Value&& made = Value()) : value_(made.Raw()) { ScriptValue_MakeReal(value_, n); }
    CallArg(const char* text, Value&& made = Value()) : value_(made.Raw()) {
        ScriptValue_MakeString(value_, text);
    }
    CallArg(const Cell& cell, Value&& made = Value()) : value_(made.Raw()) {
        ScriptValue_CopyInto(value_, cell.Raw());
    }
    CallArg(const BuiltinCell& cell, Value&& made = Value()) : value_(made.Raw()) {
        cell.Get().MoveTo(value_);
    }
    CallArg(const TargetCell& cell, Value&& made = Value()) : value_(made.Raw()) {
        cell.Get().MoveTo(value_);
    }

    CallArg(const CallArg&) = delete;
    CallArg& operator=(const CallArg&) = delete;

    ScriptValue* Raw() const { return value_; }

private:
    // `made` starts undefined, holding nothing: it is filled without a release.
    ScriptValue* value_;
};

class Scope {
public:
    Scope(const char* entryName, CInstance* self, CInstance* other) : self(self), other(other) {
        TraceFrame_Push(&frame_, entryName);
    }
    ~Scope() { TraceFrame_Pop(&frame_); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

    // The source line of the statement about to run.
    void Line(int32_t line) { frame_.line = line; }
    int32_t CurrentLine() const { return frame_.line; }

    // Built-in `f` with self and other, through Function_CallByIndex.
    Value Call(Builtin f, std::initializer_list<CallArg> args = {}) const {
        Value result;  // one named result, built in the caller's place
        if (args.size() <= kInlineArguments) {
            ScriptValue* argv[kInlineArguments];
            int argc = 0;
            for (const CallArg& a : args)
                argv[argc++] = a.Raw();
            Function_CallByIndex(self, other, result.Raw(), argc, f.row->index, argv);
        } else {
            CallWithMany(f, args, result);
        }
        return result;
    }
    // A compiled script: its entry links its own frame above this one.
    Value Script(CompiledCodeRoutine entry, std::initializer_list<CallArg> args = {}) const;
    // Runs self's user event n (Other event 10 + n) at once, through the built-in event_perform.
    void UserEvent(int n) const;

    // Variables of self and of other (see Kit_Variables.h).
    Cell Self(InstanceVar var) const { return Slot(self, var); }
    Cell Other(InstanceVar var) const { return Slot(other, var); }
    BuiltinCell Self(BuiltinVar var, int32_t index = ARRAY_INDEX_WHOLE) const {
        return Slot(self, var, index);
    }
    BuiltinCell Other(BuiltinVar var, int32_t index = ARRAY_INDEX_WHOLE) const {
        return Slot(other, var, index);
    }

    // The instance the code runs for and the other instance of the event; a `with` block moves
    // both for its body and puts them back after.
    CInstance* self;
    CInstance* other;

private:
    static constexpr size_t kInlineArguments = 16;
    void CallWithMany(Builtin f, std::initializer_list<CallArg> args, Value& result) const;

    TraceFrame frame_;
};

// The frame of a compiled script: a Scope that also reads the script's arguments and writes its
// result.
class ScriptScope : public Scope {
public:
    ScriptScope(const char* entryName, CInstance* self, CInstance* other, ScriptValue* result, int argc,
                ScriptValue** argv)
        : Scope(entryName, self, other), result_(result), argc_(argc < 0 ? 0 : argc), argv_(argv) {}

    int ArgCount() const { return argc_; }
    // A counted copy of argument i; undefined when the caller passed fewer.
    Value Arg(int i) const;
    // The script's answer. A script that never calls it leaves the caller's result as it was.
    void Return(const Value& value) const;

private:
    ScriptValue* result_;
    int argc_;
    ScriptValue** argv_;
};

}  // namespace wq
