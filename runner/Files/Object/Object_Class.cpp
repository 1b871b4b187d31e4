#include "Files/Object/Object_Class.h"

#include <cstring>

#include "Files/Code/Code_CodeObject.h"
#include "Files/Code/Code_Value.h"
#include "Files/GameData/GameData_File.h"
#include "Files/Object/Object_Event.h"
#include "Platform/MemoryManager.h"

bool ObjectSpriteFlagSeen = false;

CEvent::~CEvent() {
    delete code;
}

bool CEvent::Load(GameDataView& file, uint32_t offset) {
    uint32_t count;
    if (!file.U32(offset, &count, "an event's action list")) return false;
    if (!file.Contains(static_cast<uint64_t>(offset) + 4,
                       static_cast<uint64_t>(count) * GAMEDATA_ACTION_SIZE))
        return file.Fail("the action list at offset %u claims %u actions, more than the file holds", offset,
                         count);
    codeId = -1;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* action = file.Data() + offset + 4 + static_cast<uint64_t>(i) * GAMEDATA_ACTION_SIZE;
        int32_t kind = GameData_LoadI32(action);
        int32_t id = GameData_LoadI32(action + 4);
        if (kind != GAMEDATA_ACTION_CODE)
            return file.Fail("the action list at offset %u holds an action of unknown kind %d", offset, kind);
        if (!GameData_CodeIdValid(id))
            return file.Fail("the action list at offset %u names code %d, outside the game's code", offset,
                             id);
        if (i == 0) codeId = id;
    }
    delete code;
    code = nullptr;
    if (GameData_HasCode()) {
        name = "";
        if (codeId >= 0) code = new CCode(codeId, 0);
    }
    return true;
}

CObjectWq::CObjectWq(int32_t index) : index(index) {}

CObjectWq::~CObjectWq() {
    Clear();
}

void CObjectWq::Clear() {
    flags = OBJECT_FLAGS_DEFAULT;
    spriteIndex = -1;
    depth = 0;
    parentIndex = -1;
    maskIndex = -1;
    MemoryManager::Free(name);
    name = nullptr;
    parent = nullptr;
    for (ObjectEventList& list : events) {
        for (int32_t i = 0; i < list.count; ++i)
            delete list.events[i];
        MemoryManager::Free(list.events);
        list.events = nullptr;
        list.count = 0;
    }
    points.clear();
}

void CObjectWq::SetName(const char* text) {
    MemoryManager::Free(name);
    name = (text && *text) ? String_Duplicate(text) : nullptr;
}

void CObjectWq::SetNameOwned(char* text) {
    MemoryManager::Free(name);
    name = text;
}

CEvent* CObjectWq::EventAt(int32_t type, int32_t number) const {
    if (type < 0 || type >= EVENT_TYPE_COUNT || number < 0) return nullptr;
    const ObjectEventList& list = events[type];
    if (number >= list.count) return nullptr;
    CEvent* event = list.events[number];
    return (event && event->name) ? event : nullptr;
}

void CObjectWq::SetEvent(int32_t type, int32_t number, CEvent* event) {
    if (type < 0 || type >= EVENT_TYPE_COUNT || number < 0) {
        delete event;
        return;
    }
    ObjectEventList& list = events[type];
    if (number >= list.count) {
        MemoryManager::SetLength(&list.events, sizeof(CEvent*) * static_cast<size_t>(number + 1), __FILE__,
                                 __LINE__);
        list.count = number + 1;
    }
    delete list.events[number];
    list.events[number] = event;
}

bool CObjectWq::Load(GameDataView& file, uint32_t offset, int32_t objectCount) {
    Clear();
    GameDataRecord r(file, offset, file.Size(), "an object record");
    uint32_t nameOffset, sprite;
    bool visible, solid, persistent;
    if (!r.U32(&nameOffset) || !r.U32(&sprite) || !r.Bool(&visible) || !r.Bool(&solid) || !r.I32(&depth) ||
        !r.Bool(&persistent) || !r.I32(&parentIndex) || !r.I32(&maskIndex))
        return false;
    // With bits 28 to 30 clear, bit 31 is a flag and not part of the index.
    if ((sprite & 0x70000000u) == 0 && (sprite & 0x80000000u)) {
        ObjectSpriteFlagSeen = true;
        sprite &= 0x7FFFFFFFu;
    }
    spriteIndex = static_cast<int32_t>(sprite);
    flags = OBJECT_FLAG_COLLISIONS_ENABLED | (visible ? OBJECT_FLAG_VISIBLE : 0) |
            (solid ? OBJECT_FLAG_SOLID : 0) | (persistent ? OBJECT_FLAG_PERSISTENT : 0);

    if (FormatVersion >= 6) {
        uint32_t pointCount;
        if (!r.Bool(&usesPhysics) || !r.Bool(&isSensor) || !r.I32(&shape) || !r.F32(&density) ||
            !r.F32(&restitution) || !r.I32(&group) || !r.F32(&linearDamping) || !r.F32(&angularDamping) ||
            !r.U32(&pointCount))
            return false;
        if (FormatVersion >= 9) {
            if (!r.F32(&friction) || !r.Bool(&awake) || !r.Bool(&kinematic)) return false;
        } else {
            friction = 0.2f;
            awake = true;
            kinematic = false;
        }
        if (!r.Has(static_cast<uint64_t>(pointCount) * 8)) return false;
        points.resize(pointCount);
        for (ObjectPhysicsPoint& p : points)
            if (!r.F32(&p.x) || !r.F32(&p.y)) return false;
    }

    uint32_t typeCount;
    if (!r.U32(&typeCount)) return false;
    if (typeCount > EVENT_TYPE_COUNT)
        return file.Fail("object %d lists %u event types, more than %d", index, typeCount, EVENT_TYPE_COUNT);
    uint64_t listTable = r.Position();
    if (!r.Skip(4ull * typeCount)) return false;

    for (uint32_t type = 0; type < typeCount; ++type) {
        uint32_t listOffset = GameData_LoadU32(file.Data() + listTable + 4ull * type);
        if (listOffset == 0) continue;
        int32_t count;
        uint32_t* entries;
        if (!file.OffsetList(listOffset, file.Size(), 8, "event", &count, &entries)) return false;
        bool ok = true;
        for (int32_t i = 0; i < count && ok; ++i) {
            if (entries[i] == 0) continue;
            int32_t number = GameData_LoadI32(file.Data() + entries[i]);
            int32_t limit = (type == EVENT_COLLISION) ? objectCount : GAMEDATA_EVENT_NUMBER_LIMIT;
            if (number < 0 || number >= limit) {
                ok = file.Fail("object %d has an event of type %u with number %d (0 to %d expected)", index,
                               type, number, limit - 1);
            } else if (number < events[type].count && events[type].events[number]) {
                ok = file.Fail("object %d has two events of type %u number %d", index, type, number);
            } else {
                CEvent* event = new CEvent();
                ok = event->Load(file, entries[i] + 4);
                SetEvent(static_cast<int32_t>(type), number, event);
            }
        }
        delete[] entries;
        if (!ok) return false;
    }
    return true;
}

bool CObjectWq::PrepareEvents() {
    for (int32_t type = 0; type < EVENT_TYPE_COUNT; ++type) {
        for (int32_t number = 0; number < events[type].count; ++number) {
            CEvent* event = events[type].events[number];
            if (!event) continue;
            CurrentEvent.event_type = type;
            CurrentEvent.event_number = number;
            if (!event->Prepare()) return false;
        }
    }
    return true;
}
