// The debugger's requests and the link's answers. Every request is read whole into a command
// record before anything runs, so a malformed one (a field past the end, a count larger than the
// bytes that follow, an unknown command) changes nothing; a batch is read whole before its first
// command answers.
#include <malloc.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "Files/Buffer/Buffer_Table.h"
#include "Files/Buffer/IBuffer.h"
#include "Files/Code/Code_CodeObject.h"
#include "Files/DataStructures/DS_Common.h"
#include "Files/DataStructures/DS_Grid.h"
#include "Files/DataStructures/DS_List.h"
#include "Files/DataStructures/DS_Map.h"
#include "Files/DataStructures/DS_Priority.h"
#include "Files/DataStructures/DS_Stack.h"
#include "Files/DataStructures/DS_Tables.h"
#include "Files/Debug/DebugLink.h"
#include "Files/Debug/DebugLink_Internal.h"
#include "Files/Debug/Debug_Profiler.h"
#include "Files/Function/Function_Table.h"
#include "Files/Graphics/Graphics_Surface.h"
#include "Files/Graphics/Texture_Table.h"
#include "Files/Code/Code_Console.h"
#include "Files/Code/Code_Error.h"
#include "Files/Interpreter/VM_Exec.h"
#include "Files/Interpreter/VM.h"
#include "Files/Interpreter/VM_Debug.h"
#include "Files/Interpreter/VM_Internal.h"
#include "Files/Networking/Networking_Protocol.h"
#include "Files/Object/Object_Base.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Object/Object_Table.h"
#include "Files/Room/Room_Class.h"
#include "Files/Room/Room_Table.h"
#include "Files/Run/Run_Main.h"
#include "Files/Run/Run_PendingRoom.h"
#include "Files/Script/Script_Class.h"
#include "Files/Script/Script_Main.h"
#include "Files/Script/TimeLine_Class.h"
#include "Files/Script/TimeLine_Main.h"
#include "Files/Variable/Variable.h"
#include "Files/Variable/Variable_List.h"
#include "Platform/MemoryManager.h"

