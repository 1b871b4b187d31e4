#include "Files/Run/Run_Save.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "Files/Buffer/Buffer_Table.h"
#include "Files/Buffer/IBuffer.h"
#include "Files/Code/Code_Console.h"
#include "Files/Code/Code_Numeric.h"
#include "Files/Function/Function_Arguments.h"
#include "Files/Function/Function_Builtin.h"
#include "Files/Function/Function_Frame.h"
#include "Files/Function/Function_Table.h"
#include "Files/IO/IO_LoadSave.h"
#include "Files/Layer/Layer.h"
#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Room/Room_Collision.h"
#include "Files/Room/Room_Run.h"
#include "Files/Sprite/Sprite_Shape.h"
#include "Files/Room/Room_Table.h"
#include "Files/Run/Run_Main.h"
#include "Files/GameData/GameData_File.h"
#include "Files/Code/Code_ErrorReport.h"
#include "Files/Run/Run_PendingRoom.h"
#include "Files/Variable/Variable.h"
#include "Files/Variable/Variable_Builtin.h"
#include "Files/Variable/Variable_List.h"
#include "Files/View/View.h"
#include "Files/VirtualKey/VirtualKey.h"
#include "Platform/MemoryManager.h"

namespace {

// ---- Load state ----
struct LoadState {
    int32_t fileBuffer = -1;    // the buffer a file load made, deleted after loading
    int32_t queuedBuffer = -1;  // the buffer the next step loads, -1 none
    int32_t lastVersion = 0;
    std::string pendingName;  // game_load's file, loaded when the room change comes
};
LoadState g_load;

// Nesting this deep only comes from damaged data.
constexpr int kMaxArrayDepth = 256;
// The virtual-key section: 851, a count, then per key two s16 and ten s32 fields.
constexpr int32_t kVirtualKeyRecordBytes = 2 * 2 + 10 * 4;
constexpr int32_t kTileRecordBytes = 15 * 4;

// ======================================================================================
// Writing
// ======================================================================================

class SaveWriter {
public:
    explicit SaveWriter(IBuffer* buffer) : buffer(buffer) {}

    void S16(int16_t v) { Number(buffer_s16, v); }
    void S32(int32_t v) { Number(buffer_s32, v); }
    void U32(uint32_t v) { Number(buffer_u32, v); }
    void F32(float v) { Number(buffer_f32, v); }
    void F64(double v) { Number(buffer_f64, v); }
    void Flag(bool v) { S32(v ? 1 : 0); }
    void Text(const char* text) { ok = buffer->WriteString(text ? text : "") == 0 && ok; }

