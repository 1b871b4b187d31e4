// The operators compiled code reaches as runtime routines (typeof, instanceof, delete, for-in,
// object, array and accessor literals, this/other/global scope) and the two comparisons the
// interpreter evaluates == and the relational operators with.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_UTF8.h"
#include "Files/ScriptObject/ScriptObject_Support.h"
#include "Files/ScriptObject/ScriptObject_Text.h"
#include "Files/Variable/Variable.h"
#include "Files/Variable/Variable_List.h"

using namespace jslib;

namespace {
constexpr int kNameSize = 1024;

void SetIterator(ScriptValue* result, ForInIterator* it) {
    ScriptValue_Release(result);
    result->ptr = it;
    result->flags = 0;
    result->kindWord = static_cast<uint32_t>(ValueKind::Iterator);
}

bool SameKindAndPayload(const ScriptValue* a, const ScriptValue* b) {
    return a->Kind() == b->Kind() && a->bits == b->bits;
}
}  // namespace

// ---- typeof, instanceof, delete ----
void F_JS_TypeOf(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    const ScriptValue* v = Arg(argc, args, 0);
    const char* name;
    switch (v->Kind()) {
        case ValueKind::Real:
        case ValueKind::Int32:
        case ValueKind::Int64: name = "number"; break;
        case ValueKind::String: name = "string"; break;
        case ValueKind::Undefined:
        case ValueKind::Unset: name = "undefined"; break;
        case ValueKind::Object: {
            QzObjectBase* o = v->obj;
            const bool callable = o && o->names && (o->names->Find("[[Call_Script]]") || o->names->Find("[[Call_Cpp]]"));
            name = callable ? "function" : "object";
            break;
        }
        case ValueKind::Null: name = "object"; break;
        case ValueKind::Bool: name = "boolean"; break;
        default: name = "[[unknown]]"; break;
    }
    ScriptValue_SetString(result, name);
}

void F_JS_InstanceOf(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    const ScriptValue* right = Arg(argc, args, 0);
    const ScriptValue* left = Arg(argc, args, 1);
    if (left->Is(ValueKind::Unset)) {
        JS_ThrowReferenceError("lhs of instanceof does not exist");
        return;
    }
    if (right->Is(ValueKind::Unset)) {
        JS_ThrowReferenceError("rhs of instanceof does not exist");
        return;
    }
    SetBool(result, false);
    if (!right->Is(ValueKind::Object)) {
        JS_ThrowTypeError("Trying to look for instances of something which isn't an object");
        return;
    }
    QzObjectBase* function = right->obj;
    if (!function) return;
    ScriptValue hook = Unset();
    JS_Object_GetProperty(function, &hook, "[[HasInstance]]");
    if (!hook.Is(ValueKind::Pointer)) {
        ScriptValue_Release(&hook);
        JS_ThrowTypeError("Trying to find instances of something which isn't a function (2)");
        return;
    }
    if (!hook.ptr) {
        JS_ThrowTypeError("Trying to find instances of something which isn't a function (1)");
        return;
    }
    using HasInstance = int (*)(QzObjectBase*, const ScriptValue*);
    const int answer = reinterpret_cast<HasInstance>(hook.ptr)(function, left);
    if (answer == 2) {
        JS_ThrowTypeError("Left-hand side of instanceof is not an object");
        return;
    }
    SetBool(result, answer == 1);
}

void F_JS_Delete(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (argc > 0) {
        if (args[0].Is(ValueKind::Pointer) && (args[0].flags & VALUE_FLAG_OWNED) && args[0].ptr)
            delete static_cast<OwnedObject*>(args[0].ptr);
        ScriptValue_Release(&args[0]);
    }
    ScriptValue_Release(result);
}

// ---- for-in ----
ForInIterator::ForInIterator(QzObjectBase* object, uint32_t mask) : object(object), mask(mask) {
    bucket = 0;
    node = nullptr;
    if (object && object->names) {
        for (; bucket < VARIABLE_LIST_BUCKETS; ++bucket)
            if ((node = object->names->BucketHead(bucket))) break;
    }
    // Slots are listed only from a sparse map (script objects); instances and frames hold theirs
    // flat. Slots 0 and 1 are never listed, so an object with no more than two goes to its
    // elements, and so does an object with element storage whatever its slots are held in.
    const ScriptValue* storage = object ? object->FindSlot(1) : nullptr;
    const bool hasElements = storage && storage->Is(ValueKind::Object) && storage->obj &&
                             (strcmp(JS_ClassOf(object), "Array") == 0 || strcmp(JS_ClassOf(object), "Arguments") == 0);
    if (!object || ((!object->slotMap || object->slots) && !hasElements)) {
        state = 2;
    } else if (!object->slotMap || object->slots || object->slotCount <= 2) {
        state = 1;
        cursor = 0;
    }
}

