// The game object's record (CObjectWq) and its events (CEvent), as the game data gives them.
//
// A CObjectWq holds what a new instance of the object starts from (sprite, mask, depth, flags,
// physics settings), its parent, and for each of the 12 event types an array of events indexed
// by event number. It is plain data here: the object table (Object_Table.h) loads and owns the
// records; event dispatch, the parent walk, the live-instance lists and the per-event object
// lists belong to the world and are added beside these fields.
#pragma once

#include <cstdint>
#include <vector>

#include "Files/GameData/GameData_Layout.h"

class CCode;
class GameDataView;

enum : int32_t {
    EVENT_CREATE = 0,
    EVENT_DESTROY = 1,
    EVENT_ALARM = 2,
    EVENT_STEP = 3,
    EVENT_COLLISION = 4,
    EVENT_KEYBOARD = 5,
    EVENT_MOUSE = 6,
    EVENT_OTHER = 7,
    EVENT_DRAW = 8,
    EVENT_KEYPRESS = 9,
    EVENT_KEYRELEASE = 10,
    EVENT_RESERVED = 11,
    EVENT_TYPE_COUNT = GAMEDATA_EVENT_TYPES,
};

// One event of an object or one timeline moment: the code object it runs. An event whose name is
// null counts as absent (a game without code loads events that way).
class CEvent {
public:
    CEvent() = default;
    virtual ~CEvent();
    CEvent(const CEvent&) = delete;
    CEvent& operator=(const CEvent&) = delete;

    // Reads the action list at `offset` (layout in GameData_Layout.h). With game code, the event
    // gets an empty name and a code object for the first action's code id. False, with the view's
    // error set, for a list cut short or a code id outside the game's code table.
    bool Load(GameDataView& file, uint32_t offset);
    // Nothing to prepare for compiled or bytecode events.
    bool Prepare() { return true; }

    CCode* code = nullptr;  // owned
    const char* name = nullptr;
    int32_t codeId = -1;  // the first action's code id, as read
};

enum : int32_t {
    OBJECT_FLAG_SOLID = 1,
    OBJECT_FLAG_VISIBLE = 2,
    OBJECT_FLAG_PERSISTENT = 4,
    OBJECT_FLAG_HAS_COLLISIONS = 8,  // set when event lists are built
    OBJECT_FLAG_COLLISIONS_ENABLED = 16,
    OBJECT_FLAGS_DEFAULT = OBJECT_FLAG_VISIBLE | OBJECT_FLAG_COLLISIONS_ENABLED,
};

struct ObjectPhysicsPoint {
    float x;
    float y;
};

// Events of one type, indexed by event number (null where the object has none).
struct ObjectEventList {
    int32_t count = 0;
    CEvent** events = nullptr;  // owned array of owned events
};

class CObjectWq {
public:
    explicit CObjectWq(int32_t index);
    ~CObjectWq();
    CObjectWq(const CObjectWq&) = delete;
    CObjectWq& operator=(const CObjectWq&) = delete;

    // Defaults, no name, no parent record, every event deleted.
    void Clear();
    // Stores a copy; an empty text or null leaves no name.
    void SetName(const char* text);
    // Takes a memory-manager text.
    void SetNameOwned(char* text);

    // Reads an object record at `offset`. `objectCount` bounds collision event numbers. False,
    // with the view's error set, for a malformed record.
    bool Load(GameDataView& file, uint32_t offset, int32_t objectCount);
    // Runs every event's preparation with the event context set to its type and number.
    bool PrepareEvents();

    // The object's own event (no parent walk, no report); null when absent.
    CEvent* EventAt(int32_t type, int32_t number) const;
    // Stores an event (taking it), growing the type's array; replaces and deletes an old one.
    void SetEvent(int32_t type, int32_t number, CEvent* event);

    bool IsSolid() const { return (flags & OBJECT_FLAG_SOLID) != 0; }
    bool IsVisible() const { return (flags & OBJECT_FLAG_VISIBLE) != 0; }
    bool IsPersistent() const { return (flags & OBJECT_FLAG_PERSISTENT) != 0; }

    int32_t flags = OBJECT_FLAGS_DEFAULT;
    int32_t spriteIndex = -1;
    int32_t depth = 0;
    int32_t parentIndex = -1;
    int32_t maskIndex = -1;
    char* name = nullptr;  // memory-manager text, or null
    int32_t index;

    bool usesPhysics = false;
    bool isSensor = false;
    int32_t shape = 0;  // 0 circle; 1 and 2 an outline through the points
    int32_t group = 0;
    float density = 0.0f;
    float restitution = 0.0f;
    float linearDamping = 0.0f;
    float angularDamping = 0.0f;
    float friction = 0.2f;
    bool awake = true;
    bool kinematic = false;
    std::vector<ObjectPhysicsPoint> points;

    // The parent's record once the table has linked the objects, else null.
    CObjectWq* parent = nullptr;
    ObjectEventList events[EVENT_TYPE_COUNT];
};

// Set when some object's sprite word carried the high flag bit (shown by the debug overlay).
extern bool ObjectSpriteFlagSeen;