    IBuffer* buffer;
    bool ok = true;

private:
    void Number(int32_t type, double v) {
        ScriptValue* scratch = &buffer->scratch;
        ScriptValue_Release(scratch);
        ScriptValue_MakeReal(scratch, v);
        ok = buffer->Write(type, scratch) == 0 && ok;
    }
};

const char* CaptionText(const ScriptString* caption) {
    return (caption && caption->text) ? caption->text : "";
}

void WriteHeader(SaveWriter& w) {
    w.S32(SAVE_FORMAT_VERSION);
    w.S32(GameData_Header.gameId);
    w.S32(CurrentRoomIndex);
    w.S32(PendingRoom);
    w.S32(TransitionKind);
    w.S32(Score);
    w.Flag(ShowScore);
    w.Flag(CaptionChanged);
    w.Text(CaptionText(CaptionScore));
    w.S32(Lives);
    w.Flag(ShowLives);
    w.Text(CaptionText(CaptionLives));
    w.F64(Health);
    w.Flag(ShowHealth);
    w.Text(CaptionText(CaptionHealth));
    w.S32(CursorSprite);
    w.S32(static_cast<int32_t>(StepCounter));
    w.Flag(DrawEventEnabled);
}

void WriteInstanceRecord(SaveWriter& w, CInstance* i) {
    i->EnsureBoundingBox();
    w.S32(i->id);
    w.Flag(i->deactivated);
    w.S32(i->object_index);
    w.S32(i->sprite_index);
    for (float f :
         {i->image_index, i->image_speed, i->image_xscale, i->image_yscale, i->image_angle, i->image_alpha})
        w.F32(f);
    w.U32(static_cast<uint32_t>(i->image_blend));
    w.S32(i->mask_index);
    w.F32(i->depth);
    w.Flag(i->preciseCollision);
    for (float f : {i->x, i->y, i->xstart, i->ystart, i->xprevious, i->yprevious, i->direction, i->speed,
                    i->friction, i->gravity_direction, i->gravity, i->hspeed, i->vspeed})
        w.F32(f);
    for (int32_t n : {i->bbox_left, i->bbox_right, i->bbox_top, i->bbox_bottom})
        w.S32(n);
    w.Flag(i->visible);
    w.Flag(i->solid);
    w.Flag(i->persistent);
    for (int32_t a : i->alarm)
        w.S32(a);
    w.Flag(i->marked);
    w.S32(i->path_index);
    for (float f :
         {i->path_position, i->path_positionprevious, i->path_speed, i->path_scale, i->path_orientation})
        w.F32(f);
    w.S32(i->path_endaction);
    w.F32(i->pathXStart);
    w.F32(i->pathYStart);
    w.S32(i->timeline_index);
    w.F32(i->timelinePositionPrevious);
    w.F32(i->timeline_position);
    w.F32(i->timeline_speed);
    w.Flag(i->timeline_running);
    w.Flag(i->timeline_loop);
    w.Flag(i->outsideRoom);
    if (ScriptObjectMode) {
        if (i->names)
            i->names->Serialise(w.buffer);
        else
            w.S32(0);
    }
    const int32_t slots = Code_Variable_InstanceCount();
    if (slots > 0) {
        w.S32(slots);
        ScriptValue unset;
        ScriptValue_MakeKind(&unset, ValueKind::Unset);
        for (int32_t s = 0; s < slots; ++s) {
            ScriptValue* value = i->FindSlot(s);
            ScriptValue_WriteToBuffer(value ? value : &unset, w.buffer);
        }
    }
}

int32_t CountList(const RoomInstanceList& list) {
    int32_t n = 0;
    for (CInstance* i = list.head; i; i = i->depthNext)
        ++n;
    return n;
}

void WriteRoom(SaveWriter& w, CLiveRoom* room) {
    if (room->physicsWorld)
        Error_ReportScriptError("ERROR: game_save unavailable for rooms using physics", true);
    w.Text(room->caption);
    w.S32(room->width);
    w.S32(room->height);
    w.S32(room->speed);
    w.Flag(room->persistent);
    w.U32(static_cast<uint32_t>(room->colour));
    w.Flag(room->showColour);
    w.Text(room->creationCodeName);
    for (const RoomBackground& b : room->backgrounds) {
        w.Flag(b.visible);
        w.Flag(b.foreground);
        w.S32(b.index);
        w.F32(b.x);
        w.F32(b.y);
        w.Flag(b.htiled);
        w.Flag(b.vtiled);
        for (float f : {b.hspeed, b.vspeed, b.xscale, b.yscale})
            w.F32(f);
        w.S32(b.blend);
        w.F32(b.alpha);
    }
    w.Flag(room->enableViews);
    for (const RoomView& v : room->views) {
        w.Flag(v.enabled);
        for (float f : {v.xview, v.yview, v.wview, v.hview})
            w.S32(Real_TruncToInt32(f));
        for (int32_t n : {v.xport, v.yport, v.wport, v.hport})
            w.S32(n);
        w.F32(v.angle);
        for (int32_t n : {v.hborder, v.vborder, v.hspeed, v.vspeed, v.object, v.surfaceId})
            w.S32(n);
    }
    const std::vector<RoomTile>& tiles = room->Tiles();
    w.S32(static_cast<int32_t>(tiles.size()));
    for (const RoomTile& t : tiles) {
        w.F32(t.x);
        w.F32(t.y);
        for (int32_t n : {t.background, t.left, t.top, t.width, t.height})
            w.S32(n);
        w.F32(t.depth);
        w.S32(t.id);
        w.F32(t.xscale);
        w.F32(t.yscale);
        w.S32(t.blend);
        w.F32(t.alpha);
        w.Flag(t.visible);
    }
    for (RoomInstanceList* list : {&room->activeList, &room->deactivatedList}) {
        w.S32(CountList(*list));
        for (CInstance* i = list->head; i; i = i->depthNext)
            WriteInstanceRecord(w, i);
    }
}

// ======================================================================================
// Reading: the whole buffer into a staging copy, every count checked against what is left
// ======================================================================================

// A script value that the staging copy owns. Never moves (kept in deques), so an array's owner
// pointer stays right until the value is handed over.
struct OwnedValue {
    ScriptValue v;
    OwnedValue() { ScriptValue_SetUndefined(&v); }
    ~OwnedValue() { ScriptValue_Release(&v); }
    OwnedValue(const OwnedValue&) = delete;
    OwnedValue& operator=(const OwnedValue&) = delete;
};

// Hands the staged value to `slot` (releasing what the slot held) and leaves it undefined.
void MoveInto(ScriptValue* slot, OwnedValue& from) {
    ScriptValue_Release(slot);
    *slot = from.v;
    if (slot->Is(ValueKind::Array) && slot->arr && slot->arr->owner == &from.v) slot->arr->owner = slot;
    ScriptValue_SetUndefined(&from.v);
}

struct NamedValue {
    std::string name;
    OwnedValue value;
};

struct StagedInstance {
    int32_t id = 0;
    bool deactivated = false;
    int32_t objectIndex = 0, spriteIndex = -1;
    float image[6] = {};  // index, speed, xscale, yscale, angle, alpha
    uint32_t blend = 0;
    int32_t mask = -1;
    float depth = 0;
    bool precise = false;
    float motion[13] = {};  // x, y, xstart, ystart, xprevious, yprevious, direction, speed, friction,
                            // gravity_direction, gravity, hspeed, vspeed
    int32_t bbox[4] = {};   // left, right, top, bottom
    bool visible = true, solid = false, persistent = false;
    int32_t alarm[INSTANCE_ALARM_COUNT] = {};
    bool marked = false;
    int32_t pathIndex = -1;
    float path[5] = {};  // position, previous position, speed, scale, orientation
    int32_t pathEndAction = 0;
    float pathStart[2] = {};
    int32_t timelineIndex = -1;
    float timeline[3] = {};  // previous position, position, speed
    bool timelineRunning = false, timelineLoop = false, outsideRoom = false;
    std::deque<NamedValue> names;
    int32_t storedSlotCount = 0;
    std::deque<OwnedValue> slots;
};

struct StagedRoom {
    std::string caption, codeName;
    int32_t width = 0, height = 0, speed = 0;
    bool persistent = false;
    uint32_t colour = 0;
    bool showColour = false;
    RoomBackground backgrounds[ROOM_BACKGROUND_SLOTS];
    bool enableViews = false;
    RoomView views[ROOM_VIEW_SLOTS];
    std::vector<RoomTile> tiles;
    std::deque<StagedInstance> lists[2];  // active, deactivated
};

struct StagedGame {
    int32_t gameId = 0, room = -1, pendingRoom = -1, transitionKind = 0, score = 0, lives = 0, cursor = -1,
            steps = 0;
    bool showScore = false, captionChanged = false, showLives = false, showHealth = false, drawEvents = true;
    std::string captionScore, captionLives, captionHealth;
    double health = 0;
    std::deque<OwnedValue> globals;
    std::vector<uint8_t> globalFlags;
    int32_t lastInstanceId = 0, lastTileId = 0;
    std::vector<std::unique_ptr<StagedRoom>> rooms;  // null: no live room in that slot
    std::vector<VirtualKeyRecord> virtualKeys;
};

class SaveReader {
public:
    explicit SaveReader(IBuffer* buffer)
        : data(buffer->data),
          size(buffer->data ? buffer->size : 0),
          position(buffer->position),
          alignment(buffer->alignment) {}