ForInIterator::~ForInIterator() {
    delete prototypeIterator;
}

void ForInIterator::AdvanceNode() {
    if (node) node = node->bucketNext;
    while (!node && ++bucket < VARIABLE_LIST_BUCKETS)
        node = object->names->BucketHead(bucket);
}

bool ForInIterator::Step(char* name, int size, ScriptValue* value) {
    name[0] = 0;
    ScriptValue_MakeKind(value, ValueKind::Unset);
    switch (state) {
        case 0: {
            const char* slotName = Code_Variable_GetName(nullptr, VARIABLE_SCOPE_INSTANCE, VARIABLE_SLOT_BASE + cursor);
            snprintf(name, static_cast<size_t>(size), "%s", slotName ? slotName : "");
            if (const ScriptValue* cell = object->FindSlot(cursor)) *value = *cell;
            if (++cursor >= object->slotCount) {
                state = 1;
                cursor = 0;
            }
            return true;
        }
        case 1: {
            QzObjectBase* storage = nullptr;
            if (const ScriptValue* cell = object->FindSlot(1)) storage = JS_ObjectOf(cell);
            if (storage && cursor < storage->slotCount) {
                snprintf(name, static_cast<size_t>(size), "%d", cursor);
                *value = *storage->GetSlot(cursor);
                if (++cursor >= storage->slotCount) state = 2;
            } else {
                state = 2;
            }
            return true;
        }
        case 2: {
            if (!node) {
                state = 3;
                return false;
            }
            const char* key = ScriptValue_GetText(&node->key);
            snprintf(name, static_cast<size_t>(size), "%s", key ? key : "");
            *value = node->value;
            AdvanceNode();
            if (!node) state = 3;
            return true;
        }
        default: return false;
    }
}

int ForInIterator::Next(ScriptValue* result) {
    char name[kNameSize];
    while (state != 3) {
        ScriptValue value;
        if (!Step(name, kNameSize, &value)) break;
        if (!includeInternal && strlen(name) > 2 && JS_IsInternalName(name)) continue;
        if (mask != 0 && !(value.flags & mask)) continue;
        if (value.Is(ValueKind::Unset)) continue;
        if (origin) {
            ScriptValue near = Unset(), here = Unset();
            JS_Object_GetProperty(origin, &near, name);
            JS_Object_GetProperty(object, &here, name);
            const bool same = SameKindAndPayload(&near, &here);
            ScriptValue_Release(&near);
            ScriptValue_Release(&here);
            if (!same) continue;
        }
        ScriptValue_SetString(result, name);
        return 1;
    }
    if (!walkPrototypes) return 0;
    if (!prototypeIterator) {
        QzObjectBase* prototype = JS_PrototypeOf(object);
        if (!prototype) return 0;
        prototypeIterator = new ForInIterator(prototype, mask);
        prototypeIterator->walkPrototypes = true;
        prototypeIterator->includeInternal = includeInternal;
        prototypeIterator->origin = origin ? origin : object;
    }
    if (prototypeIterator->Next(result)) return 1;
    delete prototypeIterator;
    prototypeIterator = nullptr;
    walkPrototypes = false;  // the chain is exhausted
    return 0;
}

void F_JS_ForInIterator(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    const ScriptValue* v = Arg(argc, args, 0);
    if (v->Is(ValueKind::Undefined) || v->Is(ValueKind::Null)) {
        ScriptValue_Release(result);
        return;
    }
    ScriptValue object = Undefined();
    if (F_JS_ToObject(&object, v) != JS_DONE || !object.obj) {
        JS_ThrowTypeError("Cannot convert argument of for-in loop to an object");
        return;
    }
    auto* it = new ForInIterator(object.obj, VALUE_FLAG_ENUMERABLE);
    it->walkPrototypes = true;
    SetIterator(result, it);
}

void F_JS_ForInIteratorGetNext(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    const ScriptValue* v = Arg(argc, args, 0);
    if (!v->Is(ValueKind::Iterator) || !v->ptr) {
        Error_Fatal("For-in loop stack inbalance - expecting the iterator to be on top of the stack at this point");
        return;
    }
    auto* it = static_cast<ForInIterator*>(v->ptr);
    ScriptValue name = Undefined();
    if (it->Next(&name)) {
        ScriptValue_Release(result);
        *result = name;
    } else {
        ScriptValue_Release(result);
    }
}

void F_JS_ForInIteratorDelete(ScriptValue*, CInstance*, CInstance*, int argc, ScriptValue* args) {
    const ScriptValue* v = Arg(argc, args, 0);
    if (v->Is(ValueKind::Undefined)) return;
    if (!v->Is(ValueKind::Iterator)) {
        Error_Fatal("For-in loop stack inbalance - expecting the iterator to be on top of the stack at this point");
        return;
    }
    delete static_cast<ForInIterator*>(v->ptr);
    if (argc > 0) ScriptValue_SetUndefined(&args[0]);
}

