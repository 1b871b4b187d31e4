// Variables of compiled game code: user variables of an instance or of the global object by slot,
// and the runtime's built-in variables by id. Slots and ids are bound by name once, when the game
// is loaded (the compiled game's record runs the binding); code names a variable by its constant:
//
//   s.Self(iv::funds) = 500;                 // self's instance variable
//   s.Self(iv::funds) += 25;                 // in place, through the runtime's operator
//   wq::Value f = s.Other(iv::funds);        // a counted copy of other's
//   wq::Global(gv::un_id_1) += 1;            // a global variable
//   s.Self(bv::x) = s.Self(bv::x) + 4;       // built-in variable x of self (getter and setter)
//   wq::Value vx = s.Self(bv::view_xview, 0);  // element 0 of a built-in array
//   s.Self(iv::grid).Set(2, 5, v);           // element [2, 5]: copy-on-write, grows
//   wq::Value e = s.Self(iv::grid).At(2, 5); // a fatal error outside the array
//
// A variable reference is a short-lived proxy: it reads when converted to a Value and writes when
// assigned. Assigning one reference to another copies the value, never the reference.
#pragma once

#include <cstdint>
#include <span>

#include "Files/GameData/GameData_Compiled.h"
#include "kit/Kit_Value.h"

class CInstance;

namespace wq {

// A row of the compiled game's instance or global variable table: the name, and the slot it is
// bound to at load.
struct SlotName {
    const char* name;
    int32_t slot;
};
struct InstanceVar {
    SlotName* row;
};
struct GlobalVar {
    SlotName* row;
};
// A built-in variable: its row of the variable-name table, whose id the runtime fills at load.
struct BuiltinVar {
    CompiledVariableName* row;
};

// A user variable's storage, read and written in place.
class Cell {
public:
    explicit Cell(ScriptValue* cell) : cell_(cell) {}
    Cell(const Cell&) = default;

    operator Value() const { return Value::CopyOf(cell_); }
    Value Get() const { return Value::CopyOf(cell_); }
    double Real() const { return ScriptValue_ToReal(cell_); }
    int32_t Int() const { return ScriptValue_ToInt32(cell_); }
    bool Truth() const { return Real() > 0.5; }
    ValueKind Kind() const { return cell_->Kind(); }

    // The old value is released, a counted copy stored.
    const Cell& operator=(const Value& value) const {
        ScriptValue_Assign(cell_, value.Raw());
        return *this;
    }
    const Cell& operator=(const Cell& other) const {
        ScriptValue_Assign(cell_, other.cell_);
        return *this;
    }
    const Cell& operator+=(const Value& rhs) const {
        ScriptValue_AddAssign(cell_, rhs.Raw());
        return *this;
    }
    const Cell& operator-=(const Value& rhs) const {
        ScriptValue_SubAssign(cell_, rhs.Raw());
        return *this;
    }
    const Cell& operator*=(const Value& rhs) const {
        ScriptValue_MulAssign(cell_, rhs.Raw());
        return *this;
    }
    const Cell& operator/=(const Value& rhs) const {
        ScriptValue_DivAssign(cell_, rhs.Raw());
        return *this;
    }
    Value operator++(int) const;
    Value operator--(int) const;

    // Element reads and writes with the runtime's array rules (row * 32000 + column).
    Value At(int32_t index) const;
    Value At(int32_t row, int32_t column) const { return At(ArrayIndex(row, column)); }
    void Set(int32_t index, const Value& element) const;
    void Set(int32_t row, int32_t column, const Value& element) const {
        Set(ArrayIndex(row, column), element);
    }

    ScriptValue* Raw() const { return cell_; }

private:
    ScriptValue* cell_;
};

// A built-in variable of one instance (element `index` of a built-in array, or the whole
// variable), read through its getter and written through its setter.
class BuiltinCell {
public:
    BuiltinCell(CInstance* instance, BuiltinVar var, int32_t index)
        : instance_(instance), id_(var.row->id), index_(index) {}

    operator Value() const { return Get(); }
    Value Get() const;
    double Real() const { return Get().Real(); }
    int32_t Int() const { return Get().Int(); }
    bool Truth() const { return Get().Truth(); }

