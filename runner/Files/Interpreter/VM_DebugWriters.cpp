// The debugger's packet writers: values, ranges of data structures, locals, globals, instance
// slots, script-object properties, the call stack, instances and a few counts, as little-endian
// fields through IBuffer::Write.
#include <algorithm>
#include <cstring>

#include "Files/Buffer/IBuffer.h"
#include "Files/Code/Code_CodeObject.h"
#include "Files/DataStructures/DS_Grid.h"
#include "Files/DataStructures/DS_List.h"
#include "Files/DataStructures/DS_Priority.h"
#include "Files/DataStructures/DS_Stack.h"
#include "Files/DataStructures/DS_Tables.h"
#include "Files/Graphics/Graphics_Primitives.h"
#include "Files/Graphics_API/GPUState.h"
#include "Files/Interpreter/VM_Debug.h"
#include "Files/Interpreter/VM_Internal.h"
#include "Files/Object/Object_Base.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Room/Room_Run.h"
#include "Files/Script/Script_Main.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"
#include "Files/Variable/Variable.h"
#include "Files/Variable/Variable_List.h"

namespace {

constexpr int32_t kU32 = 5, kS32 = 6, kF32 = 8, kF64 = 9, kU64 = 12;
constexpr int32_t kRangeLimit = 50;

void Put(IBuffer* b, int32_t type, double d) {
    ScriptValue v;
    ScriptValue_MakeReal(&v, d);
    b->Write(type, &v);
}
void U32(IBuffer* b, uint32_t n) {
    Put(b, kU32, n);
}
void S32(IBuffer* b, int32_t n) {
    Put(b, kS32, n);
}
void F32(IBuffer* b, double d) {
    Put(b, kF32, d);
}
void U64(IBuffer* b, uint64_t n) {
    ScriptValue v;
    ScriptValue_MakeInt64(&v, static_cast<int64_t>(n));
    b->Write(kU64, &v);
}

// A count written as 0 first and patched once known.
class Count {
public:
    explicit Count(IBuffer* b) : b_(b), at_(b->position) { U32(b, 0); }
    void Add() { ++n_; }
    ~Count() {
        const int32_t end = b_->position;
        b_->Seek(0, at_);
        U32(b_, n_);
        b_->Seek(0, end);
    }

private:
    IBuffer* b_;
    int32_t at_;
    uint32_t n_ = 0;
};

bool IsSet(const ScriptValue* v) {
    return v && !v->Is(ValueKind::Unset);
}

void WriteValues(IBuffer* b, const ScriptValue* values, int32_t from, int32_t n) {
    for (int32_t i = 0; i < n; ++i)
        Debug_WriteValue(&values[from + i], b);
}

}  // namespace

void Debug_WriteString(IBuffer* buffer, const char* text) {
    if (!text) text = "<null>";
    const int32_t length = static_cast<int32_t>(strlen(text)) + 1;
    S32(buffer, length);
    for (int32_t i = 0; i < length; ++i)
        Put(buffer, 1 /* u8 */, static_cast<uint8_t>(text[i]));
}

void Debug_WriteValue(const ScriptValue* value, IBuffer* buffer) {
    U32(buffer, value->kindWord);
    switch (static_cast<ValueKind>(value->kindWord & 0x0FFFFFFF)) {
        case ValueKind::Real:
        case ValueKind::Bool: Put(buffer, kF64, value->real); break;
        case ValueKind::String: Debug_WriteString(buffer, value->str ? value->str->text : nullptr); break;
        case ValueKind::Array:
        case ValueKind::Pointer:
        case ValueKind::Object: U64(buffer, reinterpret_cast<uintptr_t>(value->ptr)); break;
        case ValueKind::Int32: S32(buffer, value->i32); break;
        case ValueKind::Int64: U64(buffer, static_cast<uint64_t>(value->i64)); break;
        default: break;
    }
}

int32_t Debug_WriteRange(IBuffer* buffer, int32_t total, int32_t* start) {
    U32(buffer, static_cast<uint32_t>(total));
    int32_t n;
    if (*start < 0) {
        *start = 0;
        n = total <= kRangeLimit ? total : 0;
    } else {
        n = std::min(total - *start, kRangeLimit);
        if (n < 0) n = 0;
    }
    U32(buffer, static_cast<uint32_t>(n));
    return n;
}

void Debug_WriteListRange(IBuffer* buffer, int32_t list, int32_t start) {
    CDS_List* l = DsList_Get(list);
    if (!l) return U32(buffer, 0xFFFFFFFFu);
    const int32_t n = Debug_WriteRange(buffer, l->Size(), &start);
    for (int32_t i = 0; i < n; ++i)
        Debug_WriteValue(l->GetItem(start + i), buffer);
}

void Debug_WriteStackRange(IBuffer* buffer, int32_t stack, int32_t start) {
    CDS_Stack* s = DsStack_Get(stack);
    if (!s) return U32(buffer, 0xFFFFFFFFu);
    const int32_t n = Debug_WriteRange(buffer, s->Size(), &start);
    // From the top down, skipping `start` entries.
    for (int32_t i = 0; i < n; ++i)
        Debug_WriteValue(s->ItemAt(s->Size() - 1 - start - i), buffer);
}