// ---- Literals and scope references ----
void F_JS_NewObject(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    JS_NewObject(result);
    QzObjectBase* o = result->obj;
    for (int i = 0; i + 1 < argc; i += 2) {
        const char* name = ScriptValue_GetText(&args[i]);
        if (!name) name = "";
        if (JS_IsInternalName(name)) {
            JS_ThrowTypeError("NoMessage");
            return;
        }
        const int32_t slot = Code_Variable_FindSlotFor(o, name);
        if (slot >= 0 && slot < o->slotCount) {
            ScriptValue* cell = o->GetSlot(slot);
            ScriptValue_Release(cell);
            ScriptValue_CopyInto(cell, &args[i + 1]);
            cell->flags = kAll;
        } else {
            CVariableListNode* node = o->names->Find(name);
            if (!node) {
                node = CVariableList_NewNameNode(name);
                o->names->Insert(node);
            }
            ScriptValue_Release(&node->value);
            ScriptValue_CopyInto(&node->value, &args[i + 1]);
            node->value.flags = kAll;
        }
    }
}

void F_JS_NewWQLArray(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    ScriptValue_Release(result);
    result->arr = ScriptArray_Create(result);
    result->flags = 0;
    result->kindWord = static_cast<uint32_t>(ValueKind::Array);
    for (int i = 0; i < argc; ++i)
        ScriptArray_SetElement(result, &args[i], i);
}

void F_JS_NewProperty(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    QzObjectBase* pair = JS_NewAccessorPair();
    // Slot 0 the getter (the second argument), slot 1 the setter (the first).
    const int from[2] = {1, 0};
    for (int slot = 0; slot < 2; ++slot) {
        const ScriptValue* v = Arg(argc, args, from[slot]);
        if (!v->Is(ValueKind::Object)) continue;
        ScriptValue* cell = pair->GetSlot(slot);
        cell->obj = v->obj;
        cell->flags = 0;
        cell->kindWord = static_cast<uint32_t>(ValueKind::Accessor);
    }
    SetObject(result, pair);
}

void F_JS_This(ScriptValue* result, CInstance* self, CInstance*, int, ScriptValue*) {
    SetObject(result, JS_This(self));
}

void F_JS_Other(ScriptValue* result, CInstance*, CInstance* other, int, ScriptValue*) {
    SetObject(result, JS_This(other));
}

void F_JS_GlobalScope(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) {
    SetObject(result, JS_GlobalScopeObject());
}

// ---- == ----
namespace {
bool IsNumberKind(const ScriptValue* v) {
    return v->Is(ValueKind::Real);
}

// Converts `v` into `out` (ToNumber when `number`, else ToPrimitive with hint Number).
int Convert(ScriptValue* out, const ScriptValue* v, bool number, const char* message) {
    const int status = number ? F_JS_ToNumber(out, v) : F_JS_ToPrimitive(out, v, static_cast<int>(ValueKind::Real));
    if (status == JS_FAILED) JS_ThrowTypeError(message);
    return status;
}

int Equality(double* answer, const ScriptValue* x, const ScriptValue* y, int depth) {
    *answer = 0.0;
    if (depth > 8) return JS_DONE;
    const ValueKind kx = x->Kind(), ky = y->Kind();
    if (kx == ky) {
        switch (kx) {
            case ValueKind::Undefined:
            case ValueKind::Null: *answer = 1.0; break;
            case ValueKind::Real:
                *answer = (!std::isnan(x->real) && !std::isnan(y->real) && x->real == y->real) ? 1.0 : 0.0;
                break;
            case ValueKind::Bool: *answer = x->real == y->real ? 1.0 : 0.0; break;
            case ValueKind::String: {
                const char* a = ScriptValue_GetText(x);
                const char* b = ScriptValue_GetText(y);
                *answer = strcmp(a ? a : "", b ? b : "") == 0 ? 1.0 : 0.0;
                break;
            }
            case ValueKind::Object: *answer = x->obj == y->obj ? 1.0 : 0.0; break;
            default: break;
        }
        return JS_DONE;
    }
    if ((kx == ValueKind::Undefined && ky == ValueKind::Null) || (kx == ValueKind::Null && ky == ValueKind::Undefined)) {
        *answer = 1.0;
        return JS_DONE;
    }
    ScriptValue converted = Undefined();
    int status = JS_DONE;
    bool repeatLeft = false, repeatRight = false;
    if (kx == ValueKind::Real && ky == ValueKind::String) {
        status = Convert(&converted, y, true, "Failed to convert right-hand-side of == to a number.");
        repeatRight = true;
    } else if (kx == ValueKind::String && ky == ValueKind::Real) {
        status = Convert(&converted, x, true, "Failed to convert left-hand-side of == to a number.");
        repeatLeft = true;
    } else if (kx == ValueKind::Bool) {
        status = Convert(&converted, x, true, "Failed to convert left-hand-side of == to a number.");
        repeatLeft = true;
    } else if (ky == ValueKind::Bool) {
        status = Convert(&converted, y, true, "Failed to convert right-hand-side of == to a number.");
        repeatRight = true;
    } else if ((kx == ValueKind::String || IsNumberKind(x)) && ky == ValueKind::Object) {
        status = Convert(&converted, y, false, "Failed to convert right-hand-side of == to a primitive.");
        repeatRight = true;
    } else if (kx == ValueKind::Object && (ky == ValueKind::String || IsNumberKind(y))) {
        status = Convert(&converted, x, false, "Failed to convert left-hand-side of == to a primitive.");
        repeatLeft = true;
    }
    if (status == JS_DONE && repeatLeft) status = Equality(answer, &converted, y, depth + 1);
    if (status == JS_DONE && repeatRight) status = Equality(answer, x, &converted, depth + 1);
    ScriptValue_Release(&converted);
    return status;
}
}  // namespace

