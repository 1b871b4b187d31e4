// CInstance: one live instance of a game object in the current room. This is the part the
// runtime tables need (identity, object, the destroyed and deactivated flags, registration in the
// object table and the instance-id map); the world adds position, sprite, motion and the rest.
#pragma once

#include <cstdint>

#include "Files/Object/Object_Base.h"
#include "Files/Object/Object_Hash.h"

class CInstance : public QzObjectBase {
public:
    // Registers the instance in the object table (class instance, sparse slots). An object index
    // of -1 becomes 0.
    CInstance(float x, float y, int32_t id, int32_t objectIndex);
    ~CInstance() override;

    float x;
    float y;
    int32_t id;
    int32_t object_index;
    bool marked = false;       // destroyed, waiting to be removed
    bool deactivated = false;  // not in the active list
};

// The instance-id map of the current room (id -> instance).
extern Hash<CInstance>& InstanceIdMap;
// The instance with that id, marked and deactivated ones included; null for a negative id or
// none.
CInstance* Instance_FindById(int32_t id);
