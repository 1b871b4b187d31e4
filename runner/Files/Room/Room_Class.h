// A room as the game data defines it: size, speed, colours, its 8 background slots and 8 views,
// the instances it places and the tiles it lays, and its creation code. The room table
// (Room_Table.h) loads and owns one CRoom per room definition.
//
// This is the definition record. The live room that the game plays in is made from a definition
// at room start; its instance lists, live tiles, physics world, layers and the operations on them
// belong to the world and are added beside these fields. The definition keeps its own copies of
// the instance and tile definitions (nothing is used in place in the file).
#pragma once

#include <cstdint>
#include <vector>

class CCode;
class GameDataView;
struct RoomLayers;

constexpr int32_t ROOM_BACKGROUND_SLOTS = 8;
constexpr int32_t ROOM_VIEW_SLOTS = 8;

struct RoomBackground {
    bool visible = false;
    bool foreground = false;
    int32_t index = -1;
    float x = 0.0f, y = 0.0f;
    bool htiled = true, vtiled = true;
    float hspeed = 0.0f, vspeed = 0.0f;
    float xscale = 1.0f, yscale = 1.0f;
    int32_t blend = 0xFFFFFF;
    float alpha = 1.0f;
    bool stretch = false;  // as read: scale the background to the room
};

struct RoomView {
    bool enabled = false;
    float xview = 0.0f, yview = 0.0f, wview = 640.0f, hview = 480.0f;
    int32_t xport = 0, yport = 0, wport = 640, hport = 480;
    float angle = 0.0f;
    int32_t hborder = 32, vborder = 32;
    int32_t hspeed = -1, vspeed = -1;
    int32_t object = -1;
    int32_t surfaceId = -1;
    int32_t cameraId = -1;  // version-2 games: the view's camera
};

// One instance the room places at room start.
struct RoomInstanceDef {
    int32_t x = 0, y = 0;
    int32_t objectIndex = -1;  // negative: places nothing
    int32_t id = 0;
    int32_t creationCode = -1;  // position in the code table (Code_Get), -1 none
    float xscale = 1.0f, yscale = 1.0f;
    uint32_t colour = 0xFFFFFFFF;  // blend = low 24 bits, alpha = top byte / 255
    float rotation = 0.0f;
};

// One tile the room lays at room start.
struct RoomTileDef {
    int32_t x = 0, y = 0;
    int32_t background = -1;
    int32_t left = 0, top = 0, width = 0, height = 0;
    int32_t depth = 0;
    int32_t id = 0;
    float xscale = 1.0f, yscale = 1.0f;
    uint32_t colour = 0xFFFFFFFF;
};

// A live tile (kept by the live room; drawing sorts by depth).
struct RoomTile {
    float x = 0.0f, y = 0.0f;
    int32_t background = -1;
    int32_t left = 0, top = 0, width = 0, height = 0;
    float depth = 0.0f;
    int32_t id = 0;
    float xscale = 1.0f, yscale = 1.0f;
    int32_t blend = 0xFFFFFF;
    float alpha = 1.0f;
    bool visible = true;
};

class CRoom {
public:
    CRoom();
    ~CRoom();
    CRoom(const CRoom&) = delete;
    CRoom& operator=(const CRoom&) = delete;

    // Back to the defaults: no caption, 640 x 480 at speed 30, grey, every slot and list empty.
    void Clear();
    // Reads a ROOM record at `offset`. False, with the view's error set, for a malformed record.
    bool LoadFromChunk(GameDataView& file, uint32_t offset);
    // A room made at run time: a blank definition (speed 30, no instances, no tiles).
    void CreateEmptyDefinition();
    // Replaces the name with a copy.
    void SetName(const char* text);
    // Makes this room a copy of the source's definition: caption, creation code, size, speed,
    // persistence, colours, physics settings, backgrounds, views, flags and the instance and tile
    // definitions (the name stays). The instances and live tiles of a live room are the world's.
    void CopyDefinitionFrom(const CRoom& source);

    char* caption = nullptr;  // memory-manager text
    int32_t speed = 30;
    int32_t width = 640, height = 480;
    bool persistent = false;
    int32_t colour = 0xC0C0C0;
    bool showColour = true;
    RoomBackground backgrounds[ROOM_BACKGROUND_SLOTS];
    bool enableViews = false;
    bool clearViewBackground = false;
    bool clearDisplayBuffer = false;  // true unless the record's flags keep the display
    RoomView views[ROOM_VIEW_SLOTS];
    char* creationCodeName = nullptr;  // memory-manager text
    CCode* creationCode = nullptr;
    bool ownsCreationCode = false;
    bool physics = false;
    int32_t gravityX = 0, gravityY = 0;
    float pixelToMetre = 0.0f;
    int32_t recordVersion = 0;  // upper 16 bits of the record's flags
    uint32_t layersOffset = 0;  // record version 2 or more: the layer list in the file, else 0
    std::vector<RoomInstanceDef> instanceDefs;
    std::vector<RoomTileDef> tileDefs;
    std::vector<RoomTile> tiles;
    RoomLayers* layerData = nullptr;  // version-2 rooms: the layers (Files/Layer), owned
    char* name = nullptr;         // memory-manager text
    bool ownsDefinition = false;  // made at run time
};
