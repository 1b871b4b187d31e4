// The game names no Steam application, so no client runs: there are no callbacks.
#include "Files/Steam/Steam.h"

void Steam_RunCallbacks() {}
