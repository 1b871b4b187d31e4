// The push and pop family: constants and variables between the variable stores and the value
// stack, by target (self, other, all, noone, global, local, an object or an instance).
#include <cstdio>
#include <cstring>
#include <string>

#include "Files/Code/Code_CodeObject.h"
#include "Files/Code/Code_Error.h"
#include "Files/Function/Function_Table.h"
#include "Files/GameData/GameData_File.h"
#include "Files/Interpreter/VM_Internal.h"
#include "Files/Object/Object_Base.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Object/Object_Table.h"
#include "Files/ScriptObject/ScriptObject.h"
#include "Files/Variable/Variable.h"
#include "Files/Variable/Variable_List.h"
#include "Files/Variable/Variable_Target.h"

namespace {

// A variable reference taken apart: the entries it pops come off `sp` (index on top, then the
// target).
struct Reference {
    int32_t id;
    int32_t target;
    int32_t index;
};

uint8_t* Resolve(const VMInstr* in, uint32_t ref, uint8_t* sp, Reference* out) {
    out->id = static_cast<int32_t>(ref & VM_REF_ID_MASK);
    out->index = ARRAY_INDEX_WHOLE;
    if (!(ref & VM_REF_WHOLE)) {
        out->index = CellI32(sp);
        sp += 8;
    }
    if (ref & VM_REF_TARGET_IMMEDIATE) {
        out->target = static_cast<int16_t>(in->word & 0xFFFF);
    } else {
        out->target = CellI32(sp);
        sp += 8;
    }
    if (ref & VM_REF_INSTANCE_ID) out->target += 100000;
    return sp;
}

int32_t ScopeOf(int32_t target) {
    return target == -5 ? VARIABLE_SCOPE_GLOBAL : target == -7 ? VARIABLE_SCOPE_LOCAL : VARIABLE_SCOPE_INSTANCE;
}

const char* NameOf(const VMExec* c, int32_t target, int32_t id) {
    return Code_Variable_GetName(VM_CodeName(c), ScopeOf(target), id);
}

// The target as error texts show it: self as its object index.
int32_t ShownTarget(const VMExec* c, int32_t target) {
    if (target == -1 && c->self) return c->self->object_index;
    return target;
}

const char* TargetName(const VMExec* c, int32_t target) {
    return Variable_TargetObjectName(ShownTarget(c, target));
}

bool UseGlobal(int32_t id) {
    return id >= VARIABLE_SLOT_BASE && Variable_Global_IsFlagged(id);
}

// The scope chain of global names (script-object games): the global scope object, then the
// "wq" object that holds the built-in functions, constants and global built-in variables.
int32_t ScopeChain(QzObjectBase* chain[2]) {
    int32_t n = 0;
    if (QzObjectBase* g = JS_GlobalScopeObject()) chain[n++] = g;
    if (QzObjectBase* wq = JS_BuiltinObject()) chain[n++] = wq;
    return n;
}

const char* ScopedName(const VMExec* c, int32_t id) {
    return Code_Variable_GetName(VM_CodeName(c), VARIABLE_SCOPE_INSTANCE, id);
}

// Target -11: the first scope that has the name (an accessor read through its getter); with none,
// a callable object for a built-in function of that name; else the value stays unset.
bool ReadScoped(const VMExec* c, const Reference& r, ScriptValue* out) {
    const char* name = ScopedName(c, r.id);
    if (!name) return false;
    QzObjectBase* chain[2];
    const int32_t n = ScopeChain(chain);
    ScriptValue found;
    ScriptValue_MakeKind(&found, ValueKind::Unset);
    QzObjectBase* holder = nullptr;
    for (int32_t k = 0; k < n && found.Is(ValueKind::Unset); ++k) {
        JS_Object_GetOwnProperty(chain[k], &found, name);
        holder = chain[k];
    }
    if (JS_IsAccessorPair(&found)) {
        const ScriptValue pair = found;  // objects are not counted
        ScriptValue_SetUndefined(&found);
        JS_CallGetter(holder, &found, &pair);
    }
    if (found.Is(ValueKind::Unset)) {
        int functionId;
        if (Function_Find(name, &functionId)) {
            BuiltinRoutine routine = nullptr;
            Function_GetInfo(functionId, nullptr, &routine, nullptr, nullptr);
            ScriptValue_MakeObject(&found);
            found.obj->AddPointer("[[Call_Cpp]]", reinterpret_cast<void*>(routine), 0);
        }
    }
    if (found.Is(ValueKind::Unset)) return true;  // stays unset: the script decides
    const bool ok = ScriptValue_GetIndexed(out, &found, r.index);
    ScriptValue_Release(&found);
    return ok;
}

// Target -11 stores: into the first scope that has the name, else into the global scope object;
// an accessor's setter takes the value; a property made here gets attributes 7.
bool StoreScoped(const VMExec* c, const Reference& r, const ScriptValue* value) {
    const char* name = ScopedName(c, r.id);
    if (!name) return false;
    QzObjectBase* chain[2];
    const int32_t n = ScopeChain(chain);
    if (n == 0) return false;
    QzObjectBase* scope = chain[0];
    ScriptValue* cell = nullptr;
    for (int32_t k = 0; k < n && !cell; ++k) {
        ScriptValue* own = JS_OwnStorage(chain[k], name);
        if (own && !own->Is(ValueKind::Unset)) {
            scope = chain[k];
            cell = own;
        }
    }
    if (cell && JS_IsAccessorPair(cell)) {
        ScriptValue argument;
        ScriptValue_CopyInto(&argument, value);
        JS_CallSetter(scope, &argument, cell);
        ScriptValue_Release(&argument);
        return true;
    }
    bool fresh = false;
    if (!cell) {
        ScriptValue undefined;
        ScriptValue_SetUndefined(&undefined);
        JS_SetOwn(scope, name, &undefined, VALUE_FLAG_ENUMERABLE | VALUE_FLAG_CONFIGURABLE | VALUE_FLAG_WRITABLE);
        cell = JS_OwnStorage(scope, name);
        fresh = true;
        if (!cell) return false;
    }
    const uint32_t flags = cell->flags;
    ScriptValue_SetIndexed(cell, value, r.index);
    cell->flags = fresh ? (VALUE_FLAG_ENUMERABLE | VALUE_FLAG_CONFIGURABLE | VALUE_FLAG_WRITABLE) : flags;
    return !ArrayAccessFault.failed;
}

// The object of a member access (-9, -10); null after raising.
QzObjectBase* MemberObject(const VMExec* c, const Reference& r, const ScriptValue& v, ScriptValue* holder) {
    if (v.Is(ValueKind::Object) && v.obj) return v.obj;
    if (v.Is(ValueKind::Pointer) && v.ptr) return static_cast<QzObjectBase*>(v.ptr);
    char message[320];
    snprintf(message, sizeof message, "Variable %s.%s(%d, %d) cannot be resolved.", TargetName(c, r.target),
             NameOf(c, r.target, r.id), r.id, r.index);
    if (v.Is(ValueKind::Unset)) {
        JS_ThrowReferenceError(message);
        return nullptr;
    }
    if (v.Is(ValueKind::Undefined)) {
        JS_ThrowTypeError(message);
        return nullptr;
    }
    if (F_JS_ToObject(holder, &v) == JS_DONE && holder->Is(ValueKind::Object)) return holder->obj;
    JS_ThrowTypeError("unable to convert to object");
    return nullptr;
}

// The member's name: the variable's (-9) or the key's text (-10); false after raising.
bool MemberName(const VMExec* c, const Reference& r, const ScriptValue& key, std::string* name) {
    if (r.target == -9) {
        const char* n = NameOf(c, r.target, r.id);
        *name = n ? n : "";
        return true;
    }
    ScriptValue text;
    ScriptValue_SetUndefined(&text);
    const int status = F_JS_ToString(&text, &key);
    const bool ok = status == JS_DONE && text.Is(ValueKind::String);
    if (ok) {
        const char* t = ScriptValue_GetText(&text);
        *name = t ? t : "";
    } else if (status != JS_PENDING) {
        JS_ThrowTypeError("could not convert array-style access key to a string");
    }
    ScriptValue_Release(&text);
    return ok;
}

// A member read: the property along the prototype chain (an accessor through its getter); an
// Array's own element for a computed key; undefined when there is none.
void ReadMember(const VMExec* c, const Reference& r, const ScriptValue& object, const ScriptValue& key, ScriptValue* out) {
    ScriptValue holder;
    ScriptValue_SetUndefined(&holder);
    ScriptValue found;
    ScriptValue_MakeKind(&found, ValueKind::Unset);
    if (QzObjectBase* o = MemberObject(c, r, object, &holder)) {
        ScriptValue objectValue;
        objectValue.obj = o;
        objectValue.flags = 0;
        objectValue.kindWord = static_cast<uint32_t>(ValueKind::Object);
        std::string name;
        const bool element = r.target == -10 && strcmp(JS_ClassOf(o), "Array") == 0 &&
                             JS_Array_GetOwnProperty(&objectValue, &key, &found) && !found.Is(ValueKind::Unset);
        if (!element && MemberName(c, r, key, &name)) JS_Object_Get(o, &found, name.c_str());
    }
    ScriptValue_Release(&holder);
    if (found.Is(ValueKind::Unset)) ScriptValue_SetUndefined(&found);
    if (r.index == ARRAY_INDEX_WHOLE) {
        *out = found;
        return;
    }
    ScriptValue_GetIndexed(out, &found, r.index);
    ScriptValue_Release(&found);
}

// A member store ([[Put]], which refuses internal names); the delete form answers the removal.
void StoreMember(const VMExec* c, const Reference& r, const ScriptValue& object, const ScriptValue& key,
                 const ScriptValue* value, bool remove, bool* removed) {
    if (remove && object.Is(ValueKind::Unset)) {
        JS_ThrowReferenceError("Cannot find variable to delete");
        return;
    }
    ScriptValue holder;
    ScriptValue_SetUndefined(&holder);
    std::string name;
    QzObjectBase* o = MemberObject(c, r, object, &holder);
    if (o && MemberName(c, r, key, &name)) {
        if (remove) {
            ScriptValue answer;
            ScriptValue_MakeBool(&answer, false);
            JS_Object_Delete(o, &answer, name.c_str(), false);
            *removed = answer.real != 0;
        } else {
            JS_Object_Put(o, value, name.c_str(), false);
        }
    }
    ScriptValue_Release(&holder);
}

// ---- Targets -12 and -13: the running code's scope and its enclosing scopes ----

// The cell of variable `id` in one scope object: its slot (id - 100000) when the scope has that
// slot, else its named property of that id; null when neither exists.
ScriptValue* ScopeCell(QzObjectBase* scope, int32_t id, CVariableListNode** node) {
    *node = nullptr;
    const int32_t slot = id - VARIABLE_SLOT_BASE;
    if (slot >= 0 && slot < scope->slotCount) return scope->FindSlot(slot);
    if (!scope->names) return nullptr;
    *node = scope->names->FindId(id);
    return *node ? &(*node)->value : nullptr;
}

// Target -12: the nearest scope, from the locals outward, whose cell of the variable is set;
// null when none is.
ScriptValue* NearestCell(const VMExec* c, int32_t id, QzObjectBase** scope, CVariableListNode** node) {
    int32_t depth = 0;
    for (QzObjectBase* s = c->scope; s && depth < SCOPE_DEPTH_LIMIT; s = Scope_Enclosing(s), ++depth) {
        ScriptValue* cell = ScopeCell(s, id, node);
        if (cell && !cell->Is(ValueKind::Unset)) {
            *scope = s;
            return cell;
        }
    }
    *scope = nullptr;
    *node = nullptr;
    return nullptr;
}

// A -12 store's cell: the nearest scope that holds the variable, else the running code's own slot.
ScriptValue* NearestStoreCell(VMExec* c, int32_t id) {
    const int32_t slot = id - VARIABLE_SLOT_BASE;
    if (c->scope) {
        QzObjectBase* scope;
        CVariableListNode* node;
        if (ScriptValue* cell = NearestCell(c, id, &scope, &node)) return cell;
    }
    return (slot >= 0 && slot < c->localCount) ? &c->locals[slot] : nullptr;
}

// The -12 delete form: the nearest scope's variable goes when it is configurable.
bool DeleteNearest(VMExec* c, int32_t id) {
    QzObjectBase* scope = nullptr;
    CVariableListNode* node = nullptr;
    ScriptValue* cell;
    if (c->scope) {
        cell = NearestCell(c, id, &scope, &node);
    } else {
        const int32_t slot = id - VARIABLE_SLOT_BASE;
        const bool set = slot >= 0 && slot < c->localCount && !c->locals[slot].Is(ValueKind::Unset);
        cell = set ? &c->locals[slot] : nullptr;
    }
    if (!cell || !(cell->flags & VALUE_FLAG_CONFIGURABLE)) return false;
    if (node) {
        scope->names->Remove(node);
    } else {
        ScriptValue_Release(cell);
        ScriptValue_MakeKind(cell, ValueKind::Unset);
    }
    return true;
}

// Target -13: argument (id bits 0-7) of the scope (id bits 8-15) levels up from the locals, held
// in the element record (slot 1) of the Arguments object in that scope's slot 0. Null with
// `found` false when there is no such scope or record; null with `found` true for an argument
// beyond the record.
ScriptValue* ArgumentCell(const VMExec* c, int32_t id, bool* found) {
    const int32_t levels = (id >> 8) & 0xFF, n = id & 0xFF;
    QzObjectBase* scope = c->scope;
    for (int32_t k = 0; k < levels && scope; ++k)
        scope = Scope_Enclosing(scope);
    ScriptValue* zero = scope && scope->slotCount > 0 ? scope->FindSlot(0) : nullptr;
    QzObjectBase* arguments = zero ? JS_ObjectOf(zero) : nullptr;
    ScriptValue* one = arguments ? arguments->FindSlot(1) : nullptr;
    QzObjectBase* record = one ? JS_ObjectOf(one) : nullptr;
    *found = record != nullptr;
    return record && n < record->slotCount ? record->FindSlot(n) : nullptr;
}

void ReportNoArgumentScope(VMExec* c, int32_t id) {
    Error_FatalVM(c, "Unable to find any instance for argument scope '%d / %d'", id & 0xFF, (id >> 8) & 0xFF);
}

// Reads the referenced variable into `out`; false when the read failed.
bool Read(VMExec* c, const Reference& r, ScriptValue* out, bool* noInstance) {
    *noInstance = false;
    switch (r.target) {
        case -1: return Variable_Get(c->self, r.id, r.index, out);
        case -2: return Variable_Get(c->other, r.id, r.index, out);
        case -4: *noInstance = true; return false;
        case -5: return Variable_Global_Get(r.id, r.index, out);
        case -6: return UseGlobal(r.id) ? Variable_Global_Get(r.id, r.index, out) : Variable_Get(c->self, r.id, r.index, out);
        case -7: {
            const int32_t slot = r.id - VARIABLE_SLOT_BASE;
            if (slot < 0 || slot >= c->localCount) return false;
            return ScriptValue_GetIndexed(out, &c->locals[slot], r.index);
        }
        case -11:
            if (ScriptObjectMode) return ReadScoped(c, r, out);
            return false;
        case -12: {
            // The locals, then the enclosing scopes: the first set value (none: it stays unset).
            if (!ScriptObjectMode) return false;
            const int32_t slot = r.id - VARIABLE_SLOT_BASE;
            ScriptValue* cell;
            if (c->scope) {
                QzObjectBase* scope;
                CVariableListNode* node;
                cell = NearestCell(c, r.id, &scope, &node);
            } else {
                cell = (slot >= 0 && slot < c->localCount) ? &c->locals[slot] : nullptr;
            }
            return !cell || ScriptValue_GetIndexed(out, cell, r.index);
        }
        case -13: {
            if (!ScriptObjectMode) return false;
            bool found;
            ScriptValue* cell = ArgumentCell(c, r.id, &found);
            if (!found) ReportNoArgumentScope(c, r.id);
            if (!cell) {
                ScriptValue_SetUndefined(out);  // also an argument the call did not have
                return true;
            }
            return ScriptValue_GetIndexed(out, cell, r.index);
        }
        case -9:
        case -10:
            // Here only with the target taken from the stack: the object values a member access
            // takes are known at load only for a target in the instruction, so a number that
            // happens to be -9 or -10 names no instance and takes nothing more from the stack.
            *noInstance = true;
            return false;
        case -14:
            return ScriptObjectMode;  // nothing is read: the value stays unset
        case -8: {
            const int32_t slot = r.id - VARIABLE_SLOT_BASE;
            if (slot >= 0 && slot < c->localCount && ScriptValue_GetIndexed(out, &c->locals[slot], r.index) &&
                !out->Is(ValueKind::Unset))
                return true;
            ScriptValue_Release(out);
            ScriptValue_MakeKind(out, ValueKind::Unset);
            return Variable_Get(c->self, r.id, r.index, out);
        }
        default: {
            TargetNotFound = false;
            const bool ok = Variable_GetOnTarget(r.target, r.id, r.index, out);
            *noInstance = TargetNotFound;
            return ok;
        }
    }
}

bool Store(VMExec* c, const Reference& r, const ScriptValue* value) {
    switch (r.target) {
        case -1: return Variable_Set(c->self, r.id, r.index, value);
        case -2: return Variable_Set(c->other, r.id, r.index, value);
        case -5: Variable_Global_Set(r.id, r.index, value); return true;
        case -6:
        case -8:
            if (UseGlobal(r.id)) {
                Variable_Global_Set(r.id, r.index, value);
                return true;
            }
            return Variable_Set(c->self, r.id, r.index, value);
        case -7: {
            const int32_t slot = r.id - VARIABLE_SLOT_BASE;
            if (slot < 0 || slot >= c->localCount) return false;
            ScriptValue_SetIndexed(&c->locals[slot], value, r.index);
            return !ArrayAccessFault.failed;
        }
        case -11: return ScriptObjectMode && StoreScoped(c, r, value);
        case -12: {
            // The nearest scope that holds the variable, else the running code's own slot.
            ScriptValue* cell = ScriptObjectMode ? NearestStoreCell(c, r.id) : nullptr;
            if (!cell) return false;
            ScriptValue_SetIndexed(cell, value, r.index);
            return !ArrayAccessFault.failed;
        }
        case -13: {
            if (!ScriptObjectMode) return false;
            bool found;
            ScriptValue* cell = ArgumentCell(c, r.id, &found);
            if (!cell) {
                ReportNoArgumentScope(c, r.id);
                return true;
            }
            ScriptValue_SetIndexed(cell, value, r.index);
            return !ArrayAccessFault.failed;
        }
        default: return Variable_SetOnTarget(r.target, r.id, r.index, value);
    }
}

void ReportOutOfRange(VMExec* c, const char* which, const Reference& r) {
    const ArrayAccessFaultRecord& f = ArrayAccessFault;
    Error_FatalVM(c, "%s :: Execution Error - Variable Index [%d,%d] out of range [%d,%d] - %d.%s(%d,%d)", which, f.row,
                  f.column, f.rowCount, f.rowLength, ShownTarget(c, r.target), NameOf(c, r.target, r.id), r.id, r.index);
}

}  // namespace

