#include "Files/Object/Object_Instance.h"

// Never destroyed: its nodes belong to the memory manager, which may be gone at process exit.
Hash<CInstance>& InstanceIdMap = *new Hash<CInstance>(1024);

CInstance::CInstance(float x, float y, int32_t id, int32_t objectIndex)
    : QzObjectBase(0, static_cast<uint32_t>(ValueKind::Unset)),
      x(x),
      y(y),
      id(id),
      object_index(objectIndex == -1 ? 0 : objectIndex) {
    objectClass = OBJECT_CLASS_INSTANCE;
    ObjectTable_Add(this);
}

CInstance::~CInstance() {
    ObjectTable_Remove(this);
}

CInstance* Instance_FindById(int32_t id) {
    if (id < 0) return nullptr;
    return InstanceIdMap.Find(id);
}
