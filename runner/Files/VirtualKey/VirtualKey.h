// The on-screen virtual keys (touch buttons that press keyboard keys), as the input tables, the
// main loop and the game load call them.
#pragma once

class IniFile;

// Input start and end: the keys' table is made, respectively freed.
void VirtualKey_Create();
void VirtualKey_Free();
// Once per step, with the input tables: pointers over a key press its keyboard key.
void VirtualKey_Evaluate();
// Once per tick, after the step: the keys that are shown are drawn.
void VirtualKey_Draw();
// The game's options.ini: its virtual-key section.
void VirtualKey_ReadOptions(IniFile* ini);