const char* VM_VariableName(const VMExec* c, int32_t id) {
    return Code_Variable_GetName(VM_CodeName(c), VARIABLE_SCOPE_INSTANCE, id);
}

int32_t VM_MemberOperands(uint32_t ref, int32_t immediate) {
    if (!ScriptObjectMode || !(ref & VM_REF_TARGET_IMMEDIATE) || (ref & VM_REF_INSTANCE_ID)) return 0;
    return immediate == -9 ? 1 : immediate == -10 ? 2 : 0;
}

uint8_t* VM_DoPush(VMExec* c, const VMInstr* in, uint8_t* sp) {
    Reference r;
    sp = Resolve(in, in->v.ref, sp, &r);
    if (const int32_t members = VM_MemberOperands(in->v.ref, r.target)) {
        // The object value on top, for -10 the key below it; the result takes their place.
        ScriptValue object = *CellValue(sp), key;
        ScriptValue_SetUndefined(&key);
        sp += 16;
        if (members == 2) {
            key = *CellValue(sp);
            sp += 16;
        }
        sp -= 16;
        ScriptValue result;
        ReadMember(c, r, object, key, &result);
        ScriptValue_Release(&object);
        ScriptValue_Release(&key);
        *CellValue(sp) = result;
        return sp;
    }
    sp = Room(c, sp, 16) - 16;
    ScriptValue* out = CellValue(sp);
    ScriptValue_MakeKind(out, ValueKind::Unset);
    ArrayAccessFault.failed = false;
    bool noInstance = false;
    const bool ok = Read(c, r, out, &noInstance);
    if (!ok) {
        if (ArrayAccessFault.failed) {
            ReportOutOfRange(c, "Push", r);
        } else if (noInstance || r.target == -4) {
            Error_FatalVM(c, "Unable to find any instance for object index '%d' name '%s'", ShownTarget(c, r.target),
                          TargetName(c, r.target));
        } else {
            Error_FatalVM(c, "Push :: Execution Error - Variable Get %d.%s(%d, %d)", ShownTarget(c, r.target),
                          NameOf(c, r.target, r.id), r.id, r.index);
        }
        if (out->Is(ValueKind::Unset)) ScriptValue_MakeReal(out, 0.0);
        return sp;
    }
    if (out->Is(ValueKind::Unset) && !ScriptObjectMode) {
        Error_FatalVM(c, "Variable %s.%s(%d, %d) not set before reading it.", TargetName(c, r.target),
                      NameOf(c, r.target, r.id), r.id, r.index);
        ScriptValue_MakeReal(out, 0.0);
    }
    return sp;
}

