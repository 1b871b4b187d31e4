#include "Files/Room/Room_Class.h"

#include "Files/Background/Background_Class.h"
#include "Files/Background/Background_Main.h"
#include "Files/Code/Code_CodeObject.h"
#include "Files/Code/Code_Value.h"
#include "Files/GameData/GameData_File.h"
#include "Files/Layer/Layer.h"
#include "Files/View/View.h"
#include "Platform/MemoryManager.h"

CRoom::CRoom() {
    Clear();
}

CRoom::~CRoom() {
    Clear();
    MemoryManager::Free(name);
    name = nullptr;
}

void CRoom::Clear() {
    MemoryManager::Free(caption);
    caption = nullptr;
    MemoryManager::Free(creationCodeName);
    creationCodeName = nullptr;
    if (ownsCreationCode) delete creationCode;
    creationCode = nullptr;
    ownsCreationCode = false;
    speed = 30;
    width = 640;
    height = 480;
    persistent = false;
    colour = 0xC0C0C0;
    showColour = true;
    for (RoomBackground& b : backgrounds)
        b = RoomBackground();
    enableViews = false;
    clearViewBackground = false;
    clearDisplayBuffer = false;
    for (RoomView& v : views)
        v = RoomView();
    physics = false;
    gravityX = 0;
    gravityY = 0;
    pixelToMetre = 0.0f;
    recordVersion = 0;
    layersOffset = 0;
    Layer_FreeRoom(this);
    instanceDefs.clear();
    tileDefs.clear();
    tiles.clear();
}

void CRoom::SetName(const char* text) {
    MemoryManager::Free(name);
    name = text ? String_Duplicate(text) : nullptr;
}

void CRoom::CreateEmptyDefinition() {
    Clear();
    ownsDefinition = true;
}

namespace {
char* CopyText(const char* text) {
    return text ? String_Duplicate(text) : nullptr;
}

// A list {count, count record offsets} whose records each hold at least `recordSize` bytes.
bool ReadList(GameDataView& file, uint32_t offset, uint32_t recordSize, const char* what, int32_t* count,
              uint32_t** entries) {
    *count = 0;
    *entries = nullptr;
    if (offset == 0) return true;
    if (!file.OffsetList(offset, file.Size(), recordSize, what, count, entries)) return false;
    for (int32_t i = 0; i < *count; ++i)
        if ((*entries)[i] == 0) {
            delete[] * entries;
            *entries = nullptr;
            return file.Fail("a room's %s list has an empty entry", what);
        }
    return true;
}

int32_t Word(const GameDataView& file, uint32_t offset, uint32_t index) {
    return GameData_LoadI32(file.Data() + offset + 4ull * index);
}
float FloatWord(const GameDataView& file, uint32_t offset, uint32_t index) {
    return GameData_LoadF32(file.Data() + offset + 4ull * index);
}
}  // namespace