    bool S16(int16_t* out) { return Raw(out, 2, "a number"); }
    bool S32(int32_t* out) { return Raw(out, 4, "a number"); }
    bool U32(uint32_t* out) { return Raw(out, 4, "a number"); }
    bool F32(float* out) { return Raw(out, 4, "a number"); }
    bool F64(double* out) { return Raw(out, 8, "a number"); }
    bool Flag(bool* out) {
        int32_t v = 0;
        if (!S32(&v)) return false;
        *out = v != 0;
        return true;
    }
    bool Text(std::string* out) {
        Align();
        if (position >= size) return Fail("the save ends before a text");
        const uint8_t* start = data + position;
        const void* nul = memchr(start, 0, static_cast<size_t>(size - position));
        if (!nul) return Fail("a text at byte %d runs past the end of the save", position);
        const int32_t length = static_cast<int32_t>(static_cast<const uint8_t*>(nul) - start);
        out->assign(reinterpret_cast<const char*>(start), static_cast<size_t>(length));
        position += length + 1;
        return true;
    }
    // A count of things that take at least `bytesEach` bytes each: no more than the rest holds.
    bool Count(int32_t* out, int32_t bytesEach, const char* what) {
        if (!S32(out)) return false;
        const int32_t rest = size - position;
        if (*out < 0 || *out > rest / bytesEach)
            return Fail("the save claims %d %s at byte %d", *out, what, position);
        return true;
    }
    // A value as ScriptValue_WriteToBuffer writes it, into a fresh (undefined) target.
    bool Value(ScriptValue* target, int depth) {
        int32_t kindWord = 0;
        if (!S32(&kindWord)) return false;
        const ValueKind kind = static_cast<ValueKind>(static_cast<uint32_t>(kindWord) & VALUE_KIND_MASK);
        switch (kind) {
            case ValueKind::Real: {
                double d;
                if (!F64(&d)) return false;
                ScriptValue_MakeReal(target, d);
                return true;
            }
            case ValueKind::String: {
                std::string text;
                if (!Text(&text)) return false;
                ScriptValue_MakeString(target, text.c_str());
                return true;
            }
            case ValueKind::Array:
                return Array(target, depth);
            case ValueKind::Pointer:
            case ValueKind::Undefined:
            case ValueKind::Int32:
            case ValueKind::Int64:
            case ValueKind::Null:
            case ValueKind::Bool:
            case ValueKind::Unset:
                // Stored without a payload: the kind with a zero payload.
                ScriptValue_MakeKind(target, kind);
                return true;
            case ValueKind::Vec3:
            case ValueKind::Object:
            case ValueKind::Vec4:
            case ValueKind::Matrix:
            case ValueKind::Accessor:
            case ValueKind::Iterator:
                // What these point at is not stored; a null reference would fault on use.
                ScriptValue_SetUndefined(target);
                return true;
        }
        return Fail("a value of unknown kind %d at byte %d", kindWord, position - 4);
    }