uint8_t* VM_DoPushLocal(VMExec* c, const VMInstr* in, uint8_t* sp) {
    const int32_t id = static_cast<int32_t>(in->v.ref & VM_REF_ID_MASK);
    sp = Room(c, sp, 16) - 16;
    ScriptValue* out = CellValue(sp);
    const ScriptValue* slot = &c->locals[in->a];
    if (slot->Is(ValueKind::Unset)) {
        Error_FatalVM(c, "local variable %s(%d, %d) not set before reading it.",
                      Code_Variable_GetName(VM_CodeName(c), VARIABLE_SCOPE_LOCAL, id), id, ARRAY_INDEX_WHOLE);
        ScriptValue_MakeReal(out, 0.0);
        return sp;
    }
    ScriptValue_CopyInto(out, slot);
    return sp;
}

uint8_t* VM_DoPushGlobal(VMExec* c, const VMInstr* in, uint8_t* sp) {
    const int32_t id = static_cast<int32_t>(in->v.ref & VM_REF_ID_MASK);
    sp = Room(c, sp, 16) - 16;
    ScriptValue* out = CellValue(sp);
    ScriptValue_MakeKind(out, ValueKind::Unset);
    Variable_Global_Get(id, ARRAY_INDEX_WHOLE, out);
    if (out->Is(ValueKind::Unset)) {
        Error_FatalVM(c, "global variable %s(%d, %d) not set before reading it.",
                      Code_Variable_GetName(VM_CodeName(c), VARIABLE_SCOPE_GLOBAL, id), id, ARRAY_INDEX_WHOLE);
        ScriptValue_MakeReal(out, 0.0);
    }
    return sp;
}

