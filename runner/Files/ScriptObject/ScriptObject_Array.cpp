// Array objects: the element storage (slot 1, a flat slot array whose count is the length), the
// "length" accessor, the element hooks, the constructor, array literals and Array.prototype.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "Files/Code/Code_Error.h"
#include "Files/Function/Function_Arguments.h"
#include "Files/ScriptObject/ScriptObject_Support.h"
#include "Files/Variable/Variable.h"
#include "Platform/MemoryManager.h"

using namespace jslib;

namespace {
// No Array holds more elements: a store far beyond the end would otherwise allocate gigabytes.
constexpr int64_t kMaxElements = int64_t{1} << 24;
constexpr uint32_t kUnsetKind = static_cast<uint32_t>(ValueKind::Unset);

int32_t Capacity(const QzObjectBase* storage) {
    return storage->slots ? storage->slotCapacity : 0;
}

// Grows the flat slot array to `capacity` cells; the new ones are absent.
void Reserve(QzObjectBase* storage, int64_t capacity) {
    const int32_t old = Capacity(storage);
    if (capacity <= old) return;
    const size_t bytes = sizeof(ScriptValue) * static_cast<size_t>(capacity);
    if (storage->slots)
        MemoryManager::SetLength(&storage->slots, bytes, __FILE__, __LINE__);
    else
        storage->slots = static_cast<ScriptValue*>(MemoryManager::Alloc(bytes, __FILE__, __LINE__, true));
    for (int64_t i = old; i < capacity; ++i)
        ScriptValue_MakeKind(&storage->slots[i], ValueKind::Unset);
    storage->slotCapacity = static_cast<int32_t>(capacity);
}

QzObjectBase* NewStorage(int64_t count) {
    QzObjectBase* storage = QzObjectBase_Alloc(0, kUnsetKind, false);
    storage->slotCount = 0;
    if (storage->slots)
        for (int32_t i = 0; i < storage->slotCapacity; ++i)
            ScriptValue_MakeKind(&storage->slots[i], ValueKind::Unset);
    Reserve(storage, count);
    storage->slotCount = static_cast<int32_t>(count);
    return storage;
}

bool IsArray(QzObjectBase* o) {
    return ClassIs(o, "Array");
}

ScriptValue* Element(QzObjectBase* storage, int64_t i) {
    return (storage && storage->slots && i >= 0 && i < storage->slotCount) ? &storage->slots[i] : nullptr;
}

// Sets the element count to n: elements from n on are released, new ones are undefined.
bool SetLength(QzObjectBase* storage, int64_t n) {
    if (n > kMaxElements) {
        JS_ThrowRangeError("Unable to resize array");
        return false;
    }
    const int32_t old = storage->slotCount;
    if (n == old) return true;
    if (n < old) {
        for (int64_t i = n; i < old; ++i) {
            ScriptValue_Release(&storage->slots[i]);
            ScriptValue_MakeKind(&storage->slots[i], ValueKind::Unset);
        }
        if (storage->slots) storage->slotCapacity = static_cast<int32_t>(n);
    } else {
        Reserve(storage, n);
        for (int64_t i = old; i < n; ++i)
            ScriptValue_SetUndefined(&storage->slots[i]);
    }
    storage->slotCount = static_cast<int32_t>(n);
    return true;
}

// ---- Generic helpers over "length" and named properties ----
uint32_t LengthOf(QzObjectBase* o) {
    ScriptValue v = Unset();
    JS_Object_Get(o, &v, "length");
    uint32_t n = 0;
    if (!v.Is(ValueKind::Unset)) n = QZGU32(&v, 0);
    ScriptValue_Release(&v);
    return n;
}

std::string IndexName(uint64_t i) {
    char name[24];
    snprintf(name, sizeof name, "%llu", static_cast<unsigned long long>(i));
    return name;
}

void GetAt(QzObjectBase* o, uint64_t i, ScriptValue* out) {
    JS_Object_Get(o, out, IndexName(i).c_str());
}

bool Present(QzObjectBase* o, uint64_t i) {
    ScriptValue v = Unset();
    JS_Object_GetProperty(o, &v, IndexName(i).c_str());
    const bool present = !v.Is(ValueKind::Unset);
    ScriptValue_Release(&v);
    return present;
}

void PutAt(QzObjectBase* o, uint64_t i, const ScriptValue* value) {
    JS_Object_Put(o, value, IndexName(i).c_str(), false);
}

void DeleteAt(QzObjectBase* o, uint64_t i) {
    ScriptValue ignored = Undefined();
    JS_DefaultDelete(o, &ignored, IndexName(i).c_str(), true);
    ScriptValue_Release(&ignored);
}

void PutLength(QzObjectBase* o, double n) {
    ScriptValue v;
    ScriptValue_MakeReal(&v, n);
    JS_Object_Put(o, &v, "length", false);
}

QzObjectBase* MakeArray(ScriptValue* result, int64_t count) {
    ScriptValue made = Undefined();
    JS_NewArray(&made, nullptr, nullptr, static_cast<int>(count), nullptr);
    ScriptValue_Release(result);
    *result = made;
    return made.obj;
}

// The element storage of `this`; raises a TypeError when it is not an Array.
QzObjectBase* StorageOfThis(CInstance* self) {
    QzObjectBase* storage = JS_ArrayStorage(JS_This(self));
    if (!storage) JS_ThrowTypeError("NoMessage");
    return storage;
}

// ---- "length" ----
void LengthGetter(ScriptValue* result, CInstance* self, CInstance*, int, ScriptValue*) {
    QzObjectBase* storage = JS_ArrayStorage(JS_This(self));
    SetReal(result, storage ? storage->slotCount : 0);
    // The property is writable: [[CanPut]] reads these attributes from the getter's answer.
    result->flags = kCW;
}

void LengthSetter(ScriptValue*, CInstance* self, CInstance*, int argc, ScriptValue* args) {
    QzObjectBase* storage = JS_ArrayStorage(JS_This(self));
    if (!storage || argc < 1) return;
    const uint32_t n = QZGU32(args, 0);
    if (static_cast<int64_t>(n) != storage->slotCount) SetLength(storage, n);
}

// ---- Array.prototype ----
void ToStringMethod(ScriptValue* result, CInstance* self, CInstance*, int, ScriptValue*);

void Join(ScriptValue* result, CInstance* self, CInstance*, int argc, ScriptValue* args) {
    QzObjectBase* o = JS_This(self);
    const uint32_t length = LengthOf(o);
    std::string separator = ",";
    if (argc >= 1 && Failed(ToText(&args[0], &separator), "Array.join : toString on seperator caused exception")) return;
    std::string text;
    bool previousAbsent = false;
    for (uint32_t i = 0; i < length; ++i) {
        if (i > 0 && !previousAbsent) text += separator;
        ScriptValue v = Unset();
        GetAt(o, i, &v);
        previousAbsent = v.Is(ValueKind::Unset);
        if (!previousAbsent && !v.Is(ValueKind::Undefined) && !v.Is(ValueKind::Null)) {
            std::string piece;
            const int status = ToText(&v, &piece);
            if (status != JS_DONE) {
                ScriptValue_Release(&v);
                Failed(status, "Array.join : toString on element caused exception");
                return;
            }
            text += piece;
        }
        ScriptValue_Release(&v);
    }
    ScriptValue_SetString(result, text.c_str());
}

void ToStringMethod(ScriptValue* result, CInstance* self, CInstance*, int, ScriptValue*) {
    QzObjectBase* o = JS_This(self);
    ScriptValue join = Unset();
    JS_Object_Get(o, &join, "join");
    if (join.Is(ValueKind::Object) && JS_IsCallable(&join)) {
        JS_CallFunction(o, result, join.obj, 0, nullptr);
        return;
    }
    ScriptValue_Release(&join);
    char text[1024];
    snprintf(text, sizeof text, "%s%s%s", "[object ", JS_ClassOf(o), "]");
    ScriptValue_SetString(result, text);
}

void ToLocaleString(ScriptValue* result, CInstance* self, CInstance*, int, ScriptValue*) {
    QzObjectBase* o = JS_This(self);
    const uint32_t length = LengthOf(o);
    std::string text;
    bool previousAbsent = false;
    for (uint32_t i = 0; i < length; ++i) {
        if (i > 0 && !previousAbsent) text += ",";
        ScriptValue v = Unset();
        GetAt(o, i, &v);
        previousAbsent = v.Is(ValueKind::Unset);
        if (!previousAbsent && !v.Is(ValueKind::Undefined) && !v.Is(ValueKind::Null)) {
            ScriptValue element = Undefined();
            if (F_JS_ToObject(&element, &v) != JS_DONE) {
                ScriptValue_Release(&v);
                JS_ThrowTypeError("Array.toLocaleString : toString on element caused exception");
                return;
            }
            ScriptValue method = Unset();
            JS_Object_Get(element.obj, &method, "toLocaleString");
            if (method.Is(ValueKind::Object) && JS_IsCallable(&method)) {
                ScriptValue out = Undefined();
                const int status = JS_CallFunction(element.obj, &out, method.obj, 0, nullptr);
                if (status == JS_PENDING) {
                    ScriptValue_Release(&out);
                    ScriptValue_Release(&v);
                    return;
                }
                if (const char* t = ScriptValue_GetText(&out)) text += t;
                ScriptValue_Release(&out);
            }
            ScriptValue_Release(&method);
        }
        ScriptValue_Release(&v);
    }
    ScriptValue_SetString(result, text.c_str());
}

void Pop(ScriptValue* result, CInstance* self, CInstance*, int, ScriptValue*) {
    QzObjectBase* o = JS_This(self);
    const uint32_t length = LengthOf(o);
    if (length == 0) {
        ScriptValue_Release(result);
        return;
    }
    ScriptValue v = Unset();
    GetAt(o, length - 1, &v);
    DeleteAt(o, length - 1);
    PutLength(o, length - 1);
    ScriptValue_Release(result);
    *result = v;
}

void Push(ScriptValue* result, CInstance* self, CInstance*, int argc, ScriptValue* args) {
    QzObjectBase* o = JS_This(self);
    double n = LengthOf(o);
    for (int i = 0; i < argc; ++i, ++n)
        PutAt(o, static_cast<uint64_t>(n), &args[i]);
    PutLength(o, n);
    SetReal(result, n);
}

void Reverse(ScriptValue* result, CInstance* self, CInstance*, int, ScriptValue*) {
    QzObjectBase* o = JS_This(self);
    const uint32_t length = LengthOf(o);
    for (uint32_t lower = 0; lower < length / 2; ++lower) {
        const uint32_t upper = length - lower - 1;
        ScriptValue lv = Unset(), uv = Unset();
        GetAt(o, lower, &lv);
        GetAt(o, upper, &uv);
        const bool lp = Present(o, lower), up = Present(o, upper);
        if (lp) {
            PutAt(o, upper, &lv);
            if (up) PutAt(o, lower, &uv);
            else DeleteAt(o, lower);
        } else if (up) {
            PutAt(o, lower, &uv);
            DeleteAt(o, upper);
        }
        ScriptValue_Release(&lv);
        ScriptValue_Release(&uv);
    }
    SetObject(result, o);
}

void Shift(ScriptValue* result, CInstance* self, CInstance*, int, ScriptValue*) {
    QzObjectBase* o = JS_This(self);
    const uint32_t length = LengthOf(o);
    if (length == 0) {
        PutLength(o, 0);
        ScriptValue_Release(result);
        return;
    }
    ScriptValue first = Unset();
    GetAt(o, 0, &first);
    for (uint32_t k = 1; k < length; ++k) {
        if (Present(o, k)) {
            ScriptValue v = Unset();
            GetAt(o, k, &v);
            PutAt(o, k - 1, &v);
            ScriptValue_Release(&v);
        } else {
            DeleteAt(o, k - 1);
        }
    }
    DeleteAt(o, length - 1);
    PutLength(o, length - 1);
    ScriptValue_Release(result);
    *result = first;
}

// A relative position: negative from the end (at least 0), above the length the length.
int64_t Relative(int32_t v, int64_t length) {
    if (v < 0) return std::max<int64_t>(length + v, 0);
    return std::min<int64_t>(v, length);
}

void DefineAt(QzObjectBase* a, uint64_t n, const ScriptValue* value) {
    ScriptValue d = *value;
    d.flags = kAll;
    JS_Object_DefineOwnProperty(a, IndexName(n).c_str(), &d, false);
}

void Slice(ScriptValue* result, CInstance* self, CInstance*, int argc, ScriptValue* args) {
    QzObjectBase* o = JS_This(self);
    const int64_t length = LengthOf(o);
    const int64_t start = argc >= 1 ? Relative(QZGI32(args, 0), length) : 0;
    const int64_t end = argc >= 2 ? Relative(QZGI32(args, 1), length) : length;
    ScriptValue made = Undefined();
    QzObjectBase* a = MakeArray(&made, 0);
    int64_t n = 0;
    for (int64_t k = start; k < end; ++k, ++n) {
        if (!Present(o, static_cast<uint64_t>(k))) continue;
        ScriptValue v = Unset();
        GetAt(o, static_cast<uint64_t>(k), &v);
        DefineAt(a, static_cast<uint64_t>(n), &v);
        ScriptValue_Release(&v);
    }
    ScriptValue_Release(result);
    *result = made;
}

void Splice(ScriptValue* result, CInstance* self, CInstance*, int argc, ScriptValue* args) {
    QzObjectBase* o = JS_This(self);
    const int64_t length = LengthOf(o);
    // A missing start or count is 0 (the argument reader would report undefined as a wrong kind).
    const int64_t start = argc >= 1 ? Relative(QZGI32(args, 0), length) : 0;
    int64_t deleteCount = argc >= 2 ? QZGI32(args, 1) : 0;
    deleteCount = std::min<int64_t>(std::max<int64_t>(deleteCount, 0), length - start);
    ScriptValue made = Undefined();
    QzObjectBase* removed = MakeArray(&made, 0);
    for (int64_t k = 0; k < deleteCount; ++k) {
        if (!Present(o, static_cast<uint64_t>(start + k))) continue;
        ScriptValue v = Unset();
        GetAt(o, static_cast<uint64_t>(start + k), &v);
        DefineAt(removed, static_cast<uint64_t>(k), &v);
        ScriptValue_Release(&v);
    }
    const int64_t items = argc > 2 ? argc - 2 : 0;
    auto move = [&](int64_t from, int64_t to) {
        if (Present(o, static_cast<uint64_t>(from))) {
            ScriptValue v = Unset();
            GetAt(o, static_cast<uint64_t>(from), &v);
            PutAt(o, static_cast<uint64_t>(to), &v);
            ScriptValue_Release(&v);
        } else {
            DeleteAt(o, static_cast<uint64_t>(to));
        }
    };
    if (items < deleteCount) {
        for (int64_t k = start; k < length - deleteCount; ++k)
            move(k + deleteCount, k + items);
        for (int64_t k = length; k > length - deleteCount + items; --k)
            DeleteAt(o, static_cast<uint64_t>(k - 1));
    } else if (items > deleteCount) {
        for (int64_t k = length - deleteCount; k > start; --k)
            move(k + deleteCount - 1, k + items - 1);
    }
    for (int64_t i = 0; i < items; ++i)
        PutAt(o, static_cast<uint64_t>(start + i), &args[2 + i]);
    PutLength(o, static_cast<double>(length - deleteCount + items));
    ScriptValue_Release(result);
    *result = made;
}

void Unshift(ScriptValue* result, CInstance* self, CInstance*, int argc, ScriptValue* args) {
    QzObjectBase* storage = StorageOfThis(self);
    if (!storage) return;
    const int64_t length = storage->slotCount;
    if (argc > 0) {
        if (length + argc > kMaxElements) {
            JS_ThrowRangeError("Unable to resize array");
            return;
        }
        Reserve(storage, length + argc);
        memmove(&storage->slots[argc], &storage->slots[0], sizeof(ScriptValue) * static_cast<size_t>(length));
        // The values keep their attributes, and stay writable: elements a later store could not
        // change would make every other method silently fail on them.
        for (int i = 0; i < argc; ++i) {
            ScriptValue_CopyInto(&storage->slots[i], &args[i]);
            storage->slots[i].flags = args[i].flags | kCW;
        }
        storage->slotCount = static_cast<int32_t>(length + argc);
    }
    SetReal(result, storage->slotCount);
}

void IndexOf(ScriptValue* result, CInstance* self, CInstance*, int argc, ScriptValue* args) {
    QzObjectBase* storage = StorageOfThis(self);
    if (!storage) return;
    SetReal(result, -1);
    const int64_t length = storage->slotCount;
    if (length == 0) return;
    const ScriptValue* search = Arg(argc, args, 0);
    const int64_t start = argc >= 2 ? QZGI32(args, 1) : 0;
    if (start < 0) return;
    for (int64_t i = start; i < length; ++i)
        if (JS_StrictEquality(&storage->slots[i], search)) {
            SetReal(result, static_cast<double>(i));
            return;
        }
}

void LastIndexOf(ScriptValue* result, CInstance* self, CInstance*, int argc, ScriptValue* args) {
    QzObjectBase* storage = StorageOfThis(self);
    if (!storage) return;
    SetReal(result, -1);
    const int64_t length = storage->slotCount;
    if (length == 0) return;
    const ScriptValue* search = Arg(argc, args, 0);
    int64_t start = argc >= 2 ? QZGI32(args, 1) : length - 1;
    if (start >= length) start = length - 1;
    for (int64_t i = start; i >= 0; --i)
        if (JS_StrictEquality(&storage->slots[i], search)) {
            SetReal(result, static_cast<double>(i));
            return;
        }
}

void Concat(ScriptValue* result, CInstance* self, CInstance*, int argc, ScriptValue* args) {
    ScriptValue made = Undefined();
    QzObjectBase* target = JS_ArrayStorage(MakeArray(&made, 0));
    int64_t n = 0;
    for (int i = -1; i < argc; ++i) {
        const ScriptValue item = i < 0 ? ObjectValue(JS_This(self)) : args[i];
        if (item.Is(ValueKind::Object) && IsArray(item.obj)) {
            QzObjectBase* from = JS_ArrayStorage(item.obj);
            for (int64_t k = 0; from && k < from->slotCount; ++k) {
                ScriptValue* cell = Element(from, k);
                if (!cell || cell->Is(ValueKind::Unset)) continue;
                const ScriptValue copy = *cell;
                if (!JS_ArrayStorage_Put(target, n++, &copy)) {
                    ScriptValue_Release(&made);
                    return;
                }
            }
            continue;
        }
        ScriptValue text = Undefined();
        const int status = F_JS_ToString(&text, &item);
        if (status != JS_DONE) {
            ScriptValue_Release(&text);
            ScriptValue_Release(&made);
            Failed(status, "Array.concat : toString on element caused exception");
            return;
        }
        JS_ArrayStorage_Put(target, n++, &text);
        ScriptValue_Release(&text);
    }
    ScriptValue_Release(result);
    *result = made;
}

// ---- sort ----
struct SortState {
    QzObjectBase* storage;
    QzObjectBase* compare;  // null: the default comparison
    bool stop = false;
};

void Swap(QzObjectBase* storage, int64_t a, int64_t b) {
    if (a == b) return;
    std::swap(storage->slots[a], storage->slots[b]);
}

// < 0 less, > 0 greater, 0 equal; sets `stop` after an exception or a failed conversion.
int Compare(SortState* s, int64_t xi, int64_t yi) {
    ScriptValue x = Undefined(), y = Undefined();
    ScriptValue_Assign(&x, Element(s->storage, xi));
    ScriptValue_Assign(&y, Element(s->storage, yi));
    int answer = 0;
    if (s->compare) {
        ScriptValue pair[2] = {x, y};
        ScriptValue out = Undefined();
        if (JS_CallFunction(nullptr, &out, s->compare, 2, pair) == JS_PENDING) {
            s->stop = true;
        } else {
            const double d = out.Is(ValueKind::Int32) || out.Is(ValueKind::Int64) ? RealOf(&out) : out.real;
            const double t = std::isnan(d) ? 0.0 : std::trunc(d);
            answer = t < 0 ? -1 : (t > 0 ? 1 : 0);
        }
        ScriptValue_Release(&out);
    } else if (x.Is(ValueKind::Undefined)) {
        answer = 1;
    } else if (y.Is(ValueKind::Undefined)) {
        answer = -1;
    } else {
        std::string a, b;
        int status = ToText(&x, &a);
        if (status == JS_DONE) status = ToText(&y, &b);
        if (status != JS_DONE) {
            s->stop = true;
            if (status == JS_FAILED) JS_ThrowTypeError("Could not convert array entry to string in call to Array.prototype.sort.");
        } else {
            answer = strcmp(a.c_str(), b.c_str());
        }
    }
    ScriptValue_Release(&x);
    ScriptValue_Release(&y);
    return answer;
}

// The quicksort, iterative: the smaller part is sorted first, the larger waits on a stack that
// never holds more than log2(n) ranges, so no input can exhaust the stack.
void QuickSort(SortState* s, int64_t low, int64_t high) {
    std::vector<std::pair<int64_t, int64_t>> pending;
    pending.emplace_back(low, high);
    while (!pending.empty() && !s->stop) {
        auto [lo, hi] = pending.back();
        pending.pop_back();
        while (lo < hi && !s->stop) {
            if (hi >= s->storage->slotCount) {
                s->stop = true;  // a comparison shrank the Array
                break;
            }
            Swap(s->storage, (lo + hi) / 2, lo);
            int64_t j = lo;
            for (int64_t i = lo + 1; i <= hi && !s->stop; ++i) {
                if (Compare(s, i, lo) < 0) Swap(s->storage, ++j, i);
                if (hi >= s->storage->slotCount) s->stop = true;
            }
            if (s->stop) break;
            Swap(s->storage, lo, j);
            if (j - lo < hi - j) {
                pending.emplace_back(j + 1, hi);
                hi = j - 1;
            } else {
                pending.emplace_back(lo, j - 1);
                lo = j + 1;
            }
        }
    }
}

void Sort(ScriptValue* result, CInstance* self, CInstance*, int argc, ScriptValue* args) {
    QzObjectBase* storage = StorageOfThis(self);
    if (!storage) return;
    SortState s{storage, nullptr};
    if (argc >= 1) {
        if (!JS_IsCallable(&args[0])) {
            JS_ThrowTypeError("Could not call comparison function from Array.prototype.sort");
            return;
        }
        s.compare = args[0].obj;
    }
    if (storage->slotCount > 1) QuickSort(&s, 0, storage->slotCount - 1);
    if (JS_Exception.exceptionPending) return;
    SetObject(result, JS_This(self));
}

// ---- every, some, forEach, map, filter ----
enum class Walk { Every, Some, ForEach, Map, Filter };

void Iterate(Walk kind, const char* message, ScriptValue* result, CInstance* self, int argc, ScriptValue* args) {
    QzObjectBase* array = JS_This(self);
    QzObjectBase* storage = StorageOfThis(self);
    if (!storage) return;
    const int64_t length = storage->slotCount;
    if (argc < 1 || !JS_IsCallable(&args[0])) {
        JS_ThrowTypeError(message);
        return;
    }
    QzObjectBase* callback = args[0].obj;
    QzObjectBase* thisArg = argc >= 2 && args[1].Is(ValueKind::Object) ? args[1].obj : nullptr;
    ScriptValue made = Undefined();
    QzObjectBase* out = nullptr;
    if (kind == Walk::Map || kind == Walk::Filter) out = MakeArray(&made, 0);
    bool answer = kind == Walk::Some ? false : true;
    for (int64_t i = 0; i < length; ++i) {
        ScriptValue* cell = Element(storage, i);
        if (!cell || cell->Is(ValueKind::Unset)) {
            if (kind == Walk::Map) {
                // A hole stays a hole: the result's length covers it.
                QzObjectBase* target = JS_ArrayStorage(out);
                if (target->slotCount <= i) {
                    Reserve(target, i + 1);
                    for (int64_t k = target->slotCount; k <= i; ++k)
                        ScriptValue_MakeKind(&target->slots[k], ValueKind::Unset);
                    target->slotCount = static_cast<int32_t>(i + 1);
                }
            }
            continue;
        }
        ScriptValue call[3];
        ScriptValue_SetUndefined(&call[0]);
        ScriptValue_Assign(&call[0], cell);
        ScriptValue_MakeReal(&call[1], static_cast<double>(i));
        call[2] = ObjectValue(array);
        ScriptValue back = Undefined();
        const int status = JS_CallFunction(thisArg, &back, callback, 3, call);
        bool stop = status == JS_PENDING;
        if (!stop) {
            switch (kind) {
                case Walk::Every: stop = !JS_ToBoolean(&back), answer = !stop; break;
                case Walk::Some: stop = JS_ToBoolean(&back), answer = stop; break;
                case Walk::ForEach: break;
                case Walk::Map: JS_Array_PutByName(out, &back, IndexName(static_cast<uint64_t>(i)).c_str()); break;
                case Walk::Filter:
                    if (JS_ToBoolean(&back)) {
                        QzObjectBase* target = JS_ArrayStorage(out);
                        JS_ArrayStorage_Put(target, target->slotCount, &call[0]);
                    }
                    break;
            }
        }
        ScriptValue_Release(&back);
        ScriptValue_Release(&call[0]);
        if (status == JS_PENDING) {
            ScriptValue_Release(&made);
            return;
        }
        if (stop) break;
    }
    switch (kind) {
        case Walk::Every:
        case Walk::Some: SetBool(result, answer); break;
        case Walk::ForEach: ScriptValue_Release(result); break;
        default:
            ScriptValue_Release(result);
            *result = made;
            break;
    }
}

void Every(ScriptValue* r, CInstance* s, CInstance*, int c, ScriptValue* a) {
    Iterate(Walk::Every, "Could not call comparison function from Array.prototype.every", r, s, c, a);
}
void Some(ScriptValue* r, CInstance* s, CInstance*, int c, ScriptValue* a) {
    Iterate(Walk::Some, "Could not call comparison function from Array.prototype.some", r, s, c, a);
}
void ForEach(ScriptValue* r, CInstance* s, CInstance*, int c, ScriptValue* a) {
    Iterate(Walk::ForEach, "Could not call comparison function from Array.prototype.forEach", r, s, c, a);
}
void Map(ScriptValue* r, CInstance* s, CInstance*, int c, ScriptValue* a) {
    Iterate(Walk::Map, "Could not call comparison function from Array.prototype.map", r, s, c, a);
}
void Filter(ScriptValue* r, CInstance* s, CInstance*, int c, ScriptValue* a) {
    Iterate(Walk::Filter, "Could not call comparison function from Array.prototype.filter", r, s, c, a);
}

void Reduce(bool right, ScriptValue* result, CInstance* self, int argc, ScriptValue* args) {
    QzObjectBase* storage = StorageOfThis(self);
    if (!storage) return;
    if (argc < 1 || !JS_IsCallable(&args[0])) {
        JS_ThrowTypeError(right ? "Could not call comparison function from Array.prototype.reduceRight"
                                : "Could not call comparison function from Array.prototype.reduce");
        return;
    }
    const int64_t length = storage->slotCount;
    ScriptValue accumulator = Undefined();
    int64_t i;
    if (argc >= 2) {
        ScriptValue_Assign(&accumulator, &args[1]);
        i = right ? length - 1 : 0;
    } else {
        // No initial value: the first slot, present or not (an empty Array gives undefined).
        if (ScriptValue* first = Element(storage, right ? length - 1 : 0)) ScriptValue_Assign(&accumulator, first);
        if (accumulator.Is(ValueKind::Unset)) ScriptValue_SetUndefined(&accumulator);
        i = right ? length - 2 : 1;
    }
    for (; right ? i >= 0 : i < length; i += right ? -1 : 1) {
        ScriptValue* cell = Element(storage, i);
        if (!cell || cell->Is(ValueKind::Unset)) continue;
        ScriptValue call[3];
        call[0] = accumulator;
        ScriptValue_SetUndefined(&call[1]);
        ScriptValue_Assign(&call[1], cell);
        ScriptValue_MakeReal(&call[2], static_cast<double>(i));
        ScriptValue back = Undefined();
        const int status = JS_CallFunction(nullptr, &back, args[0].obj, 3, call);
        ScriptValue_Release(&call[1]);
        ScriptValue_Release(&accumulator);
        accumulator = back;
        if (status == JS_PENDING) {
            ScriptValue_Release(&accumulator);
            return;
        }
        if (!Element(storage, 0) && length > 0) break;  // a callback emptied the Array
    }
    ScriptValue_Release(result);
    *result = accumulator;
}

void ReduceLeft(ScriptValue* r, CInstance* s, CInstance*, int c, ScriptValue* a) {
    Reduce(false, r, s, c, a);
}
void ReduceRight(ScriptValue* r, CInstance* s, CInstance*, int c, ScriptValue* a) {
    Reduce(true, r, s, c, a);
}

// ---- The constructor ----
void IsArrayFunction(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    SetBool(result, argc >= 1 && args[0].Is(ValueKind::Object) && IsArray(args[0].obj));
}

// Copies of the values as elements of a new Array, each with `flags` (or its own, made writable,
// when keep).
void ArrayOf(ScriptValue* result, int argc, ScriptValue* args, uint32_t flags, bool keep) {
    QzObjectBase* storage = JS_ArrayStorage(MakeArray(result, argc));
    for (int i = 0; i < argc; ++i) {
        ScriptValue_CopyInto(&storage->slots[i], &args[i]);
        storage->slots[i].flags = keep ? (args[i].flags | kCW) : flags;  // writable, as for unshift
    }
}
}  // namespace