    const char* Error() const { return error; }
    bool Fail(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        va_list args;
        va_start(args, format);
        vsnprintf(error, sizeof error, format, args);
        va_end(args);
        return false;
    }

private:
    void Align() {
        if (alignment > 1 && position % alignment) position += alignment - position % alignment;
    }
    bool Raw(void* out, int32_t bytes, const char* what) {
        Align();
        if (position < 0 || position > size - bytes)
            return Fail("the save ends before %s at byte %d", what, position);
        memcpy(out, data + position, static_cast<size_t>(bytes));
        position += bytes;
        return true;
    }
    bool Array(ScriptValue* target, int depth) {
        if (depth >= kMaxArrayDepth) return Fail("arrays nested more than %d deep", kMaxArrayDepth);
        ScriptValue_MakeKind(target, ValueKind::Array);
        target->arr = ScriptArray_Create(target);
        int32_t rows = 0;
        if (!Count(&rows, 4, "array rows")) return false;
        if (rows == 0) return true;
        ScriptArray_SetRowCount(target->arr, rows);
        for (int32_t r = 0; r < rows; ++r) {
            int32_t length = 0;
            if (!Count(&length, 4, "array elements")) return false;
            if (length == 0) continue;
            ScriptArrayRow* row = &target->arr->rows[r];
            ScriptArrayRow_SetLength(row, length);
            for (int32_t c = 0; c < length; ++c) {
                ScriptValue_SetUndefined(&row->items[c]);
                if (!Value(&row->items[c], depth + 1)) return false;
            }
        }
        return true;
    }

