#include "Files/Path/Path_Following.h"

#include "Files/Object/Object_Instance.h"

bool Path_AdvanceInstance(CInstance* instance) {
    return instance->AdvancePath();
}