// ---- Arrays ----
QzObjectBase* JS_ArrayStorage(QzObjectBase* array) {
    if (!IsArray(array)) return nullptr;
    ScriptValue* cell = array->FindSlot(1);
    return cell ? JS_ObjectOf(cell) : nullptr;
}

QzObjectBase* JS_NewAccessor(JSRoutine getter, JSRoutine setter) {
    QzObjectBase* pair = JS_NewAccessorPair();
    JSRoutine routines[2] = {getter, setter};
    for (int slot = 0; slot < 2; ++slot) {
        ScriptValue* cell = pair->GetSlot(slot);
        cell->obj = JS_NewNativeFunction(routines[slot], 0, false);
        cell->flags = 0;
        cell->kindWord = static_cast<uint32_t>(ValueKind::Accessor);
    }
    return pair;
}

void JS_NewArray(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue*) {
    JS_NewObject(result);
    QzObjectBase* a = result->obj;
    JS_SetOwnObject(a, "[[Prototype]]", JS_Prototypes.array);
    JS_SetOwnString(a, "[[Class]]", "Array");
    JS_SetOwnReal(a, "[[Extensible]]", 1.0);
    JS_SetOwnPointer(a, "[[GetOwnProperty]]", reinterpret_cast<void*>(&JS_Array_GetOwnPropertyHook));
    JS_SetOwnPointer(a, "[[DefineOwnProperty]]", reinterpret_cast<void*>(&JS_Array_DefineOwnProperty));
    JS_SetOwnObject(a, "length", JS_NewAccessor(LengthGetter, LengthSetter), kCW);
    ScriptValue holder;
    ScriptValue_MakeObject(&holder);
    JS_SetOwnObject(holder.obj, "constructor", a, kCW);
    JS_SetOwnObject(holder.obj, "[[Prototype]]", JS_Prototypes.object);
    JS_SetPrototypeSlot(a, holder.obj, 0);
    ScriptValue* slot1 = a->GetSlot(1);
    ScriptValue_Release(slot1);
    *slot1 = ObjectValue(NewStorage(argc > 0 ? argc : 0));
}

