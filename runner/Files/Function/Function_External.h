// The external-call built-ins (external_define*, external_call*, external_free).
#pragma once

// Adds the 21 rows, unless the game's header switches external calls off.
void ExternalFunctions_Register();
