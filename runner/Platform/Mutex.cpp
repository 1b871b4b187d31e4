#include "Platform/Mutex.h"

#include <cstdio>

void CMutex::Init(const char* text) {
    snprintf(name, sizeof name, "%s", text ? text : "");
}
