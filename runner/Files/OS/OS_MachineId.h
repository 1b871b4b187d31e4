// The identifier of the machine the game runs on, stable across runs: what the secure save of maps
// builds its machine stamp from.
#pragma once

#include <cstddef>
#include <string>

// The text used when no identifier can be read.
extern const char* const MachineIdFallback;

// The system's machine-id file (systemd's /etc/machine-id, then D-Bus's copy), its first line
// without surrounding blanks; the fallback text when neither holds one.
std::string Platform_MachineId();
// The same over the given files, in order (what Platform_MachineId reads).
std::string Platform_MachineIdFrom(const char* const* paths, size_t count);
