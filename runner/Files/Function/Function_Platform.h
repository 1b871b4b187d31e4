// The platform-service built-ins: registered under "Quexo.." (services, then the Windows-store
// rows) and, last under "Shaders..", the push-notification rows.
#pragma once

// Loads the achievement cache, then adds the service rows.
void Platform_RegisterServiceBuiltins();
void Win8_RegisterBuiltins();
// Writes "InitPushFunctions..." to the trace console, then adds the push rows.
void Push_RegisterBuiltins();
