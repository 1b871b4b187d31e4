// The mark-and-sweep collector over the object table.
#include "Files/Interpreter/VM_Collect.h"

#include <vector>

#include "Files/DataStructures/DS_Tables.h"
#include "Files/GameData/GameData_File.h"
#include "Files/Graphics/Graphics_View.h"
#include "Files/Object/Object_Base.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Room/Room_Run.h"
#include "Files/ScriptObject/ScriptObject.h"
#include "Files/Variable/Variable.h"
#include "Platform/MemoryManager.h"

namespace {

struct Marking {
    uint8_t* marks;
    int size;
};

void MarkValue(const ScriptValue* value, void* context) {
    Marking* m = static_cast<Marking*>(context);
    ScriptValue_GCMark(value, m->marks, m->size);
}

void MarkRoots(Marking& m) {
    if (GlobalObject) GlobalObject->Mark(m.marks, m.size);
    if (CLiveRoom* room = CurrentRoom) {
        for (CInstance* i = room->activeList.head; i; i = i->depthNext)
            i->Mark(m.marks, m.size);
        for (CInstance* i = room->deactivatedList.head; i; i = i->depthNext)
            i->Mark(m.marks, m.size);
    }
    if (CInstance* camera = g_CM.ScriptInstance()) camera->Mark(m.marks, m.size);
    DataStructures_MarkAll(MarkValue, &m);
    JS_MarkRoots(m.marks, m.size);
}

}  // namespace

bool GarbageCollect(QzObjectBase* object) {
    if (!ScriptObjectMode) return false;
    ++GC_CurrentPass;
    const int32_t capacity = ObjectTable_Capacity();
    if (capacity <= 0) return object != nullptr;
    Marking m{static_cast<uint8_t*>(MemoryManager::Alloc(static_cast<size_t>(capacity), "Files\\Code\\VM_Exec", 413, true)),
              capacity};
    MarkRoots(m);
    if (object) {
        const bool unreached = object->tableIndex < 0 || object->tableIndex >= capacity || m.marks[object->tableIndex] == 0;
        MemoryManager::Free(m.marks);
        return unreached;
    }
    // Instances belong to their rooms, whatever reaches them: only script objects are swept.
    std::vector<QzObjectBase*> dead;
    for (int32_t i = 0; i < capacity; ++i) {
        QzObjectBase* o = m.marks[i] ? nullptr : ObjectTable_Get(i);
        if (o && o->objectClass != OBJECT_CLASS_INSTANCE && o != GlobalObject) dead.push_back(o);
    }
    for (QzObjectBase* o : dead)
        QzObjectBase_Free(o);
    MemoryManager::Free(m.marks);
    return false;
}
