#include "kit/Kit_Variables.h"

#include "Files/Code/Code_Console.h"
#include "Files/Code/Code_Error.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Variable/Variable.h"
#include "Files/Variable/Variable_Target.h"

namespace wq {

namespace {
// Stands in for the variable of a missing instance, so that code after a suppressed error goes on.
ScriptValue* Nowhere() {
    static ScriptValue cell;
    ScriptValue_Release(&cell);
    return &cell;
}
}  // namespace

namespace {
void Bind(std::span<SlotName> rows, int32_t (*find)(const char*), int32_t count, const char* kind) {
    int32_t next = count;
    for (SlotName& row : rows) {
        row.slot = find(row.name);
        if (row.slot < 0) {
            row.slot = next++;
            TraceConsole->Output("WARNING: %s variable %s is not in the game data; it takes slot %d\n", kind,
                                 row.name, row.slot);
        }
    }
}
}  // namespace

void BindInstanceSlots(std::span<SlotName> rows) {
    Bind(rows, Code_Variable_FindInstanceSlot, Code_Variable_InstanceCount(), "instance");
}
void BindGlobalSlots(std::span<SlotName> rows) {
    Bind(rows, Code_Variable_FindGlobalSlot, Code_Variable_GlobalCount(), "global");
}

Cell Slot(CInstance* instance, InstanceVar var) {
    if (!instance) {
        Error_Fatal("Unable to access variable %s: there is no instance", var.row->name);
        return Cell(Nowhere());
    }
    return Cell(instance->GetSlot(var.row->slot));
}

Cell Global(GlobalVar var) {
    if (!GlobalObject) {
        Error_Fatal("Unable to access global variable %s: the game is not loaded", var.row->name);
        return Cell(Nowhere());
    }
    return Cell(GlobalObject->GetSlot(var.row->slot));
}

Value Cell::operator++(int) const {
    Value old;
    ScriptValue_PostIncrement(cell_, old.Raw());
    return old;
}
Value Cell::operator--(int) const {
    Value old;
    ScriptValue_PostDecrement(cell_, old.Raw());
    return old;
}

Value Cell::At(int32_t index) const {
    const ScriptValue* element = ScriptValue_ElementAt(cell_, index);
    return element ? Value::CopyOf(element) : Value();
}
void Cell::Set(int32_t index, const Value& element) const {
    ScriptValue_SetIndexed(cell_, element.Raw(), index);
}

Value BuiltinCell::Get() const {
    Value result;
    Variable_Get(instance_, id_, index_, result.Raw());
    return result;
}
bool BuiltinCell::Assign(const Value& value) const {
    return Variable_Set(instance_, id_, index_, value.Raw());
}

Value TargetCell::Get() const {
    Value result;
    if (builtin_)
        Variable_GetOnTarget(target_, variable_, index_, result.Raw());
    else
        Variable_GetSlotOnTarget(target_, variable_, index_, result.Raw());
    return result;
}
void TargetCell::Assign(const Value& value) const {
    if (builtin_)
        Variable_SetOnTarget(target_, variable_, index_, value.Raw());
    else
        Variable_SetSlotOnTarget(target_, variable_, index_, value.Raw());
}

}  // namespace wq