uint8_t* VM_DoPushBuiltin(VMExec* c, const VMInstr* in, uint8_t* sp) {
    const int32_t id = static_cast<int32_t>(in->v.ref & VM_REF_ID_MASK);
    sp = Room(c, sp, 16) - 16;
    ScriptValue* out = CellValue(sp);
    ScriptValue_MakeReal(out, 0.0);
    const BuiltinVariableEntry* row = Variable_BuiltIn_Entry(id);
    if (!row) {
        Error_FatalVM(c, "DoPushBuiltin :: variable index is out of range %d max is %d", id, Variable_BuiltIn_Count());
        return sp;
    }
    if (row->getter) row->getter(nullptr, ARRAY_INDEX_WHOLE, out);
    return sp;
}

uint8_t* VM_DoPop(VMExec* c, const VMInstr* in, uint8_t* sp) {
    ScriptValue value;
    Reference r;
    bool haveValue = true;
    // A member store's object value (and key) follow the reference's entries.
    ScriptValue object, key;
    ScriptValue_SetUndefined(&object);
    ScriptValue_SetUndefined(&key);
    auto takeMembers = [&]() {
        const int32_t members = VM_MemberOperands(in->v.ref, r.target);
        if (members >= 1) {
            object = *CellValue(sp);
            sp += 16;
        }
        if (members == 2) {
            key = *CellValue(sp);
            sp += 16;
        }
        return members;
    };
    int32_t members;
    if (in->t1 == VM_INT) {
        sp = VM_PopTyped(in->t2, sp, &value);
        sp = Resolve(in, in->v.ref, sp, &r);
        members = takeMembers();
    } else {
        sp = Resolve(in, in->v.ref, sp, &r);
        members = takeMembers();
        if (in->t2 == VM_DELETE || in->t2 == VM_CLEAR) {
            haveValue = false;
            ScriptValue_SetUndefined(&value);
        } else {
            sp = VM_PopTyped(in->t2, sp, &value);
            if (in->t2 == VM_LONG) {
                // A 64-bit store keeps its kind.
                ScriptValue_MakeInt64(&value, CellI64(sp - 8));
            }
        }
    }
    if (ScriptObjectMode && haveValue && value.Is(ValueKind::Unset)) {
        char message[320];
        snprintf(message, sizeof message, "Attempting to set variable %s to an invalid value", NameOf(c, r.target, r.id));
        ScriptValue_Release(&object);
        ScriptValue_Release(&key);
        JS_ThrowReferenceError(message);
        return sp;
    }
    if (members) {
        bool removed = false;
        if (in->t2 == VM_CLEAR) ScriptValue_SetUndefined(&value);
        StoreMember(c, r, object, key, &value, in->t2 == VM_DELETE, &removed);
        if (in->t2 == VM_DELETE) {
            sp = Room(c, sp, 8) - 8;
            SetCellI32(sp, removed ? 1 : 0);
        }
        ScriptValue_Release(&object);
        ScriptValue_Release(&key);
        ScriptValue_Release(&value);
        return sp;
    }
    if (in->t1 == VM_INT && (in->v.ref & VM_REF_NOT_CONFIGURABLE)) value.flags &= ~VALUE_FLAG_CONFIGURABLE;
    if (!haveValue) {
        const bool nearestScope = r.target == -12 && ScriptObjectMode;
        if (in->t2 == VM_CLEAR && (r.target == -7 || nearestScope)) {
            ScriptValue undefined;
            ScriptValue_SetUndefined(&undefined);
            Store(c, r, &undefined);
        }
        if (in->t2 == VM_DELETE) {
            // The delete form answers whether the slot held undefined; for the nearest scope,
            // whether a configurable variable was removed.
            bool answer = false;
            const int32_t slot = r.id - VARIABLE_SLOT_BASE;
            ScriptValue* local = (slot >= 0 && slot < c->localCount) ? &c->locals[slot] : nullptr;
            if (r.target == -7) {
                answer = local && local->Is(ValueKind::Undefined);
            } else if (nearestScope) {
                answer = DeleteNearest(c, r.id);
            }
            sp = Room(c, sp, 8) - 8;
            SetCellI32(sp, answer ? 1 : 0);
        }
        return sp;
    }
    ArrayAccessFault.failed = false;
    bool ok;
    const bool scopeTarget = r.target == -11 || r.target == -12 || r.target == -13;
    if (r.target == -3 || r.target == -4 || (r.target < -8 && !(scopeTarget && ScriptObjectMode))) {
        Error_FatalVM(c, "Pop :: Execution Error - Variable references invalid object (%d).%s", r.target,
                      NameOf(c, r.target, r.id));
        ok = true;
    } else {
        ok = Store(c, r, &value);
    }
    if (!ok) {
        if (ArrayAccessFault.failed)
            ReportOutOfRange(c, "Pop", r);
        else
            Error_FatalVM(c, "Pop :: Execution Error - Variable set failed %s - read only variable?", NameOf(c, r.target, r.id));
    }
    ScriptValue_Release(&value);
    return sp;
}

uint8_t* VM_DoPopMove(VMExec* c, const VMInstr* in, uint8_t* sp) {
    (void)c;
    // Counts are in stack cells of 8 bytes: the bottom byte of the immediate the distance of the
    // move, the next byte how far the stack pointer moves afterwards.
    const int32_t w = VM_StackWidth(in->t2);
    const int32_t d = 8 * static_cast<int8_t>(in->word & 0xFF);
    const int32_t after = 8 * static_cast<int8_t>((in->word >> 8) & 0xFF);
    uint8_t saved[16];
    memcpy(saved, sp, static_cast<size_t>(w));
    memmove(sp, sp + w, static_cast<size_t>(d));
    memcpy(sp + d, saved, static_cast<size_t>(w));
    return sp + after;
}