    const uint8_t* data;
    int32_t size;
    int32_t position;
    int32_t alignment;
    char error[256] = "";
};

bool ReadHeader(SaveReader& r, StagedGame& g) {
    int32_t version = 0;
    if (!r.S32(&version)) return false;
    g_load.lastVersion = version;
    if (version != SAVE_FORMAT_VERSION)
        return r.Fail("the save's format version is %d, not %d", version, SAVE_FORMAT_VERSION);
    return r.S32(&g.gameId) && r.S32(&g.room) && r.S32(&g.pendingRoom) && r.S32(&g.transitionKind) &&
           r.S32(&g.score) && r.Flag(&g.showScore) && r.Flag(&g.captionChanged) && r.Text(&g.captionScore) &&
           r.S32(&g.lives) && r.Flag(&g.showLives) && r.Text(&g.captionLives) && r.F64(&g.health) &&
           r.Flag(&g.showHealth) && r.Text(&g.captionHealth) && r.S32(&g.cursor) && r.S32(&g.steps) &&
           r.Flag(&g.drawEvents);
}

bool ReadGlobals(SaveReader& r, StagedGame& g) {
    int32_t count = 0;
    if (!r.Count(&count, 4, "global variables")) return false;
    if (count != Code_Variable_GlobalCount())
        return r.Fail("Save game format has changed (%d global variables saved, the game has %d)", count,
                      Code_Variable_GlobalCount());
    for (int32_t i = 0; i < count; ++i)
        if (!r.Value(&g.globals.emplace_back().v, 0)) return false;
    int32_t flags = 0;
    if (!r.Count(&flags, 4, "global variable flags")) return false;
    g.globalFlags.resize(static_cast<size_t>(flags));
    for (int32_t i = 0; i < flags; ++i) {
        int32_t v = 0;
        if (!r.S32(&v)) return false;
        g.globalFlags[static_cast<size_t>(i)] = v != 0 ? 1 : 0;
    }
    return true;
}

bool ReadFloats(SaveReader& r, float* out, int n) {
    for (int k = 0; k < n; ++k)
        if (!r.F32(&out[k])) return false;
    return true;
}

bool ReadInstance(SaveReader& r, StagedInstance& s) {
    if (!(r.S32(&s.id) && r.Flag(&s.deactivated) && r.S32(&s.objectIndex) && r.S32(&s.spriteIndex) &&
          ReadFloats(r, s.image, 6) && r.U32(&s.blend) && r.S32(&s.mask) && r.F32(&s.depth) &&
          r.Flag(&s.precise) && ReadFloats(r, s.motion, 13)))
        return false;
    for (int32_t& n : s.bbox)
        if (!r.S32(&n)) return false;
    if (!(r.Flag(&s.visible) && r.Flag(&s.solid) && r.Flag(&s.persistent))) return false;
    for (int32_t& a : s.alarm)
        if (!r.S32(&a)) return false;
    if (!(r.Flag(&s.marked) && r.S32(&s.pathIndex) && ReadFloats(r, s.path, 5) && r.S32(&s.pathEndAction) &&
          ReadFloats(r, s.pathStart, 2) && r.S32(&s.timelineIndex) && ReadFloats(r, s.timeline, 3) &&
          r.Flag(&s.timelineRunning) && r.Flag(&s.timelineLoop) && r.Flag(&s.outsideRoom)))
        return false;
    if (ScriptObjectMode) {
        int32_t count = 0;
        if (!r.Count(&count, 5, "named variables")) return false;
        for (int32_t k = 0; k < count; ++k) {
            NamedValue& named = s.names.emplace_back();
            if (!r.Text(&named.name) || !r.Value(&named.value.v, 0)) return false;
        }
    }
    if (Code_Variable_InstanceCount() > 0) {
        if (!r.Count(&s.storedSlotCount, 4, "instance variables")) return false;
        for (int32_t k = 0; k < s.storedSlotCount; ++k)
            if (!r.Value(&s.slots.emplace_back().v, 0)) return false;
    }
    return true;
}

bool ReadRoom(SaveReader& r, StagedRoom& room) {
    if (!(r.Text(&room.caption) && r.S32(&room.width) && r.S32(&room.height) && r.S32(&room.speed) &&
          r.Flag(&room.persistent) && r.U32(&room.colour) && r.Flag(&room.showColour) &&
          r.Text(&room.codeName)))
        return false;
    for (RoomBackground& b : room.backgrounds) {
        if (!(r.Flag(&b.visible) && r.Flag(&b.foreground) && r.S32(&b.index) && r.F32(&b.x) && r.F32(&b.y) &&
              r.Flag(&b.htiled) && r.Flag(&b.vtiled) && r.F32(&b.hspeed) && r.F32(&b.vspeed) &&
              r.F32(&b.xscale) && r.F32(&b.yscale) && r.S32(&b.blend) && r.F32(&b.alpha)))
            return false;
    }
    if (!r.Flag(&room.enableViews)) return false;
    for (RoomView& v : room.views) {
        int32_t area[4] = {};
        if (!(r.Flag(&v.enabled) && r.S32(&area[0]) && r.S32(&area[1]) && r.S32(&area[2]) &&
              r.S32(&area[3]) && r.S32(&v.xport) && r.S32(&v.yport) && r.S32(&v.wport) && r.S32(&v.hport) &&
              r.F32(&v.angle) && r.S32(&v.hborder) && r.S32(&v.vborder) && r.S32(&v.hspeed) &&
              r.S32(&v.vspeed) && r.S32(&v.object) && r.S32(&v.surfaceId)))
            return false;
        v.xview = static_cast<float>(area[0]);
        v.yview = static_cast<float>(area[1]);
        v.wview = static_cast<float>(area[2]);
        v.hview = static_cast<float>(area[3]);
    }
    int32_t tiles = 0;
    if (!r.Count(&tiles, kTileRecordBytes, "tiles")) return false;
    room.tiles.resize(static_cast<size_t>(tiles));
    for (RoomTile& t : room.tiles) {
        if (!(r.F32(&t.x) && r.F32(&t.y) && r.S32(&t.background) && r.S32(&t.left) && r.S32(&t.top) &&
              r.S32(&t.width) && r.S32(&t.height) && r.F32(&t.depth) && r.S32(&t.id) && r.F32(&t.xscale) &&
              r.F32(&t.yscale) && r.S32(&t.blend) && r.F32(&t.alpha) && r.Flag(&t.visible)))
            return false;
    }
    for (std::deque<StagedInstance>& list : room.lists) {
        int32_t count = 0;
        if (!r.Count(&count, 4, "instances")) return false;
        for (int32_t k = 0; k < count; ++k)
            if (!ReadInstance(r, list.emplace_back())) return false;
    }
    return true;
}

bool ReadRooms(SaveReader& r, StagedGame& g) {
    int32_t slots = 0;
    if (!r.Count(&slots, 4, "room slots") || !r.S32(&g.lastInstanceId) || !r.S32(&g.lastTileId)) return false;
    g.rooms.resize(static_cast<size_t>(slots));
    for (std::unique_ptr<StagedRoom>& room : g.rooms) {
        int32_t live = 0;
        if (!r.S32(&live)) return false;
        if (live == 0) continue;
        room = std::make_unique<StagedRoom>();
        if (!ReadRoom(r, *room)) return false;
    }
    if (g.room < 0 || g.room >= slots || !g.rooms[static_cast<size_t>(g.room)])
        return r.Fail("the save's current room %d has no saved room", g.room);
    // An instance id names one instance: a save whose instances share one is damaged.
    std::unordered_set<int32_t> ids;
    for (const std::unique_ptr<StagedRoom>& room : g.rooms)
        if (room)
            for (const std::deque<StagedInstance>& list : room->lists)
                for (const StagedInstance& instance : list)
                    if (!ids.insert(instance.id).second)
                        return r.Fail("two saved instances share the id %d", instance.id);
    return true;
}

bool ReadVirtualKeys(SaveReader& r, StagedGame& g) {
    int32_t marker = 0, count = 0;
    if (!r.S32(&marker)) return false;
    if (marker != SAVE_FORMAT_VERSION)
        return r.Fail("the virtual-key section does not start with %d", SAVE_FORMAT_VERSION);
    if (!r.Count(&count, kVirtualKeyRecordBytes, "virtual keys")) return false;
    // Records past the table's size are read and dropped.
    for (int32_t k = 0; k < count; ++k) {
        VirtualKeyRecord v;
        if (!r.S16(&v.flags) || !r.S16(&v.slot)) return false;
        for (int32_t* field :
             {&v.x, &v.y, &v.right, &v.bottom, &v.width, &v.height, &v.u, &v.v, &v.key, &v.button})
            if (!r.S32(field)) return false;
        if (k < VIRTUAL_KEY_COUNT) g.virtualKeys.push_back(v);
    }
    return true;
}

// ======================================================================================
// Applying a staged game
// ======================================================================================

void ReplaceCaption(ScriptString** caption, const std::string& text) {
    ScriptString_Release(*caption);
    *caption = ScriptString_Create(text.c_str());
}

void ReplaceText(char*& field, const std::string& text) {
    char* copy = String_Duplicate(text.c_str());
    MemoryManager::Free(field);
    field = copy;
}

void ApplyHeader(const StagedGame& g) {
    GameData_Header.gameId = g.gameId;
    PendingRoom = g.pendingRoom;
    TransitionKind = g.transitionKind;
    Score = g.score;
    ShowScore = g.showScore;
    CaptionChanged = g.captionChanged;
    ReplaceCaption(&CaptionScore, g.captionScore);
    Lives = g.lives;
    ShowLives = g.showLives;
    ReplaceCaption(&CaptionLives, g.captionLives);
    Health = g.health;
    ShowHealth = g.showHealth;
    ReplaceCaption(&CaptionHealth, g.captionHealth);
    CursorSprite = g.cursor;
    StepCounter = g.steps;
    DrawEventEnabled = g.drawEvents;
}

void ApplyGlobals(StagedGame& g) {
    int32_t i = 0;
    for (OwnedValue& value : g.globals) {
        if (GlobalObject) MoveInto(GlobalObject->GetSlot(i), value);
        ++i;
    }
    if (GlobalVarFlags) MM_FREE(GlobalVarFlags);
    GlobalVarFlags = nullptr;
    GlobalVarFlagCount = static_cast<int32_t>(g.globalFlags.size());
    if (GlobalVarFlagCount > 0) {
        GlobalVarFlags = static_cast<uint8_t*>(MM_ALLOC(g.globalFlags.size(), true));
        memcpy(GlobalVarFlags, g.globalFlags.data(), g.globalFlags.size());
    }
}

CInstance* MakeInstance(StagedInstance& s, bool registerInstances) {
    auto* i =
        new CInstance(s.motion[0], s.motion[1], s.id, s.objectIndex, registerInstances && !s.deactivated);
    i->deactivated = s.deactivated;
    i->sprite_index = s.spriteIndex;
    i->image_index = s.image[0];
    i->image_speed = s.image[1];
    i->image_xscale = s.image[2];
    i->image_yscale = s.image[3];
    i->image_angle = s.image[4];
    i->image_alpha = s.image[5];
    i->image_blend = static_cast<int32_t>(s.blend);
    i->mask_index = s.mask;
    i->depth = s.depth;
    i->sortDepth = s.depth;
    i->preciseCollision = s.precise;
    float* motion[13] = {&i->x,         &i->y,         &i->xstart, &i->ystart,   &i->xprevious,
                         &i->yprevious, &i->direction, &i->speed,  &i->friction, &i->gravity_direction,
                         &i->gravity,   &i->hspeed,    &i->vspeed};
    for (int k = 0; k < 13; ++k)
        *motion[k] = s.motion[k];
    i->bbox_left = s.bbox[0];
    i->bbox_right = s.bbox[1];
    i->bbox_top = s.bbox[2];
    i->bbox_bottom = s.bbox[3];
    i->bboxDirty = false;
    i->visible = s.visible;
    i->solid = s.solid;
    i->persistent = s.persistent;
    for (int k = 0; k < INSTANCE_ALARM_COUNT; ++k)
        i->alarm[k] = s.alarm[k];
    i->marked = s.marked;
    i->path_index = s.pathIndex;
    i->path_position = s.path[0];
    i->path_positionprevious = s.path[1];
    i->path_speed = s.path[2];
    i->path_scale = s.path[3];
    i->path_orientation = s.path[4];
    i->path_endaction = s.pathEndAction;
    i->pathXStart = s.pathStart[0];
    i->pathYStart = s.pathStart[1];
    i->timeline_index = s.timelineIndex;
    i->timelinePositionPrevious = s.timeline[0];
    i->timeline_position = s.timeline[1];
    i->timeline_speed = s.timeline[2];
    i->timeline_running = s.timelineRunning;
    i->timeline_loop = s.timelineLoop;
    i->outsideRoom = s.outsideRoom;
    if (i->names) {
        i->names->Clear();
        for (NamedValue& named : s.names) {
            const int32_t id = Code_Variable_FindOld(named.name.c_str());
            if (id < 0) {
                TraceConsole->Output("WARNING: Load game failed to find variable \"%s\"\n",
                                     named.name.c_str());
                continue;
            }
            i->names->SetById(id, ARRAY_INDEX_WHOLE, &named.value.v);
        }
    }
    if (Code_Variable_InstanceCount() > 0) {
        if (s.storedSlotCount != Code_Variable_InstanceCount())
            TraceConsole->Output("WARNING! game_load variable mismatch - unpredictable results!");
        int32_t slot = 0;
        for (OwnedValue& value : s.slots) {
            // An unset value is what a slot holds before its first use: nothing to store.
            if (!value.v.Is(ValueKind::Unset)) MoveInto(i->GetSlot(slot), value);
            ++slot;
        }
    }
    return i;
}

void Register(CLiveRoom* room, CInstance* instance) {
    InstanceIdMap.Insert(instance->id, instance);
    Layer_PlaceInstance(room, instance);
    CollisionTree_Add(instance);
}

CLiveRoom* MakeRoom(int32_t slot, StagedRoom& s, bool registerInstances) {
    auto* room = new CLiveRoom();
    if (const CRoom* definition = Room_Get(slot)) room->CopyFrom(definition, false);
    ReplaceText(room->caption, s.caption);
    room->width = s.width;
    room->height = s.height;
    room->speed = s.speed;
    room->persistent = s.persistent;
    room->colour = static_cast<int32_t>(s.colour);
    room->showColour = s.showColour;
    ReplaceText(room->creationCodeName, s.codeName);
    for (int k = 0; k < ROOM_BACKGROUND_SLOTS; ++k)
        room->backgrounds[k] = s.backgrounds[k];
    room->enableViews = s.enableViews;
    for (int k = 0; k < ROOM_VIEW_SLOTS; ++k) {
        // The saved record has no camera: the view keeps the one the definition gave it.
        const int32_t camera = room->views[k].cameraId;
        room->views[k] = s.views[k];
        room->views[k].cameraId = camera;
    }
    room->SetTiles(s.tiles);
    for (StagedInstance& staged : s.lists[0]) {
        CInstance* instance = MakeInstance(staged, registerInstances);
        room->InsertActive(instance);
        if (registerInstances) Register(room, instance);
    }
    for (StagedInstance& staged : s.lists[1]) {
        CInstance* instance = MakeInstance(staged, registerInstances);
        room->AppendDeactivated(instance);
        if (registerInstances) Register(room, instance);
    }
    return room;
}

void ApplyRooms(StagedGame& g) {
    if (CurrentRoom) CurrentRoom->DeleteAllInstances();
    Object_FreeInstanceLists();
    InstanceIdMap.Clear(HASH_KEEP_VALUE);
    Room_LastInstanceId = g.lastInstanceId;
    Room_LastTileId = g.lastTileId;
    std::vector<CLiveRoom*> copies(g.rooms.size(), nullptr);
    for (size_t slot = 0; slot < g.rooms.size(); ++slot)
        if (g.rooms[slot])
            copies[slot] =
                MakeRoom(static_cast<int32_t>(slot), *g.rooms[slot], static_cast<int32_t>(slot) == g.room);
    Room_ReplaceLiveCopies(copies, g.room);
    View_FitScreenToRoom();
    if (CLiveRoom* room = CurrentRoom)
        for (CInstance* i = room->activeList.head; i; i = i->depthNext)
            if (InstanceIdMap.Find(i->id) != i) Register(room, i);
    // The room's layers take their instances again (the definition's elements bind to them).
    if (CurrentRoom) Layer_PrepareRoom(CurrentRoom);
}

// Reads the whole buffer, then applies it; false (nothing changed) when it does not read.
bool LoadFromBuffer(IBuffer* buffer) {
    StagedGame game;
    SaveReader reader(buffer);
    if (!ReadHeader(reader, game) || !ReadGlobals(reader, game) || !ReadRooms(reader, game) ||
        !ReadVirtualKeys(reader, game)) {
        TraceConsole->Output("WARNING: Game load failed, %s\n", reader.Error());
        return false;
    }
    ApplyHeader(game);
    ApplyGlobals(game);
    ApplyRooms(game);
    VirtualKey_Load(game.virtualKeys);
    return true;
}

void DeleteFileBuffer() {
    if (g_load.fileBuffer >= 0) Buffer_Delete(g_load.fileBuffer);
    g_load.fileBuffer = -1;
}

// ======================================================================================
// Built-ins
// ======================================================================================

BUILTIN(F_GameSave) {
    SaveGame(QZGS(args, 0));
}
BUILTIN(F_GameLoad) {
    const char* name = QZGS(args, 0);
    g_load.pendingName = name ? name : "";
    PendingRoom = ROOM_LOAD_GAME;
}
BUILTIN(F_GameSaveBuffer) {
    SaveGameToBuffer(QZGI32(args, 0));
}
BUILTIN(F_GameLoadBuffer) {
    QueueLoad(QZGI32(args, 0));
}

}  // namespace

