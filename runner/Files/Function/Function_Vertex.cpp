// The vertex_* built-ins: user vertex buffers (Graphics/VertexBuilder.h). The writers, vertex_submit
// and vertex_freeze have a checked form (the default) and an unchecked one for release mode.
#include <algorithm>
#include <cstring>
#include <string>

#include "Files/Buffer/Buffer_Table.h"
#include "Files/Buffer/IBuffer.h"
#include "Files/Code/Code_ErrorReport.h"
#include "Files/Function/Function_Arguments.h"
#include "Files/Function/Function_Builtin.h"
#include "Files/Function/Function_Frame.h"
#include "Files/Function/Function_Graphics3D.h"
#include "Files/Function/Function_Table.h"
#include "Files/Graphics/Draw_Interface.h"
#include "Files/Graphics/Texture_Table.h"
#include "Files/Graphics/VertexBuilder.h"
#include "Files/Graphics_API/VertexFormat.h"

namespace {

void Fatal(const char* text) {
    Error_ReportScriptError(text, true);
}

// A buffer that may be written, begun or ended: valid and not frozen.
VertexBuffer* Writable(int32_t index) {
    VertexBuffer* b = VertexBuffer_Get(index);
    return b && !b->frozen ? b : nullptr;
}

BUILTIN(F_VertexCreateBuffer) {
    if (argc != 0) return Fatal("vertex_create_buffer: Illegal argument count");
    Result_SetReal(result, VertexBuffer_Create(32768));
}

BUILTIN(F_VertexCreateBufferExt) {
    uint32_t size = QZGU32(args, 0);
    Result_SetReal(result, VertexBuffer_Create(size > 255 ? size : 256));
}

BUILTIN(F_VertexDeleteBuffer) {
    Result_SetReal(result, -1);
    if (argc != 1) return Fatal("vertex_delete_buffer: Illegal argument count");
    if (!VertexBuffer_Delete(static_cast<int32_t>(QZGU32(args, 0))))
        Fatal("vertex_delete_buffer: Invalid vertex buffer specified");
}

BUILTIN(F_VertexBegin) {
    Result_SetReal(result, 0);
    if (argc != 2) return Fatal("vertex_begin: Illegal argument count");
    VertexBuffer* b = Writable(QZGI32(args, 0));
    if (!b) return Fatal("vertex_begin: Illegal vertex buffer specified.");
    VertexFormat* f = VertexFormat_Lookup(QZGI32(args, 1));
    if (!f) return Fatal("vertex_create_buffer: Illegal vertex format specified");
    b->writtenMask = b->length = b->elementsWritten = 0;
    b->vertexCount = 0;
    b->building = f;
    b->elementsPerVertex = static_cast<uint32_t>(f->count);
}

BUILTIN(F_VertexEnd) {
    Result_SetReal(result, 0);
    if (argc != 1) return Fatal("vertex_end: Illegal argument count");
    VertexBuffer* b = Writable(QZGI32(args, 0));
    if (!b) return Fatal("vertex_end: Illegal vertex buffer specified.");
    if (b->writtenMask != 0) return Fatal("vertex_end: Must finish writing vertex before end.");
    b->finished = b->building;
    b->building = nullptr;
}

// ---- Writers ----

// What a writer writes: the element's usage (0: any) and type, and its bytes.
struct Element {
    int32_t usage;
    int32_t type;
    uint8_t bytes[16];
    uint32_t size;
};

void PutFloats(Element* e, ScriptValue* args, int first, int n) {
    for (int i = 0; i < n; ++i) {
        float f = QZGF(args, first + i);
        memcpy(e->bytes + 4 * i, &f, 4);
    }
    e->size = static_cast<uint32_t>(4 * n);
}

void PutWord(Element* e, uint32_t word) {
    memcpy(e->bytes, &word, 4);
    e->size = 4;
}

// The element each writer writes, from its arguments.
enum Writer { kPosition, kPosition3D, kColour, kArgb, kTexcoord, kNormal, kFloat1, kFloat2, kFloat3, kFloat4, kUbyte4 };
constexpr int kWriterArgs[] = {3, 4, 3, 2, 3, 4, 2, 3, 4, 5, 5};

Element MakeElement(Writer w, ScriptValue* args) {
    Element e = {};
    switch (w) {
        case kPosition:
            e = {VERTEX_USAGE_POSITION, VERTEX_TYPE_FLOAT2, {}, 0};
            PutFloats(&e, args, 1, 2);
            break;
        case kPosition3D:
            e = {VERTEX_USAGE_POSITION, VERTEX_TYPE_FLOAT3, {}, 0};
            PutFloats(&e, args, 1, 3);
            break;
        case kColour:
            e = {VERTEX_USAGE_COLOUR, VERTEX_TYPE_COLOUR, {}, 0};
            PutWord(&e, Draw_ColourToARGB(QZGU32(args, 1), QZGF(args, 2)));
            break;
        case kArgb:
            e = {VERTEX_USAGE_COLOUR, VERTEX_TYPE_COLOUR, {}, 0};
            PutWord(&e, QZGU32(args, 1));
            break;
        case kTexcoord:
            e = {VERTEX_USAGE_TEXCOORD, VERTEX_TYPE_FLOAT2, {}, 0};
            PutFloats(&e, args, 1, 2);
            break;
        case kNormal:
            e = {VERTEX_USAGE_NORMAL, VERTEX_TYPE_FLOAT3, {}, 0};
            PutFloats(&e, args, 1, 3);
            break;
        case kFloat1:
        case kFloat2:
        case kFloat3:
        case kFloat4: {
            int n = w - kFloat1 + 1;
            e = {0, VERTEX_TYPE_FLOAT1 + n - 1, {}, 0};
            PutFloats(&e, args, 1, n);
            break;
        }
        case kUbyte4:
            e = {0, VERTEX_TYPE_UBYTE4, {}, 4};
            for (int i = 0; i < 4; ++i)
                e.bytes[i] = static_cast<uint8_t>(QZGU32(args, 1 + i));
            break;
    }
    return e;
}

template <Writer W>
BUILTIN(F_VertexWriteChecked) {
    Result_SetReal(result, 0);
    if (argc != kWriterArgs[W]) return Fatal("VERTEX BUILDER: Illegal argument count");
    VertexBuffer* b = Writable(QZGI32(args, 0));
    if (!b) return Fatal("VERTEX BUILDER: Illegal vertex buffer specified.");
    VertexFormat* f = b->building;
    if (!f) return Fatal("VERTEX BUILDER: Must use vertex_begin() before writing to buffer");
    const uint32_t stride = static_cast<uint32_t>(f->stride);
    if (b->writtenMask == 0 && b->capacity < static_cast<uint64_t>(b->length) + stride &&
        !VertexBuffer_Reserve(b, stride, stride))
        return Fatal("VERTEX BUILDER: Illegal vertex buffer specified.");
    Element e = MakeElement(W, args);
    const VertexElement* target = nullptr;
    bool anyMatch = false;
    for (int32_t i = 0; i < f->count; ++i) {
        const VertexElement& el = f->elements[i];
        if (el.type != e.type || (e.usage != 0 && el.usage != e.usage)) continue;
        anyMatch = true;
        if (b->writtenMask & el.bit) continue;
        target = &el;
        break;
    }
    if (!target)
        return Fatal(anyMatch ? "VERTEX BUILDER: element already written, must write the whole vertex first\n\n"
                              : "VERTEX BUILDER: Vertex format does not contain selected type.\n\n");
    b->writtenMask |= target->bit;
    memcpy(b->data + b->length + target->offset, e.bytes, e.size);
    if (b->writtenMask == f->mask) {
        b->writtenMask = 0;
        ++b->vertexCount;
        b->length += stride;
    }
}

template <Writer W>
BUILTIN(F_VertexWriteUnchecked) {
    Result_SetReal(result, 0);
    VertexBuffer* b = VertexBuffer_Get(QZGI32(args, 0));
    if (!b || b->frozen || !b->building || argc < kWriterArgs[W]) return;
    Element e = MakeElement(W, args);
    if (!VertexBuffer_Reserve(b, e.size, static_cast<uint32_t>(b->building->stride))) return;
    memcpy(b->data + b->length, e.bytes, e.size);
    b->length += e.size;
    if (++b->elementsWritten >= b->elementsPerVertex) {
        ++b->vertexCount;
        b->elementsWritten = 0;
    }
}

// The texture a submit names: a texture slot, -1 for none, else a texture-page handle.
CTexture* SubmitTexture(ScriptValue* args) {
    int32_t value = static_cast<int32_t>(QZGPointer(args, 2));
    if (value == -1) return nullptr;
    if (Texture_Exists(value)) return Texture_Device(value);
    int32_t slot = TextureRef::FromHandle(value).PixelSlot();
    return slot >= 0 && Texture_Exists(slot) ? Texture_Device(slot) : nullptr;
}

BUILTIN(F_VertexSubmitChecked) {
    Result_SetReal(result, -1);
    if (argc != 3) return Fatal("vertex_submit: Illegal argument count");
    VertexBuffer* b = VertexBuffer_Get(QZGI32(args, 0));
    if (!b) return Fatal("vertex_submit: Illegal vertex buffer specified.");
    if (!b->finished) return Fatal("vertex_submit: Must finish with vertex_end() before submitting.");
    int32_t primitive = QZGI32(args, 1);
    if (primitive < 1 || primitive > (b->frozen ? 5 : 6)) return Fatal("vertex_submit: Primitive type error.");
    VertexBuffer_Submit(b, primitive, SubmitTexture(args));
}

BUILTIN(F_VertexSubmitUnchecked) {
    Result_SetReal(result, -1);
    VertexBuffer* b = VertexBuffer_Get(QZGI32(args, 0));
    int32_t primitive = QZGI32(args, 1);
    if (!b || !b->finished || primitive < 1 || primitive > 6 || argc < 3) return;
    VertexBuffer_Submit(b, primitive, SubmitTexture(args));
}

BUILTIN(F_VertexFreezeChecked) {
    Result_SetReal(result, -1);
    if (argc != 1) return Fatal("vertex_freeze: Illegal argument count");
    VertexBuffer* b = Writable(QZGI32(args, 0));
    if (!b) return Fatal("vertex_freeze: Illegal vertex buffer specified.");
    if (b->building) return Fatal("vertex_freeze: must end the vertex builder first");
    VertexBuffer_Freeze(b);
}

BUILTIN(F_VertexFreezeUnchecked) {
    Result_SetReal(result, -1);
    VertexBuffer_Freeze(VertexBuffer_Get(QZGI32(args, 0)));
}

BUILTIN(F_VertexGetNumber) {
    if (argc != 1) return Fatal("vertex_get_number: Illegal argument count");
    VertexBuffer* b = VertexBuffer_Get(QZGI32(args, 0));
    if (!b) return Fatal("vertex_get_number: specified vertex buffer doesn't exists");
    Result_SetReal(result, b->vertexCount);
}

BUILTIN(F_VertexGetBufferSize) {
    VertexBuffer* b = VertexBuffer_Get(QZGI32(args, 0));
    if (!b) {
        Result_SetReal(result, -1);
        Error_ReportScriptError("Vertex Buffer index is out of range", true);
        return;
    }
    Result_SetReal(result, b->capacity);
}

template <bool Ext>
BUILTIN(F_VertexCreateFromBuffer) {
    const char* name = Ext ? "vertex_create_buffer_from_buffer_ext" : "vertex_create_buffer_from_buffer";
    auto fatal = [&](const char* what) { Fatal((std::string(name) + what).c_str()); };
    Result_SetReal(result, -1);
    if (argc != (Ext ? 4 : 2)) return fatal(": Illegal argument count");
    IBuffer* source = Buffer_Get(QZGI32(args, 0));
    if (!source) return fatal(": specified buffer doesn't exists");
    VertexFormat* f = VertexFormat_Lookup(QZGI32(args, 1));
    if (!f || f->stride <= 0) return fatal(": specified vertex format doesn't exist");
    uint64_t bytes;
    int32_t offset = 0, count = 0;
    if (Ext) {
        offset = QZGI32(args, 2);
        count = QZGI32(args, 3);
        if (offset < 0 || count < 0) return fatal(": could not create vertex buffer");
        bytes = static_cast<uint64_t>(f->stride) * static_cast<uint64_t>(count);
    } else {
        bytes = static_cast<uint64_t>(std::max(0, source->usedSize));
    }
    if (bytes > VERTEX_BUFFER_MAX_BYTES) return fatal(": could not create vertex buffer");
    int32_t index = VertexBuffer_Create(Ext ? static_cast<uint32_t>(bytes) : std::max<uint32_t>(static_cast<uint32_t>(bytes), 256));
    VertexBuffer* b = VertexBuffer_Get(index);
    if (!b) return fatal(": could not create vertex buffer");
    int32_t have = std::max(0, Ext ? source->size : source->usedSize);
    // The bytes from the offset; a wrapping buffer continues at its start, others stop at their end.
    for (uint64_t i = 0; i < bytes && have > 0; ++i) {
        uint64_t at = static_cast<uint64_t>(offset) + i;
        if (at >= static_cast<uint64_t>(have)) {
            if (source->type != buffer_wrap) break;
            at %= static_cast<uint64_t>(have);
        }
        b->data[i] = source->data[at];
    }
    b->length = static_cast<uint32_t>(bytes);
    b->vertexCount = Ext ? count : static_cast<int32_t>(bytes / static_cast<uint64_t>(f->stride));
    b->elementsPerVertex = static_cast<uint32_t>(f->count);
    b->finished = f;
    Result_SetReal(result, index);
}

constexpr const char* kRebound[] = {"vertex_position", "vertex_position_3d", "vertex_colour", "vertex_argb",
                                    "vertex_texcoord", "vertex_normal",      "vertex_float1", "vertex_float2",
                                    "vertex_float3",   "vertex_float4",      "vertex_ubyte4"};
constexpr BuiltinRoutine kChecked[] = {
    F_VertexWriteChecked<kPosition>, F_VertexWriteChecked<kPosition3D>, F_VertexWriteChecked<kColour>,
    F_VertexWriteChecked<kArgb>,     F_VertexWriteChecked<kTexcoord>,   F_VertexWriteChecked<kNormal>,
    F_VertexWriteChecked<kFloat1>,   F_VertexWriteChecked<kFloat2>,     F_VertexWriteChecked<kFloat3>,
    F_VertexWriteChecked<kFloat4>,   F_VertexWriteChecked<kUbyte4>};
constexpr BuiltinRoutine kUnchecked[] = {
    F_VertexWriteUnchecked<kPosition>, F_VertexWriteUnchecked<kPosition3D>, F_VertexWriteUnchecked<kColour>,
    F_VertexWriteUnchecked<kArgb>,     F_VertexWriteUnchecked<kTexcoord>,   F_VertexWriteUnchecked<kNormal>,
    F_VertexWriteUnchecked<kFloat1>,   F_VertexWriteUnchecked<kFloat2>,     F_VertexWriteUnchecked<kFloat3>,
    F_VertexWriteUnchecked<kFloat4>,   F_VertexWriteUnchecked<kUbyte4>};

const BuiltinRow kRows[] = {
    {"vertex_create_buffer", F_VertexCreateBuffer, 0, 0},
    {"vertex_create_buffer_ext", F_VertexCreateBufferExt, 1, 0},
    {"vertex_delete_buffer", F_VertexDeleteBuffer, 1, 0},
    {"vertex_begin", F_VertexBegin, 2, 0},
    {"vertex_end", F_VertexEnd, 1, 0},
    {"vertex_position", kChecked[0], 3, 0},
    {"vertex_position_3d", kChecked[1], 4, 0},
    {"vertex_colour", kChecked[2], 3, 0},
    {"vertex_argb", kChecked[3], 2, 0},
    {"vertex_texcoord", kChecked[4], 3, 0},
    {"vertex_normal", kChecked[5], 4, 0},
    {"vertex_float1", kChecked[6], 2, 0},
    {"vertex_float2", kChecked[7], 3, 0},
    {"vertex_float3", kChecked[8], 4, 0},
    {"vertex_float4", kChecked[9], 5, 0},
    {"vertex_ubyte4", kChecked[10], 5, 0},
    {"vertex_submit", F_VertexSubmitChecked, 3, 0},
    {"vertex_freeze", F_VertexFreezeChecked, 1, 0},
    {"vertex_get_number", F_VertexGetNumber, 1, 0},
    {"vertex_get_buffer_size", F_VertexGetBufferSize, 1, 0},
    {"vertex_create_buffer_from_buffer", F_VertexCreateFromBuffer<false>, 2, 0},
    {"vertex_create_buffer_from_buffer_ext", F_VertexCreateFromBuffer<true>, 4, 0},
};

}  // namespace

void VertexBuiltins_Rebind(bool checked) {
    for (size_t i = 0; i < sizeof kRebound / sizeof kRebound[0]; ++i)
        Function_Replace(kRebound[i], checked ? kChecked[i] : kUnchecked[i]);
    Function_Replace("vertex_submit", checked ? F_VertexSubmitChecked : F_VertexSubmitUnchecked);
    Function_Replace("vertex_freeze", checked ? F_VertexFreezeChecked : F_VertexFreezeUnchecked);
}

void VertexBuilderFunctions_Register() {
    Builtin_AddRows(kRows);
}