void Debug_WriteQueueRange(IBuffer* buffer, int32_t queue, int32_t start) {
    CDS_Queue* q = DsQueue_Get(queue);
    if (!q) return U32(buffer, 0xFFFFFFFFu);
    const int32_t n = Debug_WriteRange(buffer, q->Size(), &start);
    for (int32_t i = 0; i < n; ++i)
        Debug_WriteValue(q->Slot(q->HeadSlot() + start + i), buffer);
}

void Debug_WritePriorityRange(IBuffer* buffer, int32_t priority, int32_t start) {
    CDS_Priority* p = DsPriority_Get(priority);
    if (!p) return U32(buffer, 0xFFFFFFFFu);
    const int32_t n = Debug_WriteRange(buffer, p->Size(), &start);
    for (int32_t i = 0; i < n; ++i) {
        Debug_WriteValue(p->ValueAt(start + i), buffer);
        ScriptValue priority = *p->PriorityAt(start + i);
        Put(buffer, kF64, ScriptValue_ToReal(&priority));
    }
}

void Debug_WriteGridRange(IBuffer* buffer, int32_t grid, int32_t column) {
    int32_t count = 0;
    CDS_Grid** grids = DsGrid_GetAll(&count);
    CDS_Grid* g = (grid >= 0 && grid < count) ? grids[grid] : nullptr;
    if (!g) return U32(buffer, 0xFFFFFFFFu);
    const int32_t w = g->Width(), h = g->Height();
    U32(buffer, static_cast<uint32_t>(w));
    U32(buffer, static_cast<uint32_t>(h));
    int32_t first = column, columns = 1;
    if (column < 0) {
        first = 0;
        columns = static_cast<int64_t>(w) * h > 400 ? 0 : w;
    } else if (column >= w) {
        columns = 0;
    }
    U32(buffer, static_cast<uint32_t>(columns));
    for (int32_t c = first; c < first + columns; ++c)
        for (int32_t y = 0; y < h; ++y)
            Debug_WriteValue(g->Cell(c, y), buffer);
}

void Debug_WriteLocals(IBuffer* buffer, bool include, int32_t idBase) {
    Count count(buffer);
    VMExec* c = VM_Current;
    if (!include || !c || !c->locals) return;
    for (int32_t i = 0; i < c->localCount; ++i) {
        if (!IsSet(&c->locals[i])) continue;
        S32(buffer, idBase + i);
        Debug_WriteValue(&c->locals[i], buffer);
        count.Add();
    }
}

void Debug_WriteInstanceSlots(IBuffer* buffer, CInstance* instance, bool include, int32_t idBase) {
    Count count(buffer);
    if (!include || !instance) return;
    if (instance->slots) {
        for (int32_t i = 0; i < instance->slotCount; ++i) {
            if (!IsSet(&instance->slots[i])) continue;
            S32(buffer, idBase + i);
            Debug_WriteValue(&instance->slots[i], buffer);
            count.Add();
        }
        return;
    }
    if (!instance->slotMap) return;
    instance->slotMap->ForEach([&](int32_t slot, ScriptValue* cell) {
        if (!IsSet(cell)) return;
        S32(buffer, idBase + slot);
        Debug_WriteValue(cell, buffer);
        count.Add();
    });
}

void Debug_WriteObjectProperties(IBuffer* buffer, QzObjectBase* object, bool include) {
    Count count(buffer);
    if (!include || !object || !object->names) return;
    CVariableListIterator it(object->names);
    for (CVariableListNode* n = it.Next(); n; n = it.Next()) {
        if (!(n->value.flags & VALUE_FLAG_ENUMERABLE) || !n->key.Is(ValueKind::String)) continue;
        Debug_WriteString(buffer, ScriptValue_GetText(&n->key));
        Debug_WriteValue(&n->value, buffer);
        count.Add();
    }
}

void Debug_WriteGlobals(IBuffer* buffer, bool include) {
    Count count(buffer);
    if (!include || !GlobalObject) return;
    const int32_t slots = std::max(GlobalObject->slotCount, Code_Variable_GlobalCount());
    for (int32_t i = 0; i < slots; ++i) {
        const ScriptValue* v = GlobalObject->slots ? (i < GlobalObject->slotCount ? &GlobalObject->slots[i] : nullptr)
                                                   : GlobalObject->FindSlot(i);
        if (!IsSet(v)) continue;
        S32(buffer, i);
        Debug_WriteValue(v, buffer);
        count.Add();
    }
}