bool SaveGame_LoadPending() {
    return LoadGame(g_load.pendingName.c_str());
}

void Instance_Serialise(CInstance* instance, IBuffer* buffer) {
    SaveWriter w(buffer);
    WriteInstanceRecord(w, instance);
}

bool SaveGame_Write(IBuffer* buffer) {
    SaveWriter w(buffer);
    WriteHeader(w);
    Variable_Global_Save(buffer);
    const int32_t slots = Room_LiveCopyCount();
    w.S32(slots);
    w.S32(Room_LastInstanceId);
    w.S32(Room_LastTileId);
    for (int32_t slot = 0; slot < slots; ++slot) {
        CLiveRoom* room = Room_LiveCopy(slot);
        w.S32(room ? 1 : 0);
        if (room) WriteRoom(w, room);
    }
    // The virtual-key section.
    const std::vector<VirtualKeyRecord> keys = VirtualKey_Save();
    w.S32(SAVE_FORMAT_VERSION);
    w.S32(static_cast<int32_t>(keys.size()));
    for (const VirtualKeyRecord& k : keys) {
        w.S16(k.flags);
        w.S16(k.slot);
        for (int32_t field : {k.x, k.y, k.right, k.bottom, k.width, k.height, k.u, k.v, k.key, k.button})
            w.S32(field);
    }
    return w.ok;
}

