// The on-screen virtual keys: rectangles in GUI coordinates that act as a keyboard key or a mouse
// button while a pointer presses inside them. They come from options.ini or the virtual_key_*
// built-ins, live for one room, and travel with game saves.
#pragma once

#include <cstdint>
#include <vector>

class IniFile;

constexpr int32_t VIRTUAL_KEY_COUNT = 128;
// Only the first 32 entries are hit-tested (the hit mask is one word).
constexpr int32_t VIRTUAL_KEY_LIVE = 32;
constexpr int16_t VIRTUAL_KEY_IN_USE = 1;
constexpr int16_t VIRTUAL_KEY_VISIBLE = 2;

struct VirtualKeyRecord {
    int16_t flags = 0;
    int16_t slot = 0;                             // the entry's own index
    int32_t x = 0, y = 0, right = 0, bottom = 0;  // right and bottom exclusive
    int32_t width = 0, height = 0;
    int32_t u = 0, v = 0;  // texture place from options.ini, kept and unused
    int32_t key = 0;       // virtual-key code 0..255; 0: the entry is a mouse button
    int32_t button = 0;    // mouse button 1..3 when key is 0
};

// Input start and end: the keys' table is made (unless options.ini made it first), respectively
// freed.
void VirtualKey_Create();
void VirtualKey_Free();
// Once per step, after the keyboard and mouse latch: pointers over a key press it.
void VirtualKey_Evaluate();
// Once per tick, after the step: the keys that are shown are drawn over the game.
void VirtualKey_Draw();
// The game's options.ini: its virtual-button sections.
void VirtualKey_ReadOptions(IniFile* ini);
// Room end: every key is gone.
void VirtualKey_ClearAll();

// The script side: a handle is the entry's index + 1. Add answers 0 when the table is full.
int32_t VirtualKey_Add(int32_t x, int32_t y, int32_t width, int32_t height, int32_t key);
// False for a handle outside the table (nothing changes).
bool VirtualKey_Delete(int32_t handle);
bool VirtualKey_Show(int32_t handle);
bool VirtualKey_Hide(int32_t handle);

// The game save's section: the table's records, and putting saved records back.
std::vector<VirtualKeyRecord> VirtualKey_Save();
void VirtualKey_Load(const std::vector<VirtualKeyRecord>& records);

// The table (null before VirtualKey_Create) and its entry count.
const VirtualKeyRecord* VirtualKey_Table();
int32_t VirtualKey_Count();
