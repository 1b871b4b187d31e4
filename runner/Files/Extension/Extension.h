// Extensions: the extension table (EXTN chunk) and the functions of extension libraries that the
// game calls by name.
#pragma once

#include <cstdint>

class GameDataView;

// Empties the extension table (before the chunks of every load).
void Extension_Init();
// The EXTN chunk; false, with the view's error set, when malformed.
bool EXTN_Load(GameDataView& file, uint32_t offset, uint32_t length);

// The index of the extension function with exactly that name, or -1.
int32_t Extension_FindFunction(const char* name);
