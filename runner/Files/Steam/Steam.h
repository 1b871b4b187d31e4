// The Steam client as the main loop calls it.
#pragma once

// Once per step, after the network poll: the client's callbacks run.
void Steam_RunCallbacks();