void Debug_WriteCallStack(IBuffer* buffer, VMExec* context, bool include) {
    if (!include) return U32(buffer, 0xFFFFFFFFu);
    U32(buffer, static_cast<uint32_t>(ScriptArgumentCount));
    if (ScriptArguments) WriteValues(buffer, ScriptArguments, 0, ScriptArgumentCount);
    Count frames(buffer);
    if (!context) return;
    int32_t written = 0;
    for (VMFrame* f = context->frame; f && f->callerBuffer && written < context->callDepth; ++written) {
        U64(buffer, reinterpret_cast<uintptr_t>(f->callerBuffer->code));
        U32(buffer, static_cast<uint32_t>(f->returnIp ? f->returnIp->offset : 0));
        U32(buffer, static_cast<uint32_t>(f->callerSelf ? f->callerSelf->id : 0));
        U32(buffer, static_cast<uint32_t>(f->callerOther ? f->callerOther->id : 0));
        U32(buffer, static_cast<uint32_t>(f->callerArgumentCount));
        if (f->callerFrame >= 0) {
            VMFrame* caller = reinterpret_cast<VMFrame*>(FromDistance(context, f->callerFrame));
            WriteValues(buffer, reinterpret_cast<ScriptValue*>(caller + 1), 0, caller->argc);
        }
        Debug_WriteLocals(buffer, true, 200000);
        frames.Add();
        f = f->callerFrame >= 0 ? reinterpret_cast<VMFrame*>(FromDistance(context, f->callerFrame)) : nullptr;
    }
}

void Debug_WriteInstance(IBuffer* buffer, CInstance* i) {
    U32(buffer, static_cast<uint32_t>(i->id));
    U32(buffer, static_cast<uint32_t>(i->object_index));
    for (float f : {i->x, i->y, i->direction, i->friction, i->gravity, i->gravity_direction, i->hspeed, i->vspeed,
                    i->speed, i->xprevious, i->yprevious})
        F32(buffer, f);
    U32(buffer, static_cast<uint32_t>(i->sprite_index));
    F32(buffer, i->image_alpha);
    F32(buffer, i->image_angle);
    U32(buffer, static_cast<uint32_t>(i->image_blend));
    F32(buffer, i->image_index);
    CSprite* sprite = Sprite_Get(i->sprite_index);
    U32(buffer, static_cast<uint32_t>(sprite ? sprite->frameCount : 0));
    F32(buffer, i->image_speed);
    F32(buffer, i->image_xscale);
    F32(buffer, i->image_yscale);
    for (int32_t a : i->alarm)
        U32(buffer, static_cast<uint32_t>(a));
    U32(buffer, static_cast<uint32_t>(i->path_index));
    F32(buffer, i->path_position);
    F32(buffer, i->path_positionprevious);
    U32(buffer, static_cast<uint32_t>(i->path_endaction));
    F32(buffer, i->path_scale);
    F32(buffer, i->path_speed);
    F32(buffer, i->path_orientation);
    F32(buffer, i->xstart);
    F32(buffer, i->ystart);
    U32(buffer, i->persistent);
    F32(buffer, i->depth);
    U32(buffer, i->visible);
    S32(buffer, i->mask_index);
    U32(buffer, i->solid);
    i->EnsureBoundingBox();
    for (int32_t v : {i->bbox_top, i->bbox_bottom, i->bbox_left, i->bbox_right})
        S32(buffer, v);
    if (sprite) {
        F32(buffer, sprite->width * i->image_xscale);
        F32(buffer, sprite->height * i->image_yscale);
        F32(buffer, sprite->xOrigin * i->image_xscale);
        F32(buffer, sprite->yOrigin * i->image_yscale);
    } else {
        for (int k = 0; k < 4; ++k)
            F32(buffer, 0);
    }
    // The physics block: no physics bodies in this runtime's debugger view yet, the zero form.
    static const int32_t kPhysicsTypes[18] = {kU32, kU32, kF32, kF32, kF32, kF32, kF32, kF32, kF32,
                                              kF32, kU32, kF32, kF32, kU32, kU32, kF32, kF32, kF32};
    for (int32_t type : kPhysicsTypes)
        Put(buffer, type, 0);
    U32(buffer, static_cast<uint32_t>(i->timeline_index));
    U32(buffer, i->timeline_running);
    F32(buffer, i->timeline_speed);
    F32(buffer, i->timeline_position);
    U32(buffer, i->timeline_loop);
    Debug_WriteInstanceSlots(buffer, i, true, 100000);
}

void Debug_WriteInstanceList(IBuffer* buffer, bool include) {
    Count count(buffer);
    if (!include || !CurrentRoom) return;
    for (CInstance* i = CurrentRoom->activeList.head; i; i = i->depthNext) {
        U32(buffer, static_cast<uint32_t>(i->id));
        U32(buffer, static_cast<uint32_t>(i->object_index));
        count.Add();
    }
}

void Debug_WriteStructureCounts(IBuffer* buffer) {
    for (const DsIndexTable* t : {&DsListTable, &DsStackTable, &DsMapTable, &DsQueueTable, &DsPriorityTable, &DsGridTable})
        U32(buffer, static_cast<uint32_t>(t->used));
}

void Debug_WriteGraphicsState(IBuffer* buffer, bool include) {
    if (!include) return U32(buffer, 0);
    U32(buffer, 38);
    g_GPUState.WriteToBuffer(buffer);
    U32(buffer, GR_Draw_GetColour());
    F32(buffer, GR_Draw_GetAlpha());
    U32(buffer, GR_Get3DMode() ? 1 : 0);
}
