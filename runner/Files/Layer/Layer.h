// Room layers (version-2 games): which layer an instance is on, the room's layer list from the
// game data, and the layers' own animation.
#pragma once

#include <cstdint>

class CInstance;
class CLiveRoom;
class CRoom;
class GameDataView;

// An instance joins, respectively leaves, the room's layers.
void Layer_PlaceInstance(CLiveRoom* room, CInstance* instance);
void Layer_RemoveInstance(CLiveRoom* room, CInstance* instance);
// The layer the room's layer data puts the placed instance `id` on, -1 for none.
int32_t Layer_FindInstanceLayer(CLiveRoom* room, int32_t id);
// Puts the instance on layer `layerId`; false when the room has no such layer.
bool Layer_AddInstance(CLiveRoom* room, int32_t layerId, CInstance* instance);
// The id of the room's layer of that name, -1 for none.
int32_t Layer_FindByName(CLiveRoom* room, const char* name);
// True when the room has a layer `layerId`.
bool Layer_Exists(CLiveRoom* room, int32_t layerId);
// True when layer `layerId` exists in the room and is not one made for a depth.
bool Layer_IsNamed(CLiveRoom* room, int32_t layerId);
// The instance's depth changed: it moves to the layer of its new depth.
void Layer_InstanceDepthChanged(CLiveRoom* room, CInstance* instance);
// Room start, room end and a room copied from its definition.
void Layer_PrepareRoom(CLiveRoom* room);
void Layer_TidyRoom(CLiveRoom* room);
void Layer_CopyRoom(CLiveRoom* room, const CRoom* source);
// Once per step: the animation of the room's layers and their elements.
void Layer_Animate(CLiveRoom* room);
// A room record of version 2 or more: its layer list at `offset`; false for a malformed list.
bool Layer_LoadRoomLayers(CRoom* room, GameDataView& file, uint32_t offset);
// The room's layers and elements are deleted (the room is cleared or deleted).
void Layer_FreeRoom(CRoom* room);
// The layer, element, tilemap and tile built-ins (Function_Layer.cpp), registered last.
void LayerFunctions_Register();