bool CRoom::LoadFromChunk(GameDataView& file, uint32_t offset) {
    Clear();
    // The fixed part up to the tile list; later fields depend on the format and record version.
    uint32_t need = FormatVersion >= 6 ? 88 : 56;
    if (!file.Contains(offset, need)) return file.Fail("the room record at offset %u is cut short", offset);
    const char* roomName = nullptr;
    const char* roomCaption = nullptr;
    if (!file.Text(static_cast<uint32_t>(Word(file, offset, 0)), &roomName, "a room's name") ||
        !file.Text(static_cast<uint32_t>(Word(file, offset, 1)), &roomCaption, "a room's caption"))
        return false;
    SetName(roomName);
    caption = CopyText(roomCaption);
    width = Word(file, offset, 2);
    height = Word(file, offset, 3);
    speed = Word(file, offset, 4);
    persistent = Word(file, offset, 5) != 0;
    colour = Word(file, offset, 6);
    showColour = Word(file, offset, 7) != 0;
    int32_t codeId = Word(file, offset, 8);
    if (!GameData_CodeIdValid(codeId))
        return file.Fail("room %s names creation code %d, outside the game's code", roomName ? roomName : "",
                         codeId);
    if (GameData_HasCode()) {
        creationCodeName = String_Duplicate("");
        if (codeId >= 0) {
            creationCode = new CCode(codeId, 0);
            ownsCreationCode = true;
        }
    }
    uint32_t flags = static_cast<uint32_t>(Word(file, offset, 9));
    enableViews = (flags & ROOM_FLAG_VIEWS) != 0;
    clearViewBackground = (flags & ROOM_FLAG_CLEAR_VIEW_BACKGROUND) != 0;
    clearDisplayBuffer = (flags & ROOM_FLAG_KEEP_DISPLAY) == 0;
    recordVersion = static_cast<int16_t>(flags >> 16);

    if (FormatVersion >= 6) {
        physics = Word(file, offset, 14) != 0;
        if (!GameData_FloatToI32(FloatWord(file, offset, 19), &gravityX) ||
            !GameData_FloatToI32(FloatWord(file, offset, 20), &gravityY))
            return file.Fail("room %s has a gravity (%g, %g) out of range", roomName ? roomName : "",
                             static_cast<double>(FloatWord(file, offset, 19)),
                             static_cast<double>(FloatWord(file, offset, 20)));
        pixelToMetre = FloatWord(file, offset, 21);
    }

    int32_t count;
    uint32_t* entries;
    if (!ReadList(file, static_cast<uint32_t>(Word(file, offset, 10)), 4 * ROOM_BACKGROUND_WORDS,
                  "background", &count, &entries))
        return false;
    if (count > ROOM_BACKGROUND_SLOTS) {
        delete[] entries;
        return file.Fail("room %s lists %d backgrounds, more than %d", roomName ? roomName : "", count,
                         ROOM_BACKGROUND_SLOTS);
    }
    for (int32_t i = 0; i < count; ++i) {
        RoomBackground& b = backgrounds[i];
        uint32_t r = entries[i];
        b.visible = Word(file, r, 0) != 0;
        b.foreground = Word(file, r, 1) != 0;
        b.index = Word(file, r, 2);
        b.x = static_cast<float>(Word(file, r, 3));
        b.y = static_cast<float>(Word(file, r, 4));
        b.htiled = Word(file, r, 5) != 0;
        b.vtiled = Word(file, r, 6) != 0;
        b.hspeed = static_cast<float>(Word(file, r, 7));
        b.vspeed = static_cast<float>(Word(file, r, 8));
        b.stretch = Word(file, r, 9) != 0;
        b.blend = 0xFFFFFF;
        b.alpha = 1.0f;
        CBackground* background = b.stretch ? Background_Get(b.index) : nullptr;
        if (background) {
            int32_t bw = background->GetWidth(), bh = background->GetHeight();
            if (bw > 0) b.xscale = static_cast<float>(width) / static_cast<float>(bw);
            if (bh > 0) b.yscale = static_cast<float>(height) / static_cast<float>(bh);
        }
    }
    delete[] entries;

    if (!ReadList(file, static_cast<uint32_t>(Word(file, offset, 11)), 4 * ROOM_VIEW_WORDS, "view", &count,
                  &entries))
        return false;
    if (count > ROOM_VIEW_SLOTS) {
        delete[] entries;
        return file.Fail("room %s lists %d views, more than %d", roomName ? roomName : "", count,
                         ROOM_VIEW_SLOTS);
    }
    for (int32_t i = 0; i < count; ++i) {
        RoomView& v = views[i];
        uint32_t r = entries[i];
        v.enabled = Word(file, r, 0) != 0;
        v.xview = static_cast<float>(Word(file, r, 1));
        v.yview = static_cast<float>(Word(file, r, 2));
        v.wview = static_cast<float>(Word(file, r, 3));
        v.hview = static_cast<float>(Word(file, r, 4));
        v.xport = Word(file, r, 5);
        v.yport = Word(file, r, 6);
        v.wport = Word(file, r, 7);
        v.hport = Word(file, r, 8);
        v.hborder = Word(file, r, 9);
        v.vborder = Word(file, r, 10);
        v.hspeed = Word(file, r, 11);
        v.vspeed = Word(file, r, 12);
        v.object = Word(file, r, 13);
        v.angle = 0.0f;
        if (GameVersion2) v.cameraId = View_CreateCamera(v);
    }
    delete[] entries;

    if (!ReadList(file, static_cast<uint32_t>(Word(file, offset, 12)), ROOM_INSTANCE_SIZE, "instance", &count,
                  &entries))
        return false;
    instanceDefs.resize(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        RoomInstanceDef& d = instanceDefs[i];
        uint32_t r = entries[i];
        d.x = Word(file, r, 0);
        d.y = Word(file, r, 1);
        d.objectIndex = Word(file, r, 2);
        d.id = Word(file, r, 3);
        int32_t code = Word(file, r, 4);
        d.xscale = FloatWord(file, r, 5);
        d.yscale = FloatWord(file, r, 6);
        d.colour = static_cast<uint32_t>(Word(file, r, 7));
        d.rotation = FloatWord(file, r, 8);
        if (!GameData_CodeIdValid(code)) {
            delete[] entries;
            return file.Fail("an instance of room %s names creation code %d, outside the game's code",
                             roomName ? roomName : "", code);
        }
        d.creationCode = Code_Add(code, 0);
    }
    delete[] entries;

    if (!ReadList(file, static_cast<uint32_t>(Word(file, offset, 13)), ROOM_TILE_SIZE, "tile", &count,
                  &entries))
        return false;
    tileDefs.resize(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        RoomTileDef& t = tileDefs[i];
        uint32_t r = entries[i];
        t.x = Word(file, r, 0);
        t.y = Word(file, r, 1);
        t.background = Word(file, r, 2);
        t.left = Word(file, r, 3);
        t.top = Word(file, r, 4);
        t.width = Word(file, r, 5);
        t.height = Word(file, r, 6);
        t.depth = Word(file, r, 7);
        t.id = Word(file, r, 8);
        t.xscale = FloatWord(file, r, 9);
        t.yscale = FloatWord(file, r, 10);
        t.colour = static_cast<uint32_t>(Word(file, r, 11));
    }
    delete[] entries;

    if (recordVersion >= 2) {
        if (!file.Contains(offset, ROOM_RECORD_SIZE))
            return file.Fail("the room record at offset %u is cut short", offset);
        layersOffset = static_cast<uint32_t>(Word(file, offset, 22));
        if (layersOffset != 0 && !file.Contains(layersOffset, 4))
            return file.Fail("the layer list of room %s lies outside the file", roomName ? roomName : "");
        if (layersOffset != 0 && !Layer_LoadRoomLayers(this, file, layersOffset)) return false;
    }
    return true;
}

