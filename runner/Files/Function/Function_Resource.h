// The resource built-ins: scripts reach the game's sprites, backgrounds, sounds, fonts, paths,
// scripts, timelines, objects and rooms by index, and look assets up by name. One registration
// adds every family in its fixed order.
#pragma once

#include <cstdint>

// Registers every resource built-in. Generation 800 (a GEN8 header) gets the newer argument lists
// and sprite_add_sprite & co., below 800 the older lists and the *_alpha rows; version-2 games get
// room_get_camera instead of object_get_depth and object_set_depth. Reads GameData_Generation and
// GameVersion2 (set before registration).
void ResourceFunctions_Register();