bool JS_ArrayStorage_Put(QzObjectBase* storage, int64_t index, const ScriptValue* value) {
    if (index < 0) return false;
    if (index >= Capacity(storage)) {
        int64_t capacity = static_cast<int64_t>(Capacity(storage)) * 3 / 2;
        if (capacity <= index) capacity = index + 1;
        if (index >= kMaxElements) {
            JS_ThrowRangeError("Unable to resize array");
            return false;
        }
        Reserve(storage, std::min(capacity, kMaxElements));
    }
    if (index >= storage->slotCount) {
        for (int64_t i = storage->slotCount; i < index; ++i)
            if (storage->slots[i].Is(ValueKind::Unset)) ScriptValue_SetUndefined(&storage->slots[i]);
        storage->slotCount = static_cast<int32_t>(index + 1);
    }
    ScriptValue* cell = &storage->slots[index];
    const ScriptValue copy = *value;  // the value may live in the cell itself
    ScriptValue kept = Undefined();
    ScriptValue_Assign(&kept, &copy);
    ScriptValue_Release(cell);
    *cell = kept;
    cell->flags = kCW;
    return true;
}

bool JS_Array_PutIndex(const ScriptValue* array, const ScriptValue* index, const ScriptValue* value) {
    QzObjectBase* o = JS_ObjectOf(array);
    if (!o) return false;
    if (IsArray(o) && index->Is(ValueKind::Real) && index->real >= 0 && index->real <= 2147483647.0 &&
        index->real == std::floor(index->real)) {
        if (QzObjectBase* storage = JS_ArrayStorage(o))
            if (JS_ArrayStorage_Put(storage, static_cast<int64_t>(index->real), value)) return true;
        if (JS_Exception.exceptionPending) return false;
    }
    QzObjectBase* target = IsArray(o) ? JS_ArrayStorage(o) : o;
    if (!target) return false;
    if (!target->names) target->names = new CVariableList();
    CVariableListNode* node = target->names->FindValue(index);
    if (!node) {
        node = CVariableList_NewKeyNode(index);
        target->names->Insert(node);
    }
    ScriptValue_Release(&node->value);
    ScriptValue_CopyInto(&node->value, value);
    return true;
}

