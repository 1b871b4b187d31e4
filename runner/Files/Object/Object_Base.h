// The one object representation behind instances, the global object, interpreter local frames and
// script objects: numbered variable slots (a flat array or a sparse map), named properties, and
// the bookkeeping of the garbage collector (object table index and mark stamp).
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"
#include "Files/Object/Object_HashMap.h"

class CVariableList;

// Abstract root of the instance class chain.
class CInstanceBase {
public:
    virtual ~CInstanceBase() = default;
    virtual ScriptValue* VariableRef(int slot) = 0;
};

enum : int32_t {
    OBJECT_CLASS_PLAIN = 0,     // returns to the object pool when freed
    OBJECT_CLASS_INSTANCE = 1,  // a CInstance
    OBJECT_CLASS_ACCESSOR = 2,  // a getter/setter pair of the script-object runtime
};

class QzObjectBase : public CInstanceBase {
public:
    QzObjectBase(int slotCount, uint32_t defaultKind);
    ~QzObjectBase() override;
    QzObjectBase(const QzObjectBase&) = delete;
    QzObjectBase& operator=(const QzObjectBase&) = delete;

    // The value of slot `slot`: the flat array's element, else the sparse map's cell, created
    // (holding `defaultKind`, zero payload and flags) on first use. Slot numbers are 0 or more.
    ScriptValue* VariableRef(int slot) override;
    ScriptValue* GetSlot(int slot);
    // The sparse cell of `slot` when it exists (never creates one).
    ScriptValue* FindSlot(int slot) const;

    // Marks this object and everything reachable from its slots and properties for one
    // collection pass (GC_CurrentPass); a byte per object table entry.
    void Mark(uint8_t* markBuffer, int bufferSize);

    // Named properties (script-object mode only).
    bool IsExtensible();
    ScriptValue* FindOrAddProperty(const char* name);
    void AddObject(const char* name, QzObjectBase* object, uint32_t flags);
    void AddBool(const char* name, bool value, uint32_t flags);
    void AddInt(const char* name, int32_t value, uint32_t flags);
    void AddReal(const char* name, double value, uint32_t flags);
    void AddString(const char* name, const char* text, uint32_t flags);
    void AddPointer(const char* name, void* pointer, uint32_t flags);
    void AddNull(const char* name, uint32_t flags);
    void AddValue(const char* name, const ScriptValue* value, uint32_t flags);

    // Releases every slot value (sparse cells back to the pool, flat values left undefined) and
    // clears the named properties; the flat array itself is kept.
    void ReleaseSlots();

    ScriptValue* slots = nullptr;
    QzObjectBase* poolNext = nullptr;
    int32_t slotCount;
    int32_t slotCapacity;
    CVariableList* names = nullptr;
    uint32_t markStamp = 0;
    int32_t tableIndex = -1;
    int32_t objectClass = OBJECT_CLASS_PLAIN;
    uint32_t defaultKind;
    HashMap<ScriptValue>* slotMap = nullptr;

    // Epoch mark of the value text form's cycle guard.
    int64_t visitMark = 0;

private:
    // Stores a named property unless the object is not extensible.
    ScriptValue* PrepareProperty(const char* name);
};

// The collector's current pass number (stamps of marked objects).
extern uint32_t GC_CurrentPass;

// ---- Object pool and table ----
// A plain object from the pool (or new), `slotCount` slots of kind `defaultKind`, with a flat
// array when `withSlots`; registered in the object table.
QzObjectBase* QzObjectBase_Alloc(int slotCount, uint32_t defaultKind, bool withSlots);
// Leaves the object table; deletes objects of a nonzero class, pools plain ones after releasing
// everything they hold.
void QzObjectBase_Free(QzObjectBase* object);
// Deletes every pooled object (shutdown).
void QzObjectBase_FreePool();
int QzObjectBase_PoolSize();

// The table of every live object: the collector's mark buffer has one byte per entry.
int32_t ObjectTable_Add(QzObjectBase* object);
void ObjectTable_Remove(QzObjectBase* object);
int32_t ObjectTable_Capacity();
int32_t ObjectTable_Count();
QzObjectBase* ObjectTable_Get(int32_t index);
// Frees the table (shutdown; objects still in it are not deleted).
void ObjectTable_Free();

// ---- Value cells of sparse slots ----
struct SlotCellPoolStats {
    int64_t inUse;
    int64_t free;
    int32_t chunks;
};
SlotCellPoolStats SlotCellPool_Stats();
ScriptValue* SlotCellPool_Take();
void SlotCellPool_Return(ScriptValue* cell);
// True when the cell lies in one of the pool's chunks.
bool SlotCellPool_Owns(const ScriptValue* cell);

// ---- Values ----
// Marks the object of an object or accessor value with a non-null payload.
void ScriptValue_GCMark(const ScriptValue* value, uint8_t* markBuffer, int bufferSize);
// Kind object: a new empty script object from the pool with as many slots as there are instance
// variables, all unset, no flat array. The value is fresh (nothing is released).
void ScriptValue_MakeObject(ScriptValue* value);
