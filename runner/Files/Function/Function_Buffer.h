// The buffer_* built-ins (the "Buffers.." step) and the routines of the four secure-map rows,
// which the ds_* table registers in its own place.
#pragma once

#include "Files/Function/Function_Builtin.h"

// Adds the 35 buffer_* rows in their fixed order.
void BufferFunctions_Register();

// ds_map_secure_save (map, file), ds_map_secure_load (file), ds_map_secure_load_buffer (buffer),
// ds_map_secure_save_buffer (map, buffer).
BUILTIN(F_DsMapSecureSave);
BUILTIN(F_DsMapSecureLoad);
BUILTIN(F_DsMapSecureLoadBuffer);
BUILTIN(F_DsMapSecureSaveBuffer);
