// wq::Scope: the frame of one compiled event or script. Constructed first in the function, it
// links a TraceFrame named after the entry point, holds the function's self and other (by
// reference, so a `with` block that moves them is seen everywhere), and makes the calls:
//
//   WQ_ENTRY(wql_Object_sidebar_Draw_0) {
//       wq::Scope s(__func__, self, other);
//       s.Line(12);
//       wq::Value text = s.Call(fn::string, {s.Self(iv::funds)});
//       s.Call(fn::draw_text, {x + 12, 40, "Funds: " + text});
//       s.Line(13);
//       wq::Value px = s.Script(wql_Script_iso_x, {gx, gy});
//   }
//
// Arguments go in a braced list, so they are evaluated left to right. A Value argument is lent to
// the callee as it stands (no count changes), a variable cell is copied first, a number or a
// text becomes a new value that is released after the call. The result is a fresh Value; a result
// nobody keeps is released at the end of the statement.
//
// The frame's line starts at 0; Line(n) sets it before the statement of line n, as the error
// report's "called from - <entry> (line n)" shows. The frame leaves the chain when the Scope is
// destroyed, which is after every local declared below it has been released.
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

// A built-in of the compiled game's built-in name table; the runtime fills the row's index when it
// loads the game.
struct Builtin {
    CompiledBuiltinName* row;
};

// One argument of a call (see above). Written only as an element of a braced list.
class CallArg {
public:
    CallArg(const Value& v) : value_(*v.Raw()), owned_(false) {}
    CallArg(const Cell& cell) : owned_(true) { ScriptValue_CopyInto(&value_, cell.Raw()); }
    CallArg(const BuiltinCell& cell) : owned_(true) { cell.Get().MoveTo(&value_); }
    CallArg(const TargetCell& cell) : owned_(true) { cell.Get().MoveTo(&value_); }
    CallArg(double d) : owned_(false) { ScriptValue_MakeReal(&value_, d); }
    CallArg(int n) : owned_(false) { ScriptValue_MakeReal(&value_, n); }
    CallArg(const char* text) : owned_(true) { ScriptValue_MakeString(&value_, text); }
    ~CallArg() {
        if (owned_ && value_.NeedsRelease()) ScriptValue_Free(&value_);
    }
    CallArg(const CallArg&) = delete;
    CallArg& operator=(const CallArg&) = delete;

    ScriptValue* Raw() const { return &value_; }

private:
    mutable ScriptValue value_;
    bool owned_;
};

class Scope {
public:
    Scope(const char* entryName, CInstance*& self, CInstance*& other) : self(self), other(other) {
        TraceFrame_Push(&frame_, entryName);
    }
    ~Scope() { TraceFrame_Pop(&frame_); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

    // The source line of the statement about to run.
    void Line(int32_t line) { frame_.line = line; }
    int32_t CurrentLine() const { return frame_.line; }

    // Built-in `f` with self and other, through Function_CallByIndex.
    Value Call(Builtin f, std::initializer_list<CallArg> args = {}) const;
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

    // The function's own self and other; a `with` block moves both for its body.
    CInstance*& self;
    CInstance*& other;

private:
    TraceFrame frame_;
};

// The frame of a compiled script: a Scope that also reads the script's arguments and writes its
// result.
class ScriptScope : public Scope {
public:
    ScriptScope(const char* entryName, CInstance*& self, CInstance*& other, ScriptValue* result, int argc,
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