namespace {
bool DigitsOnly(const char* name) {
    for (const char* p = name; *p; ++p)
        if (*p < '0' || *p > '9') return false;
    return true;
}

ScriptValue IndexValue(const char* name) {
    ScriptValue index;
    ScriptValue_MakeReal(&index, static_cast<double>(atol(name)));
    return index;
}
}  // namespace

void JS_Array_PutByName(QzObjectBase* object, const ScriptValue* value, const char* name) {
    if (DigitsOnly(name)) {
        const ScriptValue array = ObjectValue(object);
        const ScriptValue index = IndexValue(name);
        JS_Array_PutIndex(&array, &index, value);
        return;
    }
    JS_Object_DefineOwnProperty(object, name, value, false);
}

int JS_Array_DefineOwnProperty(QzObjectBase* object, const char* name, const ScriptValue* descriptor, bool doThrow) {
    if (DigitsOnly(name)) {
        const ScriptValue array = ObjectValue(object);
        const ScriptValue index = IndexValue(name);
        JS_Array_PutIndex(&array, &index, descriptor);
        return 1;
    }
    // A data write of "length" goes through its setter: storing it as data would cut the
    // property off from the element storage.
    if (strcmp(name, "length") == 0 && !JS_IsAccessorPair(descriptor)) {
        ScriptValue* own = JS_OwnStorage(object, "length");
        if (own && JS_IsAccessorPair(own) && !descriptor->Is(ValueKind::Unset)) {
            ScriptValue argument = Undefined();
            ScriptValue_Assign(&argument, descriptor);
            const ScriptValue pair = *own;
            JS_CallSetter(object, &argument, &pair);
            ScriptValue_Release(&argument);
            return 1;
        }
    }
    return JS_DefaultDefineOwnProperty(object, name, descriptor, doThrow);
}