void CRoom::CopyDefinitionFrom(const CRoom& source) {
    Clear();
    caption = CopyText(source.caption);
    creationCodeName = CopyText(source.creationCodeName);
    if (source.creationCode) {
        // Its own code object, so that the copy outlives the source.
        creationCode = new CCode(source.creationCode->index, 0);
        ownsCreationCode = true;
    }
    width = source.width;
    height = source.height;
    speed = source.speed;
    persistent = source.persistent;
    colour = source.colour;
    showColour = source.showColour;
    physics = source.physics;
    gravityX = source.gravityX;
    gravityY = source.gravityY;
    pixelToMetre = source.pixelToMetre;
    for (int32_t i = 0; i < ROOM_BACKGROUND_SLOTS; ++i)
        backgrounds[i] = source.backgrounds[i];
    for (int32_t i = 0; i < ROOM_VIEW_SLOTS; ++i) {
        views[i] = source.views[i];
        views[i].cameraId = -1;  // a camera belongs to one room; the camera layer clones it
    }
    enableViews = source.enableViews;
    clearViewBackground = source.clearViewBackground;
    clearDisplayBuffer = source.clearDisplayBuffer;
    recordVersion = source.recordVersion;
    layersOffset = source.layersOffset;
    instanceDefs = source.instanceDefs;
    tileDefs = source.tileDefs;
}