int JS_AbstractEquality(ScriptValue* result, const ScriptValue* x, const ScriptValue* y) {
    double answer = 0.0;
    const int status = Equality(&answer, x, y, 0);
    if (status == JS_DONE) {
        if (result->NeedsRelease()) ScriptValue_Free(result);
        result->real = answer;
    }
    return status;
}

bool JS_StrictEquality(const ScriptValue* x, const ScriptValue* y) {
    if (x->Kind() != y->Kind()) return false;
    switch (x->Kind()) {
        case ValueKind::Real: return !std::isnan(x->real) && x->real == y->real;
        case ValueKind::String: {
            const char* a = ScriptValue_GetText(x);
            const char* b = ScriptValue_GetText(y);
            return strcmp(a ? a : "", b ? b : "") == 0;
        }
        case ValueKind::Undefined:
        case ValueKind::Null: return true;
        case ValueKind::Object: return x->obj == y->obj;
        case ValueKind::Bool: return x->real == y->real;
        default: return false;
    }
}

// ---- < and the other relational operators ----
int JS_AbstractRelationalComparison(ScriptValue* result, const ScriptValue* x, const ScriptValue* y, bool leftFirst) {
    SetReal(result, 0.0);
    ScriptValue px = Undefined(), py = Undefined();
    const char* message = "Comparison failed to convert left argument to primitive value.";
    const int hint = static_cast<int>(ValueKind::Real);
    int status;
    if (leftFirst) {
        status = F_JS_ToPrimitive(&px, x, hint);
        if (status == JS_DONE) status = F_JS_ToPrimitive(&py, y, hint);
    } else {
        status = F_JS_ToPrimitive(&py, y, hint);
        if (status == JS_DONE) status = F_JS_ToPrimitive(&px, x, hint);
    }
    if (status != JS_DONE) {
        if (status == JS_FAILED) JS_ThrowTypeError(message);
        ScriptValue_Release(&px);
        ScriptValue_Release(&py);
        return status;
    }
    if (px.Is(ValueKind::String) && py.Is(ValueKind::String)) {
        const char* a = ScriptValue_GetText(&px);
        const char* b = ScriptValue_GetText(&py);
        a = a ? a : "";
        b = b ? b : "";
        const size_t la = strlen(a), lb = strlen(b);
        bool less;
        if (lb <= la && strncmp(a, b, lb) == 0) {
            less = false;
        } else if (la < lb && strncmp(a, b, la) == 0) {
            less = true;
        } else {
            UTF8Cursor ca{a, a}, cb{b, b};
            less = true;
            for (;;) {
                const uint32_t ua = UTF8_NextCodePoint(&ca);
                const uint32_t ub = UTF8_NextCodePoint(&cb);
                if (ua == 0 || ub == 0) {
                    Error_Fatal("I don't think we should get here...");
                    break;
                }
                if (ua != ub) {
                    less = ua < ub;
                    break;
                }
            }
        }
        ScriptValue_Release(&px);
        ScriptValue_Release(&py);
        SetReal(result, less ? 1.0 : 0.0);
        return JS_DONE;
    }
    double nx = 0, ny = 0;
    status = ToNumber(&px, &nx);
    if (status == JS_DONE) status = ToNumber(&py, &ny);
    ScriptValue_Release(&px);
    ScriptValue_Release(&py);
    if (status != JS_DONE) {
        if (status == JS_FAILED) JS_ThrowTypeError(message);
        return status;
    }
    if (std::isnan(nx) || std::isnan(ny)) {
        ScriptValue_Release(result);
        return JS_DONE;
    }
    SetReal(result, nx < ny ? 1.0 : 0.0);
    return JS_DONE;
}