void JS_Array_GetOwnPropertyHook(QzObjectBase* object, ScriptValue* out, const char* name) {
    if (DigitsOnly(name)) {
        const ScriptValue array = ObjectValue(object);
        const ScriptValue index = IndexValue(name);
        JS_Array_GetOwnProperty(&array, &index, out);
        return;
    }
    JS_DefaultGetOwnProperty(object, out, name);
}

bool JS_Array_GetOwnProperty(const ScriptValue* object, const ScriptValue* index, ScriptValue* out) {
    ScriptValue_Release(out);
    ScriptValue_MakeKind(out, ValueKind::Unset);
    QzObjectBase* o = JS_ObjectOf(object);
    if (!o) return false;
    if (IsArray(o)) {
        QzObjectBase* storage = JS_ArrayStorage(o);
        int64_t i;
        if (index->Is(ValueKind::Real)) {
            i = std::isnan(index->real) ? -1 : static_cast<int64_t>(std::fmax(std::fmin(index->real, 9e15), -1.0));
        } else {
            ScriptValue copy = *index;
            i = QZGI32(&copy, 0);
        }
        if (!storage || i < 0 || i >= storage->slotCount) {
            ScriptValue_SetUndefined(out);
            return true;
        }
        const ScriptValue* cell = &storage->slots[i];
        ScriptValue_CopyInto(out, cell);
        out->flags = cell->flags;
        return !out->Is(ValueKind::Unset);
    }
    CVariableListNode* node = o->names ? o->names->FindValue(index) : nullptr;
    if (!node) return false;
    ScriptValue_CopyInto(out, &node->value);
    out->flags = node->value.flags;
    return true;
}