    // False for a read-only built-in (nothing changes).
    bool Assign(const Value& value) const;
    const BuiltinCell& operator=(const Value& value) const {
        Assign(value);
        return *this;
    }
    const BuiltinCell& operator=(const BuiltinCell& other) const {
        Assign(other.Get());
        return *this;
    }
    const BuiltinCell& operator+=(const Value& rhs) const {
        Assign(Get() + rhs);
        return *this;
    }
    const BuiltinCell& operator-=(const Value& rhs) const {
        Assign(Get() - rhs);
        return *this;
    }

private:
    CInstance* instance_;
    int32_t id_;
    int32_t index_;
};

// Binds each row to its slot once the game data's variable names are read: the slot the game data
// gives that name, else (a name the game data lacks, reported on the trace console) the next slot
// past the game data's own, in row order.
void BindInstanceSlots(std::span<SlotName> rows);
void BindGlobalSlots(std::span<SlotName> rows);

// A variable of the instances a target names: an object index (that object and its descendants)
// or an instance id. A read takes the first active instance and yields undefined when there is
// none; a write stores into every one.
class TargetCell {
public:
    TargetCell(int32_t target, int32_t variable, bool builtin, int32_t index)
        : target_(target), variable_(variable), builtin_(builtin), index_(index) {}

    operator Value() const { return Get(); }
    Value Get() const;
    double Real() const { return Get().Real(); }
    int32_t Int() const { return Get().Int(); }
    bool Truth() const { return Get().Truth(); }

    const TargetCell& operator=(const Value& value) const {
        Assign(value);
        return *this;
    }
    const TargetCell& operator=(const TargetCell& other) const {
        Assign(other.Get());
        return *this;
    }
    const TargetCell& operator+=(const Value& rhs) const {
        Assign(Get() + rhs);
        return *this;
    }
    const TargetCell& operator-=(const Value& rhs) const {
        Assign(Get() - rhs);
        return *this;
    }

private:
    void Assign(const Value& value) const;

    int32_t target_;
    int32_t variable_;  // slot, or built-in variable id
    bool builtin_;
    int32_t index_;
};

// `var` of the instances `target` names (see TargetCell): the whole variable, element `index` of a
// one-row array, or element [row, column].
inline TargetCell Of(int32_t target, InstanceVar var, int32_t index = ARRAY_INDEX_WHOLE) {
    return TargetCell(target, var.row->slot, false, index);
}
inline TargetCell Of(int32_t target, BuiltinVar var, int32_t index = ARRAY_INDEX_WHOLE) {
    return TargetCell(target, var.row->id, true, index);
}
inline TargetCell Of(int32_t target, InstanceVar var, int32_t row, int32_t column) {
    return Of(target, var, ArrayIndex(row, column));
}
inline TargetCell Of(int32_t target, BuiltinVar var, int32_t row, int32_t column) {
    return Of(target, var, ArrayIndex(row, column));
}
// The target held by a value (an instance id or object index), truncated.
inline TargetCell Of(const Value& target, InstanceVar var, int32_t index = ARRAY_INDEX_WHOLE) {
    return Of(target.Int(), var, index);
}
inline TargetCell Of(const Value& target, BuiltinVar var, int32_t index = ARRAY_INDEX_WHOLE) {
    return Of(target.Int(), var, index);
}
inline TargetCell Of(const Value& target, InstanceVar var, int32_t row, int32_t column) {
    return Of(target.Int(), var, row, column);
}
inline TargetCell Of(const Value& target, BuiltinVar var, int32_t row, int32_t column) {
    return Of(target.Int(), var, row, column);
}

// Instance variable `var` of `instance`. A null instance is a fatal error; the reference then
// reads undefined and writes nowhere that matters.
Cell Slot(CInstance* instance, InstanceVar var);
// Global variable `var`.
Cell Global(GlobalVar var);
// Built-in variable `var` of `instance`.
inline BuiltinCell Slot(CInstance* instance, BuiltinVar var, int32_t index = ARRAY_INDEX_WHOLE) {
    return BuiltinCell(instance, var, index);
}

}  // namespace wq
