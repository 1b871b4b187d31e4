// The buffer_* built-ins. A bad buffer index (below 0, past the table, an empty slot) reports
// "Illegal Buffer Index" (not fatal) and leaves the row's first result, unless a row says
// otherwise. Offsets and sizes a script passes are clamped to the buffer by the operations; a
// negative size a script passes does nothing (the operations take -1 as "everything" only from
// the rows that mean it).
#include "Files/Function/Function_Buffer.h"

#include <cstdio>
#include <cstring>

#include "Files/Buffer/Buffer_Async.h"
#include "Files/Buffer/Buffer_SecureMap.h"
#include "Files/Buffer/Buffer_Table.h"
#include "Files/Buffer/Buffer_VertexSource.h"
#include "Files/Buffer/IBuffer.h"
#include "Files/Function/Function_Arguments.h"
#include "Files/Function/Function_Frame.h"
#include "Files/Graphics/Graphics_Surface.h"

namespace {

// The buffer of argument i, or null after the report.
IBuffer* BufferArg(ScriptValue* args, int i, const char* report = BufferIllegalIndexText) {
    IBuffer* buffer = Buffer_Get(QZGI32(args, i));
    if (!buffer) Builtin_ReportError(report);
    return buffer;
}

void SetBool(ScriptValue* result, bool b) {
    ScriptValue_Release(result);
    ScriptValue_MakeBool(result, b);
}

// The value argument of a typed write, poke or fill: a kind the type's getter refuses is reported
// as the getter reports it (the operation then stores nothing useful: 0, or no text).
void CheckValueKind(ScriptValue* args, int i, int32_t dataType) {
    const ValueKind kind = args[i].Kind();
    if (dataType == buffer_string || dataType == buffer_text) {
        if (kind != ValueKind::String && kind != ValueKind::Object) QZGS(args, i);
        return;
    }
    switch (kind) {
        case ValueKind::Real:
        case ValueKind::Bool:
        case ValueKind::Int32:
        case ValueKind::Int64:
        case ValueKind::String:
        case ValueKind::Object: return;
        default: QZGR(args, i);
    }
}

BUILTIN(F_BufferCreate) {
    Result_SetReal(result, -1);
    if (argc < 3) return;
    const int32_t size = QZGI32(args, 0), type = QZGI32(args, 1), alignment = QZGI32(args, 2);
    if (size <= 0) {
        Builtin_ReportError("buffer_create: Illegal size");
        return;
    }
    if (alignment <= 0 || alignment > 1024) {
        Builtin_ReportError("buffer_create: Illegal alignment size");
        return;
    }
    Result_SetReal(result, Buffer_Create(size, type, alignment));
}

BUILTIN(F_BufferDelete) {
    if (argc < 1) return;
    const int32_t index = QZGI32(args, 0);
    IBuffer* buffer = Buffer_Get(index);
    if (!buffer) return;
    if (buffer->useCount > 0) {
        Builtin_ReportError("Cannot delete buffer, it's in use");
        return;
    }
    Buffer_Delete(index);
}

BUILTIN(F_BufferWrite) {
    Result_SetReal(result, -1);
    if (argc < 3) return;
    const int32_t index = QZGI32(args, 0), type = QZGI32(args, 1);
    if (!Buffer_Get(index)) {
        Builtin_ReportError(BufferIllegalIndexText);
        return;
    }
    CheckValueKind(args, 2, type);
    Result_SetReal(result, Buffer_WriteValue(index, type, &args[2]));
}

BUILTIN(F_BufferRead) {
    Result_SetReal(result, 0);
    if (argc < 2) return;
    IBuffer* buffer = BufferArg(args, 0);
    const int32_t type = QZGI32(args, 1);
    if (!buffer) return;
    if (buffer->Read(type, result) == -1 && result->Is(ValueKind::Real) && result->real == -3.0) {
        Builtin_ReportError("Attempting to read from outside the buffer, returning 0");
        Result_SetReal(result, 0);
    }
}

BUILTIN(F_BufferPoke) {
    if (argc < 4) return;
    IBuffer* buffer = BufferArg(args, 0);
    const int32_t offset = QZGI32(args, 1), type = QZGI32(args, 2);
    if (!buffer) return;
    CheckValueKind(args, 3, type);
    buffer->Poke(offset, type, &args[3]);
}

BUILTIN(F_BufferPeek) {
    Result_SetReal(result, 0);
    if (argc < 3) return;
    IBuffer* buffer = BufferArg(args, 0);
    const int32_t offset = QZGI32(args, 1), type = QZGI32(args, 2);
    if (buffer) buffer->Peek(offset, type, result);
}

BUILTIN(F_BufferSeek) {
    Result_SetReal(result, -1);
    if (argc < 3) return;
    IBuffer* buffer = BufferArg(args, 0);
    const int32_t base = QZGI32(args, 1), offset = QZGI32(args, 2);
    if (buffer) Result_SetReal(result, buffer->Seek(base, offset));
}

BUILTIN(F_BufferSave) {
    Result_SetReal(result, 0);
    if (argc < 2) return;
    IBuffer* buffer = BufferArg(args, 0);
    const char* name = QZGS(args, 1);
    if (buffer) buffer->Save(name, 0, -1);
}

BUILTIN(F_BufferSaveExt) {
    if (argc < 4) return;
    IBuffer* buffer = BufferArg(args, 0);
    const char* name = QZGS(args, 1);
    const int32_t offset = QZGI32(args, 2), size = QZGI32(args, 3);
    if (buffer && size >= 0) buffer->Save(name, offset, size);
}

BUILTIN(F_BufferLoad) {
    Result_SetReal(result, -1);
    if (argc < 1) return;
    const char* name = QZGS(args, 0);
    auto* buffer = new Buffer_Standard();
    if (!buffer->Load(name, 0, -1, 0)) {
        delete buffer;
        Builtin_ReportError("Cannot load buffer file");
        return;
    }
    Result_SetReal(result, Buffer_Store(buffer));
}

BUILTIN(F_BufferLoadExt) {
    if (argc < 3) return;
    IBuffer* buffer = BufferArg(args, 0);
    const char* name = QZGS(args, 1);
    const int32_t offset = QZGI32(args, 2);
    if (buffer) buffer->Load(name, 0, -1, offset);
}

BUILTIN(F_BufferLoadPartial) {
    if (argc < 5) return;
    IBuffer* buffer = BufferArg(args, 0);
    const char* name = QZGS(args, 1);
    const int32_t sourceOffset = QZGI32(args, 2), size = QZGI32(args, 3), destOffset = QZGI32(args, 4);
    if (buffer && size >= 0) buffer->Load(name, sourceOffset, size, destOffset);
}

BUILTIN(F_BufferSaveAsync) {
    Result_SetReal(result, -1);
    if (argc < 4) return;
    const int32_t index = QZGI32(args, 0);
    const char* name = QZGS(args, 1);
    const int32_t offset = QZGI32(args, 2), size = QZGI32(args, 3);
    Result_SetReal(result, Buffer_SaveAsync(index, name, offset, size));
}

BUILTIN(F_BufferLoadAsync) {
    Result_SetReal(result, -1);
    if (argc < 4) return;
    const int32_t index = QZGI32(args, 0);
    const char* name = QZGS(args, 1);
    const int32_t offset = QZGI32(args, 2), size = QZGI32(args, 3);
    Result_SetReal(result, Buffer_LoadAsync(index, name, offset, size));
}

BUILTIN(F_BufferAsyncGroupBegin) {
    if (argc < 1) return;
    Buffer_AsyncGroupBegin(QZGS(args, 0));
}

BUILTIN(F_BufferAsyncGroupEnd) {
    Result_SetReal(result, -1);
    Result_SetReal(result, Buffer_AsyncGroupEnd());
}

BUILTIN(F_BufferAsyncGroupOption) {
    Result_SetReal(result, 0);
    if (argc < 2) return;
    Result_SetReal(result, Buffer_AsyncGroupOption(QZGS(args, 0), args, 1));
}

BUILTIN(F_BufferCopy) {
    Result_SetReal(result, 0);
    if (argc < 5) return;
    const int32_t source = QZGI32(args, 0), sourceOffset = QZGI32(args, 1), size = QZGI32(args, 2);
    const int32_t destination = QZGI32(args, 3), destOffset = QZGI32(args, 4);
    IBuffer* from = Buffer_Get(source);
    IBuffer* to = Buffer_Get(destination);
    if (!from || !to) {
        Builtin_ReportError("Illegal Source Buffer Index");
        return;
    }
    if (source == destination) {
        Builtin_ReportError("Source and Destination buffers can't be the same");
        return;
    }
    if (size >= 0) from->Copy(sourceOffset, size, to, destOffset);
}

BUILTIN(F_BufferExists) {
    SetBool(result, false);
    if (argc < 1) return;
    SetBool(result, Buffer_Get(QZGI32(args, 0)) != nullptr);
}

BUILTIN(F_BufferFill) {
    if (argc < 5) return;
    IBuffer* buffer = BufferArg(args, 0);
    const int32_t offset = QZGI32(args, 1), type = QZGI32(args, 2);
    const int32_t size = QZGI32(args, 4);
    if (!buffer) return;
    CheckValueKind(args, 3, type);
    if (size >= 0) buffer->Fill(offset, size, type, &args[3], -1, true);
}

BUILTIN(F_BufferGetSize) {
    Result_SetReal(result, -1);
    if (argc < 1) return;
    if (IBuffer* buffer = BufferArg(args, 0)) Result_SetReal(result, buffer->size);
}

BUILTIN(F_BufferTell) {
    Result_SetReal(result, -1);
    if (argc < 1) return;
    if (IBuffer* buffer = BufferArg(args, 0)) Result_SetReal(result, buffer->position);
}

BUILTIN(F_BufferResize) {
    if (argc < 2) return;
    IBuffer* buffer = BufferArg(args, 0);
    const int32_t size = QZGI32(args, 1);
    if (!buffer) return;
    if (size <= 0) {
        Builtin_ReportError("buffer_resize: Illegal size");
        return;
    }
    buffer->Resize(size);
}

// buffer_md5, buffer_sha1 and buffer_base64_encode: (buffer, offset, size) into the result.
template <void (IBuffer::*Operation)(ScriptValue*, int32_t, int32_t)>
BUILTIN(F_BufferRangeText) {
    if (argc < 3) return;
    IBuffer* buffer = BufferArg(args, 0);
    const int32_t offset = QZGI32(args, 1), size = QZGI32(args, 2);
    if (buffer && size >= 0) (buffer->*Operation)(result, offset, size);
}

BUILTIN(F_BufferBase64Decode) {
    Result_SetReal(result, -1);
    if (argc < 1) return;
    const char* text = QZGS(args, 0);
    auto* buffer = new Buffer_Standard();
    if (!buffer->Base64Decode(text, 0, -1)) {
        delete buffer;
        Builtin_ReportError("Cannot load buffer file");
        return;
    }
    Result_SetReal(result, Buffer_Store(buffer));
}

BUILTIN(F_BufferBase64DecodeExt) {
    if (argc < 3) return;
    IBuffer* buffer = BufferArg(args, 0);
    const char* text = QZGS(args, 1);
    const int32_t offset = QZGI32(args, 2);
    if (buffer) buffer->Base64Decode(text, offset, -1);
}

BUILTIN(F_BufferSizeof) {
    Result_SetReal(result, argc < 1 ? 0 : BufferDataType_Size(QZGI32(args, 0)));
}

BUILTIN(F_BufferGetAddress) {
    ScriptValue_Release(result);
    ScriptValue_MakePointer(result, nullptr);
    if (argc < 1) return;
    if (IBuffer* buffer = BufferArg(args, 0, "buffer_get_address: Illegal Buffer Index"))
        ScriptValue_MakePointer(result, buffer->data);
}

BUILTIN(F_BufferGetSurface) {
    if (argc < 5) return;
    IBuffer* buffer = BufferArg(args, 0, "Error in buffer_get_surface(): Illegal Buffer Index");
    const int32_t surface = QZGI32(args, 1), mode = QZGI32(args, 2), offset = QZGI32(args, 3),
                  rowGap = QZGI32(args, 4);
    if (!buffer) return;
    if (!GR_Surface_Exists(surface)) {
        Builtin_ReportError("Error in buffer_get_surface(): surface does not exist");
        return;
    }
    buffer->GetSurface(surface, mode, offset, rowGap);
}

BUILTIN(F_BufferSetSurface) {
    if (argc < 5) return;
    IBuffer* buffer = BufferArg(args, 0, "Error in buffer_set_surface(): Illegal Buffer Index");
    const int32_t surface = QZGI32(args, 1), offset = QZGI32(args, 3), rowGap = QZGI32(args, 4);
    if (!buffer) return;
    if (!GR_Surface_Exists(surface)) {
        Builtin_ReportError("Error in buffer_set_surface(): surface does not exist");
        return;
    }
    buffer->SetSurface(surface, offset, rowGap);
}

// The checks the two buffer_create_from_vertex_buffer rows share, with their prefix; false after
// the report.
bool CheckSourceVertexBuffer(const char* prefix, int32_t index, int32_t alignment, VertexBufferBytes* vb) {
    char text[160];
    const char* problem = nullptr;
    if (!VertexBuffer_GetBytes(index, vb))
        problem = "Specified vertex buffer doesn't exist.";
    else if (vb->frozen)
        problem = "Can't create buffer from frozen vertex buffer.";
    else if (vb->vertexCount <= 0 || vb->bytesPerVertex <= 0 || !vb->data)
        problem = "Can't create buffer from empty vertex buffer.";
    else if (alignment <= 0 || alignment > 1024)
        problem = "Illegal alignment size";
    if (!problem) return true;
    snprintf(text, sizeof text, "%s: %s", prefix, problem);
    Builtin_ReportError(text);
    return false;
}

// A new buffer holding `count` vertices from `first` on; the result keeps the index even when
// the buffer could not be made.
void CreateFromVertices(ScriptValue* result, const VertexBufferBytes& vb, int32_t type, int32_t alignment,
                        int32_t first, int32_t count) {
    const int64_t bytes = static_cast<int64_t>(count) * vb.bytesPerVertex;
    const int64_t total = static_cast<int64_t>(vb.vertexCount) * vb.bytesPerVertex;
    if (bytes > kBufferMaxSize || total > kBufferMaxSize) {
        Builtin_ReportError("buffer_create_from_vertex_buffer: Error occurred created buffer");
        return;
    }
    const int32_t index = Buffer_Create(static_cast<int32_t>(bytes), type, alignment);
    Result_SetReal(result, index);
    IBuffer* buffer = Buffer_Get(index);
    if (!buffer) {
        Builtin_ReportError("buffer_create_from_vertex_buffer: Error occurred created buffer");
        return;
    }
    IBuffer_CopyFromMemory(buffer, vb.data, static_cast<int32_t>(total),
                           static_cast<int32_t>(static_cast<int64_t>(first) * vb.bytesPerVertex),
                           static_cast<int32_t>(bytes), 0, false, false, false);
}

BUILTIN(F_BufferCreateFromVertexBuffer) {
    Result_SetReal(result, -1);
    if (argc < 3) return;
    const int32_t index = QZGI32(args, 0), type = QZGI32(args, 1), alignment = QZGI32(args, 2);
    VertexBufferBytes vb;
    if (!CheckSourceVertexBuffer("buffer_create_from_vertex_buffer", index, alignment, &vb)) return;
    CreateFromVertices(result, vb, type, alignment, 0, vb.vertexCount);
}

BUILTIN(F_BufferCreateFromVertexBufferExt) {
    Result_SetReal(result, -1);
    if (argc < 5) return;
    const int32_t index = QZGI32(args, 0), type = QZGI32(args, 1), alignment = QZGI32(args, 2);
    const int32_t first = QZGI32(args, 3);
    int32_t count = QZGI32(args, 4);
    VertexBufferBytes vb;
    if (!CheckSourceVertexBuffer("buffer_create_from_vertex_buffer_ext", index, alignment, &vb)) return;
    if (count <= 0) {
        Builtin_ReportError("buffer_create_from_vertex_buffer_ext: Specified number of verts invalid.");
        return;
    }
    if (first < 0 || first >= vb.vertexCount) {
        Builtin_ReportError("buffer_create_from_vertex_buffer_ext: Specified start vertex out of range.");
        return;
    }
    if (count > vb.vertexCount - first) count = vb.vertexCount - first;
    CreateFromVertices(result, vb, type, alignment, first, count);
}

BUILTIN(F_BufferCopyFromVertexBuffer) {
    if (argc < 5) return;
    const int32_t index = QZGI32(args, 0), first = QZGI32(args, 1);
    int32_t count = QZGI32(args, 2);
    const int32_t destination = QZGI32(args, 3), destOffset = QZGI32(args, 4);
    VertexBufferBytes vb;
    const char* problem = nullptr;
    if (!VertexBuffer_GetBytes(index, &vb))
        problem = "Illegal Vertex Buffer Index";
    else if (vb.frozen)
        problem = "Can't copy from frozen vertex buffer.";
    else if (vb.vertexCount <= 0 || vb.bytesPerVertex <= 0 || !vb.data)
        problem = "Can't copy from empty vertex buffer.";
    else if (count <= 0)
        problem = "Specified number of verts invalid.";
    else if (first < 0 || first >= vb.vertexCount)
        problem = "Specified start vertex out of range.";
    else if (!Buffer_Get(destination))
        problem = "Illegal Destination Buffer Index";
    if (problem) {
        char text[160];
        snprintf(text, sizeof text, "buffer_copy_from_vertex_buffer: %s", problem);
        Builtin_ReportError(text);
        return;
    }
    if (count > vb.vertexCount - first) count = vb.vertexCount - first;
    const int64_t total = static_cast<int64_t>(vb.vertexCount) * vb.bytesPerVertex;
    if (total > kBufferMaxSize) return;
    IBuffer* to = Buffer_Get(destination);
    IBuffer_CopyFromMemory(to, vb.data, static_cast<int32_t>(total),
                           static_cast<int32_t>(static_cast<int64_t>(first) * vb.bytesPerVertex),
                           static_cast<int32_t>(static_cast<int64_t>(count) * vb.bytesPerVertex), destOffset,
                           to->type == buffer_grow || to->size == 0, to->type == buffer_wrap, false);
}

const BuiltinRow kRows[] = {
    {"buffer_create", F_BufferCreate, 3, 0},
    {"buffer_delete", F_BufferDelete, 1, 0},
    {"buffer_write", F_BufferWrite, 3, 0},
    {"buffer_read", F_BufferRead, 2, 0},
    {"buffer_poke", F_BufferPoke, 4, 0},
    {"buffer_peek", F_BufferPeek, 3, 0},
    {"buffer_seek", F_BufferSeek, 3, 0},
    {"buffer_save", F_BufferSave, 2, 0},
    {"buffer_save_ext", F_BufferSaveExt, 4, 0},
    {"buffer_load", F_BufferLoad, 1, 0},
    {"buffer_load_ext", F_BufferLoadExt, 3, 0},
    {"buffer_load_partial", F_BufferLoadPartial, 5, 0},
    {"buffer_save_async", F_BufferSaveAsync, 4, 0},
    {"buffer_load_async", F_BufferLoadAsync, 4, 0},
    {"buffer_async_group_begin", F_BufferAsyncGroupBegin, 1, 0},
    {"buffer_async_group_end", F_BufferAsyncGroupEnd, 0, 0},
    {"buffer_async_group_option", F_BufferAsyncGroupOption, 2, 0},
    {"buffer_copy", F_BufferCopy, 5, 0},
    {"buffer_exists", F_BufferExists, 1, 0},
    {"buffer_fill", F_BufferFill, 5, 0},
    {"buffer_get_size", F_BufferGetSize, 1, 0},
    {"buffer_tell", F_BufferTell, 1, 0},
    {"buffer_resize", F_BufferResize, 2, 0},
    {"buffer_md5", F_BufferRangeText<&IBuffer::MD5>, 3, 0},
    {"buffer_sha1", F_BufferRangeText<&IBuffer::SHA1>, 3, 0},
    {"buffer_base64_encode", F_BufferRangeText<&IBuffer::Base64Encode>, 3, 0},
    {"buffer_base64_decode", F_BufferBase64Decode, 1, 0},
    {"buffer_base64_decode_ext", F_BufferBase64DecodeExt, 3, 0},
    {"buffer_sizeof", F_BufferSizeof, 1, 0},
    {"buffer_get_address", F_BufferGetAddress, 1, 0},
    {"buffer_get_surface", F_BufferGetSurface, 5, 0},
    {"buffer_set_surface", F_BufferSetSurface, 5, 0},
    {"buffer_create_from_vertex_buffer", F_BufferCreateFromVertexBuffer, 3, 0},
    {"buffer_create_from_vertex_buffer_ext", F_BufferCreateFromVertexBufferExt, 5, 0},
    {"buffer_copy_from_vertex_buffer", F_BufferCopyFromVertexBuffer, 5, 0},
};

}  // namespace

void BufferFunctions_Register() {
    Builtin_AddRows(kRows);
}

// ---- Secure maps (rows of the ds_* table) ----

BUILTIN(F_DsMapSecureSave) {
    Result_SetReal(result, 0);
    if (argc < 2) return;
    const int32_t map = QZGI32(args, 0);
    DsSecure_SaveFile(map, QZGS(args, 1));
}

BUILTIN(F_DsMapSecureLoad) {
    Result_SetReal(result, -1);
    if (argc < 1) return;
    Result_SetReal(result, DsSecure_LoadFile(QZGS(args, 0)));
}

BUILTIN(F_DsMapSecureLoadBuffer) {
    Result_SetReal(result, -1);
    if (argc < 1) return;
    Result_SetReal(result, DsSecure_LoadBuffer(QZGI32(args, 0)));
}

BUILTIN(F_DsMapSecureSaveBuffer) {
    Result_SetReal(result, 0);
    if (argc < 2) return;
    const int32_t map = QZGI32(args, 0), buffer = QZGI32(args, 1);
    Result_SetReal(result, DsSecure_SaveBuffer(map, buffer));
}
