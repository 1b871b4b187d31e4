// Until the physics world is built: no room has a world and no instance a body.
#include "Files/Physics/Physics.h"

bool Physics_Step(CLiveRoom*, int32_t, bool) {
    return false;
}
void Physics_CreateBody(CLiveRoom*, CInstance*) {}
void Physics_DestroyBody(CInstance*) {}