bool SaveGame(const char* name) {
    char path[1024];
    if (!name || !LoadSave_GetSavePath(path, sizeof path, name)) return false;
    const int32_t index = Buffer_Create(0x20000, buffer_grow, 1);
    IBuffer* buffer = Buffer_Get(index);
    bool ok = SaveGame_Write(buffer);
    ok = LoadSave_WriteSaveFile(path, buffer->data, buffer->position) && ok;
    Buffer_Delete(index);
    return ok;
}

bool SaveGameToBuffer(int32_t index) {
    IBuffer* buffer = Buffer_Get(index);
    return buffer && SaveGame_Write(buffer);
}

bool LoadGame(const char* name) {
    if (!name) {
        TraceConsole->Output("WARNING: Game load failed, null filename passed\n");
        return false;
    }
    std::string path;
    if (LoadSave_SaveFileExists(name))
        LoadSave_ResolveWrite(name, &path);
    else if (LoadSave_BundleFileExists(name))
        LoadSave_ResolveRead(name, &path);
    int64_t size = 0;
    void* bytes = path.empty() ? nullptr : LoadSave_ReadFile(path.c_str(), &size);
    if (!bytes || size > INT32_MAX - 1024) {
        MemoryManager::Free(bytes);
        TraceConsole->Output("WARNING: Game load failed, %s not found\n", path.c_str());
        return false;
    }
    const int32_t index = Buffer_Create(static_cast<int32_t>(size), buffer_grow, 1);
    IBuffer* buffer = Buffer_Get(index);
    if (size > 0) memcpy(buffer->data, bytes, static_cast<size_t>(size));
    MemoryManager::Free(bytes);
    if (!QueueLoad(index)) {
        Buffer_Delete(index);
        return false;
    }
    g_load.fileBuffer = index;
    return true;
}