void F_JS_NewArray(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    ArrayOf(result, argc, args, kAll, false);
}

void JS_Array_Construct(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (argc != 1) {
        ArrayOf(result, argc, args, kCW, false);
        return;
    }
    const ScriptValue* v = &args[0];
    double length = -1;
    bool isLength = true;
    switch (v->Kind()) {
        case ValueKind::Real:
            if (v->real >= 0 && v->real <= 4294967295.0 && v->real == std::floor(v->real)) length = v->real;
            break;
        case ValueKind::Int32:
            if (v->i32 >= 0) length = v->i32;
            break;
        case ValueKind::Int64:
            if ((static_cast<uint64_t>(v->i64) >> 32) == 0) length = static_cast<double>(v->i64);
            break;
        default: isLength = false; break;
    }
    if (!isLength) {
        ArrayOf(result, 1, args, 0, true);
        return;
    }
    if (length < 0) {
        JS_ThrowRangeError("NoMessage");
        return;
    }
    if (length > static_cast<double>(kMaxElements)) {
        JS_ThrowRangeError("Unable to resize array");
        return;
    }
    MakeArray(result, static_cast<int64_t>(length));
}

void JS_InitArray() {
    ScriptValue made = Undefined();
    JS_NewObject(&made);
    QzObjectBase* proto = made.obj;
    JS_Prototypes.array = proto;
    JS_SetOwnString(proto, "[[Class]]", "[[Array]]");
    JS_SetOwnObject(proto, "[[Prototype]]", JS_Prototypes.object);
    JS_SetOwnReal(proto, "[[Extensible]]", 1.0);
    const struct {
        const char* name;
        JSRoutine routine;
        int length;
    } methods[] = {
        {"toString", ToStringMethod, 0}, {"toLocaleString", ToLocaleString, 0}, {"concat", Concat, 1},
        {"join", Join, 0},               {"pop", Pop, 0},                       {"push", Push, 1},
        {"reverse", Reverse, 0},         {"shift", Shift, 0},                   {"slice", Slice, 2},
        {"sort", Sort, 1},               {"splice", Splice, 2},                 {"unshift", Unshift, 1},
        {"indexOf", IndexOf, 1},         {"lastIndexOf", LastIndexOf, 1},       {"every", Every, 1},
        {"some", Some, 1},               {"forEach", ForEach, 1},               {"map", Map, 1},
        {"filter", Filter, 1},           {"reduce", ReduceLeft, 1},             {"reduceRight", ReduceRight, 1},
    };
    for (const auto& m : methods)
        JS_AddMethod(proto, m.name, m.routine, m.length);

    QzObjectBase* ctor = JS_NewNativeFunction(JS_Array_Construct, 0, false);
    JS_SetOwnPointer(ctor, "[[Construct]]", reinterpret_cast<void*>(&JS_Array_Construct));
    JS_AddMethod(ctor, "isArray", IsArrayFunction, 0, 0);
    JS_SetPrototypeSlot(ctor, proto, 0);
    JS_SetOwnObject(proto, "constructor", ctor, 0);
    if (GlobalObject) JS_SetOwnObject(GlobalObject, "Array", ctor);
}