namespace {

// ---- Reading a request ----

class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    size_t Left() const { return size_ - at_; }
    bool U32(uint32_t* v) {
        if (Left() < 4) return false;
        *v = net::GetU32(data_ + at_);
        at_ += 4;
        return true;
    }
    bool S32(int32_t* v) {
        uint32_t u = 0;
        if (!U32(&u)) return false;
        *v = static_cast<int32_t>(u);
        return true;
    }
    bool U64(uint64_t* v) {
        uint32_t low = 0, high = 0;
        if (!U32(&low) || !U32(&high)) return false;
        *v = static_cast<uint64_t>(high) << 32 | low;
        return true;
    }
    bool F64(double* v) {
        uint64_t bits = 0;
        if (!U64(&bits)) return false;
        memcpy(v, &bits, sizeof bits);
        return true;
    }
    bool Bytes(uint8_t* out, size_t n) {
        if (n > Left()) return false;
        if (n > 0) memcpy(out, data_ + at_, n);
        at_ += n;
        return true;
    }
    // u32 n and n bytes; the text ends at the first NUL.
    bool Text(std::string* s) {
        uint32_t n = 0;
        if (!U32(&n) || n > Left()) return false;
        const char* p = reinterpret_cast<const char*>(data_ + at_);
        s->assign(p, strnlen(p, n));
        at_ += n;
        return true;
    }
    // A count of items of at least `each` bytes: no more than the bytes left can hold, nor than
    // `most`.
    bool Count(uint32_t* n, size_t each, uint32_t most) { return U32(n) && *n <= Left() / each && *n <= most; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

struct Triple {
    int32_t a, b, c;
};

// A watch expression: its code and the names its fix-ups put into it.
struct Watch {
    uint32_t id = 0;
    std::string name;
    std::vector<uint8_t> code;
    std::vector<std::pair<std::string, std::vector<uint32_t>>> variables, functions;
    std::vector<std::string> strings;
    std::vector<uint32_t> stringPushes;
};

// One command read from its request.
struct Command {
    int32_t word = 0;
    int32_t token = 0;
    uint32_t flags = 0;
    std::vector<int32_t> ids;                               // 7
    std::vector<uint64_t> references;                       // 8, 12
    std::vector<Triple> items;                              // 12 (row), 13, 16, 18
    std::vector<std::pair<uint64_t, int32_t>> breakpoints;  // 9
    int32_t edit[5] = {};                                   // 17: kind, index, position, y, type
    std::string text;                                       // 17
    double number = 0;                                      // 17
    std::vector<Watch> watches;                             // 10
};

// How many items one request may ask for: a debugger asks for what it shows, and an answer stays
// within a few megabytes (texture pixels and long array rows aside).
constexpr uint32_t kMaxItems = 4096;
constexpr uint32_t kMaxArrays = 16;
constexpr uint32_t kMaxTextures = 4;
constexpr uint32_t kMaxBatch = 64;
// An answer that would grow past this gives the missing form for further textures.
constexpr int64_t kAnswerLimit = 256ll << 20;

bool IsAnswerCommand(int32_t word) {
    switch (word) {
        case DEBUG_CMD_STATUS:
        case DEBUG_CMD_GAME_STRUCTURE:
        case DEBUG_CMD_INSTANCES:
        case DEBUG_CMD_OBJECTS:
        case DEBUG_CMD_WATCHES:
        case DEBUG_CMD_SNAPSHOT:
        case DEBUG_CMD_ARRAYS:
        case DEBUG_CMD_STRUCTURES:
        case DEBUG_CMD_PICKED:
        case DEBUG_CMD_BUFFERS:
        case DEBUG_CMD_EDIT:
        case DEBUG_CMD_TEXTURES: return true;
        default: return false;
    }
}

constexpr uint32_t kMaxWatches = 256;

bool ReadOffsets(Reader& r, std::vector<uint32_t>* offsets) {
    uint32_t n = 0;
    if (!r.Count(&n, 4, kMaxItems)) return false;
    offsets->resize(n);
    for (uint32_t& o : *offsets)
        r.U32(&o);
    return true;
}

// Names, each with the offsets where it goes.
bool ReadNamedOffsets(Reader& r, std::vector<std::pair<std::string, std::vector<uint32_t>>>* out) {
    uint32_t n = 0;
    if (!r.Count(&n, 8, kMaxItems)) return false;
    out->resize(n);
    for (auto& [name, offsets] : *out)
        if (!r.Text(&name) || !ReadOffsets(r, &offsets)) return false;
    return true;
}

bool ReadWatch(Reader& r, Watch* w) {
    uint32_t length = 0, strings = 0;
    if (!r.U32(&w->id) || !r.Text(&w->name) || !r.U32(&length) || length > r.Left()) return false;
    w->code.resize(length);
    if (!r.Bytes(w->code.data(), length)) return false;
    if (!ReadNamedOffsets(r, &w->variables) || !ReadNamedOffsets(r, &w->functions)) return false;
    if (!r.Count(&strings, 4, kMaxItems)) return false;
    w->strings.resize(strings);
    for (std::string& text : w->strings)
        if (!r.Text(&text)) return false;
    return ReadOffsets(r, &w->stringPushes);
}

// The request fields of an answer command.
bool ReadRequest(Reader& r, Command* c) {
    uint32_t n = 0;
    switch (c->word) {
        case DEBUG_CMD_STATUS: return r.S32(&c->token) && r.U32(&c->flags);
        case DEBUG_CMD_GAME_STRUCTURE:
        case DEBUG_CMD_PICKED: return true;
        case DEBUG_CMD_SNAPSHOT: return r.U32(&c->flags);
        case DEBUG_CMD_INSTANCES:
            if (!r.Count(&n, 4, kMaxItems)) return false;
            c->ids.resize(n);
            for (int32_t& id : c->ids)
                r.S32(&id);
            return true;
        case DEBUG_CMD_OBJECTS:
            if (!r.Count(&n, 8, kMaxItems)) return false;
            c->references.resize(n);
            for (uint64_t& ref : c->references)
                r.U64(&ref);
            return true;
        case DEBUG_CMD_ARRAYS:
            if (!r.Count(&n, 12, kMaxArrays)) return false;
            c->references.resize(n);
            c->items.resize(n);
            for (uint32_t i = 0; i < n; ++i) {
                r.U64(&c->references[i]);
                r.S32(&c->items[i].a);
            }
            return true;
        case DEBUG_CMD_STRUCTURES:
            if (!r.Count(&n, 12, kMaxItems)) return false;
            c->items.resize(n);
            for (Triple& t : c->items) {
                r.S32(&t.a);
                r.S32(&t.b);
                r.S32(&t.c);
                if (t.a < 0 || t.a > 5) return false;  // no such kind
            }
            return true;
        case DEBUG_CMD_BUFFERS:
        case DEBUG_CMD_TEXTURES:
            if (!r.Count(&n, 8, c->word == DEBUG_CMD_TEXTURES ? kMaxTextures : kMaxItems)) return false;
            c->items.resize(n);
            for (Triple& t : c->items) {
                r.S32(&t.a);
                r.S32(&t.b);
            }
            return true;
        case DEBUG_CMD_WATCHES:
            if (!r.Count(&n, 12, kMaxWatches)) return false;
            c->watches.resize(n);
            for (Watch& w : c->watches)
                if (!ReadWatch(r, &w)) return false;
            return true;
        case DEBUG_CMD_EDIT:
            for (int32_t& field : c->edit)
                if (!r.S32(&field)) return false;
            return c->edit[4] == 1 ? r.Text(&c->text) : r.F64(&c->number);
        default: return false;
    }
}

// ---- Writing an answer ----

void Put(IBuffer* b, int32_t type, double d) {
    ScriptValue v;
    ScriptValue_MakeReal(&v, d);
    b->Write(type, &v);
}
void U32(IBuffer* b, uint32_t n) {
    Put(b, buffer_u32, n);
}
void S32(IBuffer* b, int32_t n) {
    Put(b, buffer_s32, n);
}
void U64(IBuffer* b, uint64_t n) {
    ScriptValue v;
    ScriptValue_MakeInt64(&v, static_cast<int64_t>(n));
    b->Write(buffer_u64, &v);
}
void Bytes(IBuffer* b, const uint8_t* data, size_t n) {
    if (n > 0) b->WriteBytes(data, 1, static_cast<int32_t>(n));
}

// A count written as 0 and patched once the items are out.
class PatchedCount {
public:
    explicit PatchedCount(IBuffer* b) : b_(b), at_(b->position) { U32(b, 0); }
    void Add() { ++n_; }
    ~PatchedCount() { net::PutU32(b_->Data() + at_, n_); }

private:
    IBuffer* b_;
    int32_t at_;
    uint32_t n_ = 0;
};

int32_t MemoryInUse() {
    const struct mallinfo2 m = mallinfo2();
    const int64_t used = static_cast<int64_t>(m.uordblks) + static_cast<int64_t>(m.hblkhd) - DebugLink_OwnBytes();
    return static_cast<int32_t>(std::clamp<int64_t>(used, 0, INT32_MAX));
}

void WriteOutputText(IBuffer* b) {
    Debug_WriteString(b, DebugLink_TakeOutput().c_str());
}

void WritePendingMessage(IBuffer* b) {
    DebugLinkState& link = DebugLink_State();
    Debug_WriteString(b, link.hasPending ? link.pending.c_str() : "");
    link.pending.clear();
    link.hasPending = false;
}

// Where a frame stands: the instruction being executed (a stop's), else the next one.
int32_t CurrentOffset(const VMExec* frame) {
    if (frame->current) return frame->current->offset;
    return frame->ip ? frame->ip->offset : 0;
}

// ---- Finding what a reference names, among live things only ----

QzObjectBase* FindObject(uint64_t reference) {
    if (reference == 0) return nullptr;
    const int32_t capacity = ObjectTable_Capacity();
    for (int32_t i = 0; i < capacity; ++i) {
        QzObjectBase* o = ObjectTable_Get(i);
        if (o && reinterpret_cast<uintptr_t>(o) == reference) return o;
    }
    return nullptr;
}

// Walks every value the game reaches (globals, objects and instances, the current frame's locals,
// data structures, and arrays inside those) for the array whose address is the reference.
class ArrayFinder {
public:
    explicit ArrayFinder(uint64_t reference) : reference_(reference) {}
    ScriptArray* Find() {
        if (reference_ == 0) return nullptr;
        const int32_t capacity = ObjectTable_Capacity();
        for (int32_t i = 0; i < capacity && !found_; ++i)
            if (QzObjectBase* o = ObjectTable_Get(i)) VisitObject(o);
        if (!found_ && GlobalObject) VisitObject(GlobalObject);
        if (!found_ && VM_Current && VM_Current->locals)
            for (int32_t i = 0; i < VM_Current->localCount && !found_; ++i)
                Visit(&VM_Current->locals[i]);
        if (!found_) DataStructures_MarkAll(VisitFromStructure, this);
        return found_;
    }

private:
    static void VisitFromStructure(const ScriptValue* v, void* self) { static_cast<ArrayFinder*>(self)->Visit(v); }
    void VisitObject(QzObjectBase* o) {
        if (o->slots) {
            for (int32_t i = 0; i < o->slotCount && !found_; ++i)
                Visit(&o->slots[i]);
        } else if (o->slotMap) {
            o->slotMap->ForEach([this](int32_t, ScriptValue* cell) { Visit(cell); });
        }
        if (o->names) {
            CVariableListIterator it(o->names);
            for (CVariableListNode* n = it.Next(); n && !found_; n = it.Next())
                Visit(&n->value);
        }
    }
    void Visit(const ScriptValue* v) {
        if (found_ || !v || !v->Is(ValueKind::Array) || !v->arr) return;
        ScriptArray* a = v->arr;
        if (reinterpret_cast<uintptr_t>(a) == reference_) {
            found_ = a;
            return;
        }
        if (!seen_.insert(a).second) return;
        for (int32_t r = 0; r < a->rowCount && !found_; ++r)
            for (int32_t i = 0; i < a->rows[r].length && !found_; ++i)
                Visit(&a->rows[r].items[i]);
    }
    uint64_t reference_;
    ScriptArray* found_ = nullptr;
    std::unordered_set<const ScriptArray*> seen_;
};

// ---- The answers ----

void AnswerStatus(const Command& c, IBuffer* b) {
    DebugLinkState& link = DebugLink_State();
    S32(b, DebuggerPaused ? 1 : 0);
    S32(b, c.token);
    U32(b, link.fpsFrames > 0 ? static_cast<uint32_t>(link.fpsSum / static_cast<float>(link.fpsFrames)) : 0);
    link.fpsSum = 0.0f;
    link.fpsFrames = 0;
    S32(b, MemoryInUse());
    U64(b, 0);
    WriteOutputText(b);
    Profiler_SetEnabled((c.flags & 1) != 0);
    TimingWaitEnabled = (c.flags & 2) == 0;
    Profiler_WriteSamples(b);
}

void WriteSurfaceList(IBuffer* b, bool include) {
    if (!include) return S32(b, 0);
    const int32_t textures = Texture_SlotCount();
    U32(b, static_cast<uint32_t>(textures));
    if (textures < 1) return;
    U32(b, static_cast<uint32_t>(GR_Surface_GetApplicationSurface()));
    PatchedCount count(b);
    for (int32_t id = 0; id < GR_Surface_NextId(); ++id)
        if (GR_Surface_Exists(id)) {
            S32(b, id);
            count.Add();
        }
}

void AnswerSnapshot(const Command& c, IBuffer* b) {
    const uint32_t f = c.flags;
    S32(b, DebuggerPaused ? 1 : 0);
    if (!DebuggerPaused) {
        Debug_WriteGlobals(b, (f & 8) != 0);
        Debug_WriteStructureCounts(b);
        Debug_WriteInstanceList(b, (f & 1) != 0);
        return;
    }
    S32(b, MemoryInUse());
    U64(b, 0);
    VMExec* frame = VM_Current;
    if (frame && frame->code) {
        const int32_t offset = CurrentOffset(frame);
        U64(b, Debug_CodeHandle(frame->code->index) + static_cast<uint32_t>(offset));
        U32(b, static_cast<uint32_t>(offset));
        U32(b, static_cast<uint32_t>(frame->self ? frame->self->id : 0));
        U32(b, static_cast<uint32_t>(frame->other ? frame->other->id : 0));
        Debug_WriteLocals(b, (f & 0x10) != 0, 200000);
        if ((f & 0x20) && frame->self) {
            S32(b, 1);
            Debug_WriteInstance(b, frame->self);
        } else {
            S32(b, 0);
        }
        Debug_WriteCallStack(b, frame, (f & 0x40) != 0);
    } else {
        U64(b, UINT64_MAX);
    }
    Debug_WriteGlobals(b, (f & 8) != 0);
    WriteOutputText(b);
    Debug_WriteStructureCounts(b);
    Debug_WriteInstanceList(b, (f & 1) != 0);
    Debug_WriteGraphicsState(b, (f & 2) != 0);
    WriteSurfaceList(b, (f & 4) != 0);
    WritePendingMessage(b);
}

void AnswerInstances(const Command& c, IBuffer* b) {
    S32(b, static_cast<int32_t>(c.ids.size()));
    for (int32_t id : c.ids) {
        S32(b, id);
        CInstance* i = Instance_FindById(id);
        S32(b, i ? 1 : 0);
        if (i) Debug_WriteInstance(b, i);
    }
}

void AnswerObjects(const Command& c, IBuffer* b) {
    S32(b, static_cast<int32_t>(c.references.size()));
    for (uint64_t ref : c.references) {
        U64(b, ref);
        QzObjectBase* o = FindObject(ref);
        S32(b, o ? 1 : 0);
        if (o) Debug_WriteObjectProperties(b, o, true);
    }
}

// Puts the names' ids into a copy of the watch's code: false when an offset lies outside it or
// a name is unknown.
bool PatchWatch(const Watch& w, std::vector<uint8_t>* code) {
    *code = w.code;
    const auto Patch = [code](int64_t at, auto change) {
        if (at < 0 || at % 4 != 0 || at + 4 > static_cast<int64_t>(code->size())) return false;
        uint8_t* word = code->data() + at;
        net::PutU32(word, change(net::GetU32(word)));
        return true;
    };
    for (const auto& [name, offsets] : w.variables) {
        const int32_t id = Code_Variable_Find(name.c_str());
        if (id < 0) return false;
        for (uint32_t o : offsets)
            if (!Patch(static_cast<int64_t>(o) + 4, [id](uint32_t word) {
                    return (word & 0xF0000000u) | (static_cast<uint32_t>(id) & 0x0FFFFFFFu);
                }))
                return false;
    }
    for (const auto& [name, offsets] : w.functions) {
        int id = -1;
        if (!Function_Find(name.c_str(), &id)) return false;
        for (uint32_t o : offsets)
            if (!Patch(static_cast<int64_t>(o) + 4, [id](uint32_t) { return static_cast<uint32_t>(id); })) return false;
    }
    for (uint32_t o : w.stringPushes)
        if (!Patch(static_cast<int64_t>(o) - 4, [](uint32_t) { return 0xC0070000u; })) return false;
    return true;
}

// Runs the watch's code in the current frame's instances (or a private one) with errors kept from
// ending the game; false when its code is refused or the run failed.
bool EvaluateWatch(const Watch& w, ScriptValue* result) {
    std::vector<uint8_t> code;
    if (!PatchWatch(w, &code) || code.empty()) return false;
    VMBuffer* buffer = VMBuffer_Create(code.data(), static_cast<int32_t>(code.size()), 0, 0, true);
    buffer->snippetStrings = w.strings;
    bool ok = VMBuffer_Prepare(buffer);
    if (ok) {
        DebugLinkState& link = DebugLink_State();
        CInstance* self = VM_Current ? VM_Current->self : nullptr;
        CInstance* other = VM_Current ? VM_Current->other : nullptr;
        if (!self) {
            if (!link.watchInstance) link.watchInstance = new CInstance(0.0f, 0.0f, 0, -1, false);
            self = link.watchInstance;
        }
        CCode snippet(-1, 0);
        snippet.kind = CODE_KIND_CODE;
        snippet.name = w.name.c_str();
        snippet.code = buffer;
        const bool wasSuppressed = ErrorSuppressed, wasPending = ScriptErrorPending;
        ErrorSuppressed = true;
        ScriptErrorPending = false;
        ok = VM_ExecuteCode(&snippet, self, other ? other : self, result, 0, nullptr) && !ScriptErrorPending;
        ErrorSuppressed = wasSuppressed;
        ScriptErrorPending = wasPending;
        snippet.code = nullptr;
    }
    VM_ForgetBuffer(buffer);
    VMBuffer_Destroy(buffer);
    return ok;
}

void AnswerWatches(const Command& c, IBuffer* b) {
    S32(b, static_cast<int32_t>(c.watches.size()));
    for (const Watch& w : c.watches) {
        U32(b, w.id);
        ScriptValue value;
        ScriptValue_SetUndefined(&value);
        if (!EvaluateWatch(w, &value)) {
            ScriptValue_Release(&value);
            ScriptValue_MakeString(&value, "Unable to evaluate");
        }
        Debug_WriteValue(&value, b);
        ScriptValue_Release(&value);
    }
}

constexpr int32_t kArrayRowsSent = 10;

void AnswerArrays(const Command& c, IBuffer* b) {
    U32(b, static_cast<uint32_t>(c.references.size()));
    for (size_t k = 0; k < c.references.size(); ++k) {
        U64(b, c.references[k]);
        ScriptArray* a = ArrayFinder(c.references[k]).Find();
        // An array that is not live: the missing form.
        if (!a) {
            U32(b, 0xFFFFFFFFu);
            continue;
        }
        const int32_t first = std::max(c.items[k].a, 0);
        const int32_t sent = std::clamp(a->rowCount - first, 0, kArrayRowsSent);
        U32(b, static_cast<uint32_t>(a->rowCount));
        U32(b, static_cast<uint32_t>(first));
        U32(b, static_cast<uint32_t>(sent));
        for (int32_t r = first; r < first + sent; ++r) {
            const ScriptArrayRow& row = a->rows[r];
            U32(b, static_cast<uint32_t>(row.length));
            for (int32_t i = 0; i < row.length; ++i)
                Debug_WriteValue(&row.items[i], b);
        }
    }
}

void WriteMapRange(IBuffer* b, int32_t index, int32_t start) {
    CDS_Map* map = DsMap_Get(index);
    if (!map) return U32(b, 0xFFFFFFFFu);
    const int32_t n = Debug_WriteRange(b, map->Size(), &start);
    int32_t at = 0, written = 0;
    map->ForEach([&](const CDS_MapEntry* e) {
        if (at++ < start || written >= n) return;
        Debug_WriteValue(&e->key, b);
        Debug_WriteValue(&e->value, b);
        ++written;
    });
    for (; written < n; ++written)
        TraceConsole->Output("GetDSMap ERROR: mapSize=%d startIndex=%d count=%d\n", map->Size(), start, n);
}

void AnswerStructures(const Command& c, IBuffer* b) {
    for (const Triple& t : c.items) {
        U32(b, static_cast<uint32_t>(t.a));
        U32(b, static_cast<uint32_t>(t.b));
        S32(b, t.c);
        const int32_t start = std::max(t.c, 0);
        switch (t.a) {
            case 0: Debug_WriteListRange(b, t.b, start); break;
            case 1: WriteMapRange(b, t.b, start); break;
            case 2: Debug_WriteStackRange(b, t.b, start); break;
            case 3: Debug_WriteQueueRange(b, t.b, start); break;
            case 4: Debug_WritePriorityRange(b, t.b, start); break;
            default: Debug_WriteGridRange(b, t.b, start); break;
        }
    }
}

constexpr int32_t kBufferBlock = 1024;

void AnswerBuffers(const Command& c, IBuffer* b) {
    U32(b, static_cast<uint32_t>(c.items.size()));
    for (const Triple& t : c.items) {
        U32(b, static_cast<uint32_t>(t.a));
        IBuffer* buffer = Buffer_Get(t.a);
        if (!buffer || buffer == b) {
            U32(b, 0xFFFFFFFFu);
            continue;
        }
        const int32_t size = buffer->size;
        int64_t offset = static_cast<int64_t>(std::max(t.b, 0)) * kBufferBlock;
        if (offset >= size) offset = size > 0 ? static_cast<int64_t>((size - 1) / kBufferBlock) * kBufferBlock : 0;
        const int32_t count = static_cast<int32_t>(std::min<int64_t>(kBufferBlock, size - offset));
        U32(b, static_cast<uint32_t>(size));
        U32(b, static_cast<uint32_t>(buffer->type));
        U32(b, static_cast<uint32_t>(buffer->alignment));
        U32(b, static_cast<uint32_t>(buffer->position));
        U32(b, static_cast<uint32_t>(offset));
        U32(b, static_cast<uint32_t>(count));
        Bytes(b, buffer->Data() + offset, static_cast<size_t>(count));
    }
}

void AnswerEdit(const Command& c, IBuffer* b) {
    ScriptValue value;
    if (c.edit[4] == 1)
        ScriptValue_MakeString(&value, c.text.c_str());
    else
        ScriptValue_MakeReal(&value, c.number);
    const int32_t index = c.edit[1], position = c.edit[2];
    bool stored = false;
    switch (c.edit[0]) {
        case 0: stored = Debug_SetListValue(index, position, &value); break;
        case 1: stored = Debug_SetMapValue(index, position, &value); break;
        case 2: stored = Debug_SetStackValue(index, position, &value); break;
        case 3: stored = Debug_SetQueueValue(index, position, &value); break;
        case 4: stored = Debug_SetPriorityValue(index, position, &value); break;
        case 5: stored = Debug_SetGridValue(index, position, c.edit[3], &value); break;
        default: break;
    }
    ScriptValue_Release(&value);
    S32(b, stored ? 1 : 0);
}

void AnswerTextures(const Command& c, IBuffer* b) {
    U32(b, static_cast<uint32_t>(c.items.size()));
    for (const Triple& t : c.items) {
        const bool surface = t.b != 0;
        const int32_t slot = surface ? GR_Surface_GetTexture(t.a) : t.a;
        TextureSlot* texture = slot >= 0 ? Texture_Get(slot) : nullptr;
        const int32_t w = texture ? Texture_GetWidth(slot) : 0, h = texture ? Texture_GetHeight(slot) : 0;
        const bool fits = b->position + static_cast<int64_t>(w) * h * 4 <= kAnswerLimit;
        uint32_t* pixels = texture && fits ? Texture_ReadPixels(slot, 0, 0, w, h) : nullptr;
        if (!pixels) {
            S32(b, -1);
            continue;
        }
        const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
        U32(b, static_cast<uint32_t>(slot));
        U32(b, surface ? static_cast<uint32_t>(t.a) : 0xFFFFFFFFu);
        U32(b, static_cast<uint32_t>(w));
        U32(b, static_cast<uint32_t>(h));
        U32(b, static_cast<uint32_t>(bytes));
        Bytes(b, reinterpret_cast<const uint8_t*>(pixels), bytes);
        MemoryManager::Free(pixels);
    }
}

void WriteBytesPadded(IBuffer* b, const uint8_t* data, int32_t n) {
    U32(b, static_cast<uint32_t>(n));
    Bytes(b, data, static_cast<size_t>(n));
    static const uint8_t kZero[4] = {};
    Bytes(b, kZero, static_cast<size_t>((4 - n % 4) % 4));
}

void WriteCodeRef(IBuffer* b, const CCode* code) {
    U32(b, static_cast<uint32_t>(code ? code->index : -1));
    U64(b, Debug_CodeHandle(code ? code->index : -1));
}

void AnswerGameStructure(IBuffer* b) {
    U32(b, 0x5645525F);  // VER_
    U32(b, 4);
    U32(b, 0);  // platform type
    U32(b, 0x434F4445);  // CODE
    const int32_t codes = Code_Count();
    U32(b, static_cast<uint32_t>(codes));
    for (int32_t i = 0; i < codes; ++i) {
        const CCode* code = Code_Get(i);
        U32(b, static_cast<uint32_t>(code ? code->index : i));
        Debug_WriteString(b, code ? code->name : nullptr);
        const VMBuffer* bytecode = code ? code->code : nullptr;
        WriteBytesPadded(b, bytecode ? bytecode->code : nullptr, bytecode && bytecode->code ? bytecode->size : 0);
    }

    U32(b, 0x4F424A5F);  // OBJ_
    {
        PatchedCount count(b);
        for (int32_t i = 0; i < Object_GetCount(); ++i) {
            const CObjectWq* o = Object_Data(i);
            if (!o) continue;
            U32(b, static_cast<uint32_t>(o->index));
            U32(b, static_cast<uint32_t>(o->flags));
            S32(b, o->spriteIndex);
            S32(b, o->maskIndex);
            S32(b, o->depth);
            S32(b, o->parentIndex);
            Debug_WriteString(b, o->name);
            for (int32_t type = 0; type <= 10; ++type) {
                const ObjectEventList& list = type < EVENT_TYPE_COUNT ? o->events[type] : ObjectEventList{};
                PatchedCount events(b);
                for (int32_t n = 0; n < list.count; ++n) {
                    const CEvent* e = list.events[n];
                    if (!e || !e->code) continue;
                    U32(b, static_cast<uint32_t>(n));
                    WriteCodeRef(b, e->code);
                    Debug_WriteString(b, e->code->name);
                    events.Add();
                }
            }
            count.Add();
        }
    }

    U32(b, 0x53435254);  // SCRT
    {
        PatchedCount count(b);
        for (int32_t i = 0; i < Script_GetCount(); ++i) {
            const CScript* s = Script_Get(i);
            if (!s) continue;
            const CCode* code = s->GetCode();
            S32(b, code ? code->index : -1);
            if (code && code->index >= 0) U64(b, Debug_CodeHandle(code->index));
            Debug_WriteString(b, Script_GetName(i));
            count.Add();
        }
    }

    U32(b, 0x46554E43);  // FUNC
    U32(b, static_cast<uint32_t>(Function_Count()));
    for (int32_t i = 0; i < Function_Count(); ++i)
        Debug_WriteString(b, Function_Entry(i)->name);
    U32(b, static_cast<uint32_t>(Variable_BuiltIn_Count()));
    for (int32_t i = 0; i < Variable_BuiltIn_Count(); ++i)
        Debug_WriteString(b, Variable_BuiltIn_GetName(i));
    // Global, instance and local names, and the name table: not kept by this runtime apart from
    // the code; the debugger shows ids.
    U32(b, 0);
    U32(b, 0);
    U32(b, 0);
    U64(b, 0);
    U32(b, 0);

    U32(b, 0x43434F44);  // CCOD
    U32(b, static_cast<uint32_t>(Room_GetCount()));
    for (int32_t i = 0; i < Room_GetCount(); ++i) {
        const CRoom* room = Room_Get(i);
        Debug_WriteString(b, Room_GetName(i));
        if (room && room->creationCode) {
            WriteCodeRef(b, room->creationCode);
        } else {
            S32(b, -1);
        }
        PatchedCount placed(b);
        if (!room) continue;
        for (const RoomInstanceDef& d : room->instanceDefs) {
            const CCode* code = d.creationCode >= 0 ? Code_Get(d.creationCode) : nullptr;
            if (!code) continue;
            WriteCodeRef(b, code);
            Debug_WriteString(b, code->name);
            U32(b, static_cast<uint32_t>(d.id));
            placed.Add();
        }
    }

    U32(b, 0x544D4C4E);  // TMLN
    U32(b, static_cast<uint32_t>(TimeLine_GetCount()));
    for (int32_t i = 0; i < TimeLine_GetCount(); ++i) {
        const CTimeLine* t = TimeLine_Get(i);
        Debug_WriteString(b, TimeLine_GetName(i));
        U32(b, static_cast<uint32_t>(t ? t->GetMomentCount() : 0));
        if (!t) continue;
        for (const TimeLineMoment& m : t->moments) {
            U32(b, static_cast<uint32_t>(m.time));
            WriteCodeRef(b, m.event ? m.event->code : nullptr);
        }
    }
    TraceConsole->Output("Debug_SendGameStructure: packet size %d\n", b->position);
}

void Answer(const Command& c, IBuffer* b) {
    switch (c.word) {
        case DEBUG_CMD_STATUS: return AnswerStatus(c, b);
        case DEBUG_CMD_GAME_STRUCTURE: return AnswerGameStructure(b);
        case DEBUG_CMD_INSTANCES: return AnswerInstances(c, b);
        case DEBUG_CMD_OBJECTS: return AnswerObjects(c, b);
        case DEBUG_CMD_WATCHES: return AnswerWatches(c, b);
        case DEBUG_CMD_SNAPSHOT: return AnswerSnapshot(c, b);
        case DEBUG_CMD_ARRAYS: return AnswerArrays(c, b);
        case DEBUG_CMD_STRUCTURES: return AnswerStructures(c, b);
        case DEBUG_CMD_PICKED: return U32(b, static_cast<uint32_t>(Debug_PickedInstance()));
        case DEBUG_CMD_BUFFERS: return AnswerBuffers(c, b);
        case DEBUG_CMD_EDIT: return AnswerEdit(c, b);
        case DEBUG_CMD_TEXTURES: return AnswerTextures(c, b);
        default: return;
    }
}

void Step(int32_t kind) {
    VMStepState& s = VM_StepState();
    VMExec* frame = VM_Current;
    if (frame && frame->code) {
        const DebugInfoPair* pair = DebugInfo_FindEntry(frame->code->debugTable, CurrentOffset(frame));
        s.source = frame->code->sourceAgain;
        s.line = DebugInfo_GetLineNumber(pair, frame->code->sourceAgain, nullptr);
        s.depth = frame->callDepth;
        DebuggerPaused = false;
        Profiler_SetSuspended(false);
    } else {
        s.source = nullptr;
        s.line = -1;
        s.depth = 0;
    }
    s.kind = kind;
    VM_StepStateChanged();
}

}  // namespace

uint64_t Debug_CodeHandle(int32_t codeIndex) {
    return codeIndex < 0 ? 0 : static_cast<uint64_t>(codeIndex + 1) << 32;
}

bool Debug_SplitCodeAddress(uint64_t address, int32_t* codeIndex, int32_t* offset) {
    const uint64_t high = address >> 32;
    if (high == 0 || high > static_cast<uint64_t>(INT32_MAX)) return false;
    *codeIndex = static_cast<int32_t>(high - 1);
    *offset = static_cast<int32_t>(address & 0x7FFFFFFFu);
    return (address & 0x80000000u) == 0;
}

namespace {

void SetBreakpoints(const Command& c) {
    for (const auto& [address, flag] : c.breakpoints) {
        int32_t index = -1, offset = 0;
        // Every code object of an entry shares the entry's bytecode buffer.
        VMBuffer* bytecode = Debug_SplitCodeAddress(address, &index, &offset) ? Interpreter_BufferForCodeEntry(index) : nullptr;
        if (!bytecode) continue;
        if (flag != 0)
            VM_AddBreakpoint(bytecode, offset);
        else
            VM_RemoveBreakpoint(bytecode, offset);
    }
}

}  // namespace

bool DebugPackets_Run(int32_t command, int32_t argument, const uint8_t* payload, size_t size) {
    Reader r(payload, size);
    switch (command) {
        case DEBUG_CMD_PAUSE:
            Debug_SetPaused(true);
            return true;
        case DEBUG_CMD_RESUME:
            Debug_SetPaused(false);
            return true;
        case DEBUG_CMD_NOTHING:
            MessageConsole->Output("ProcessDebugPacket called with unknown command %d\n", command);
            return true;
        case DEBUG_CMD_STEP:
            if (argument < VM_STEP_INTO || argument > VM_STEP_OUT) return false;
            Step(argument);
            return true;
        case DEBUG_CMD_RESTART:
            PendingRoom = ROOM_RESTART;
            return true;
        case DEBUG_CMD_BREAKPOINTS: {
            Command c;
            uint32_t n = 0;
            if (!r.Count(&n, 12, kMaxItems)) return false;
            c.breakpoints.resize(n);
            for (auto& [address, flag] : c.breakpoints) {
                r.U64(&address);
                r.S32(&flag);
            }
            SetBreakpoints(c);
            return true;
        }
        case DEBUG_CMD_BATCH: {
            uint32_t n = 0;
            if (!r.Count(&n, 4, kMaxBatch)) return false;
            std::vector<Command> batch(n);
            for (Command& c : batch) {
                uint32_t word = 0;
                r.U32(&word);
                c.word = static_cast<int32_t>(word);
                if (!IsAnswerCommand(c.word)) return false;
            }
            for (Command& c : batch)
                if (!ReadRequest(r, &c)) return false;
            IBuffer* b = DebugLink_BeginAnswer(command);
            U32(b, n);
            for (const Command& c : batch) {
                U32(b, static_cast<uint32_t>(c.word));
                Answer(c, b);
            }
            DebugLink_SendAnswer();
            return true;
        }
        default: {
            if (!IsAnswerCommand(command)) {
                MessageConsole->Output("ProcessDebugPacket called with unknown command %d\n", command);
                return false;
            }
            Command c;
            c.word = command;
            if (!ReadRequest(r, &c)) return false;
            IBuffer* b = DebugLink_BeginAnswer(command);
            Answer(c, b);
            DebugLink_SendAnswer();
            return true;
        }
    }
}

// ---- Data-structure edits ----

bool Debug_SetListValue(int32_t index, int32_t position, const ScriptValue* value) {
    CDS_List* l = DsList_Get(index);
    if (!l || position < 0 || position >= l->Size()) return false;
    Ds_StoreCopy(l->GetItem(position), value);
    return true;
}

bool Debug_SetStackValue(int32_t index, int32_t position, const ScriptValue* value) {
    CDS_Stack* s = DsStack_Get(index);
    if (!s || position < 0 || position >= s->Size()) return false;
    Ds_StoreCopy(const_cast<ScriptValue*>(s->ItemAt(s->Size() - 1 - position)), value);
    return true;
}

bool Debug_SetQueueValue(int32_t index, int32_t position, const ScriptValue* value) {
    CDS_Queue* q = DsQueue_Get(index);
    if (!q || position < 0 || position >= q->Size()) return false;
    Ds_StoreCopy(const_cast<ScriptValue*>(q->Slot(q->HeadSlot() + position)), value);
    return true;
}

bool Debug_SetPriorityValue(int32_t index, int32_t position, const ScriptValue* value) {
    CDS_Priority* p = DsPriority_Get(index);
    if (!p || position < 0 || position >= p->Size()) return false;
    Ds_StoreCopy(const_cast<ScriptValue*>(p->ValueAt(position)), value);
    return true;
}

bool Debug_SetMapValue(int32_t index, int32_t position, const ScriptValue* value) {
    CDS_Map* m = DsMap_Get(index);
    if (!m || position < 0 || position >= m->Size()) return false;
    int32_t at = 0;
    bool stored = false;
    m->ForEach([&](const CDS_MapEntry* e) {
        if (at++ != position) return;
        Ds_StoreCopy(const_cast<ScriptValue*>(&e->value), value);
        stored = true;
    });
    return stored;
}

bool Debug_SetGridValue(int32_t index, int32_t x, int32_t y, const ScriptValue* value) {
    CDS_Grid* g = DsGrid_Get(index);
    if (!g || !g->Contains(x, y)) return false;
    g->SetCell(x, y, value);
    return true;
}