bool QueueLoad(int32_t index) {
    if (g_load.fileBuffer >= 0) {
        TraceConsole->Output("WARNING: Load game being ignored due to load game already queued\n");
        return false;
    }
    if (!Buffer_Get(index)) {
        TraceConsole->Output("WARNING: No buffer available for %d\n", index);
        return false;
    }
    g_load.queuedBuffer = index;
    return true;
}

bool ExecuteQueuedLoad() {
    if (g_load.queuedBuffer < 0) return false;
    const int32_t index = g_load.queuedBuffer;
    g_load.queuedBuffer = -1;
    // A script may have deleted its buffer since it queued it.
    IBuffer* buffer = Buffer_Get(index);
    const bool loaded = buffer && LoadFromBuffer(buffer);
    if (index == g_load.fileBuffer) DeleteFileBuffer();
    return loaded;
}

int32_t SaveGame_LastVersionRead() {
    return g_load.lastVersion;
}

const BuiltinRow kRows[] = {
    {"game_save", F_GameSave, 1, 1},
    {"game_load", F_GameLoad, 1, 1},
    {"game_save_buffer", F_GameSaveBuffer, 1, 1},
    {"game_load_buffer", F_GameLoadBuffer, 1, 1},
    {"action_save_game", F_GameSave, 1, 1},
    {"action_load_game", F_GameLoad, 1, 1},
};

void SaveGameFunctions_Register() {
    Builtin_AddRows(kRows);
}

void SaveGame_Reset() {
    if (g_load.fileBuffer >= 0) Buffer_Delete(g_load.fileBuffer);
    g_load = LoadState{};
}
