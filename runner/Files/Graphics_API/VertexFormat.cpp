#include "Files/Graphics_API/VertexFormat.h"

#include <cstdio>
#include <cstring>

#include "Files/Code/Code_Error.h"
#include "Files/Function/Function_Arguments.h"
#include "Files/Function/Function_Builtin.h"
#include "Files/Function/Function_Frame.h"
#include "Files/Function/Function_Table.h"
#include "Files/Graphics_API/VertexBatcher.h"
#include "Platform/MemoryManager.h"

namespace {
VertexFormat** g_table = nullptr;
int32_t g_count = 0;
VertexFormat* g_building = nullptr;  // the format between begin and end
uint32_t g_nextBit = 1;

void ReleaseFormat(VertexFormat* format) {
    if (!format) return;
    if (format->declaration) format->declaration->Release();
    MM_FREE(format);
}

// The add_* built-ins that take no arguments: one element of a fixed type and usage.
void AddFixedElement(const char* name, ScriptValue* result, int argc, int32_t type, int32_t usage) {
    Result_SetReal(result, -1.0);
    char text[160];
    if (argc != 0) {
        snprintf(text, sizeof text, "%s(): Illegal argument count", name);
        Builtin_ReportError(text);
        return;
    }
    if (g_nextBit == 0) {
        snprintf(text, sizeof text, "%s(): Too many elements", name);
        Builtin_ReportError(text);
        return;
    }
    if (!g_building) {
        snprintf(text, sizeof text, "%s(): haven't started a new format.", name);
        Builtin_ReportError(text);
        return;
    }
    g_building->AddElement(type, usage, g_nextBit);
    g_nextBit <<= 1;
}
}  // namespace

int32_t VertexElement_Size(int32_t type) {
    switch (type) {
        case VERTEX_TYPE_FLOAT1:
            return 4;
        case VERTEX_TYPE_FLOAT2:
            return 8;
        case VERTEX_TYPE_FLOAT3:
            return 12;
        case VERTEX_TYPE_FLOAT4:
            return 16;
        case VERTEX_TYPE_COLOUR:
        case VERTEX_TYPE_UBYTE4:
            return 4;
        default:
            return 0;
    }
}

uint8_t VertexElement_DeclType(int32_t type) {
    switch (type) {
        case VERTEX_TYPE_FLOAT2:
            return GFX_DECLTYPE_FLOAT2;
        case VERTEX_TYPE_FLOAT3:
            return GFX_DECLTYPE_FLOAT3;
        case VERTEX_TYPE_FLOAT4:
            return GFX_DECLTYPE_FLOAT4;
        case VERTEX_TYPE_COLOUR:
            return GFX_DECLTYPE_COLOR;
        case VERTEX_TYPE_UBYTE4:
            return GFX_DECLTYPE_UBYTE4;
        default:
            return GFX_DECLTYPE_FLOAT1;
    }
}

uint8_t VertexElement_DeclUsage(int32_t usage) {
    switch (usage) {
        case 2:
            return GFX_DECLUSAGE_COLOR;
        case 3:
            return GFX_DECLUSAGE_NORMAL;
        case 4:
            return GFX_DECLUSAGE_TEXCOORD;
        case 5:
        case 6:
            return GFX_DECLUSAGE_BLENDWEIGHT;
        case 7:
        case 8:
            return GFX_DECLUSAGE_TANGENT;
        case 9:
            return GFX_DECLUSAGE_BINORMAL;
        case 10:
            return GFX_DECLUSAGE_TESSFACTOR;
        case 11:
            return GFX_DECLUSAGE_POSITIONT;
        case 12:
            return GFX_DECLUSAGE_FOG;
        case 13:
            return GFX_DECLUSAGE_DEPTH;
        case 14:
            return GFX_DECLUSAGE_SAMPLE;
        default:
            return GFX_DECLUSAGE_POSITION;
    }
}

void VertexFormat::AddElement(int32_t type, int32_t usage, uint32_t bit) {
    if (count >= VERTEX_FORMAT_MAX_ELEMENTS) return;
    int32_t offset = 0;
    for (int32_t i = 0; i < count; ++i)
        offset += VertexElement_Size(elements[i].type);
    elements[count] = {offset, type, usage, bit};
    ++count;
    mask |= bit;
    stride = offset + VertexElement_Size(type);
}

VertexFormat* VertexFormat_Lookup(int32_t id) {
    if (id < 0 || !(id & VERTEX_FORMAT_ID_BIT)) return nullptr;
    int32_t index = id & ~VERTEX_FORMAT_ID_BIT;
    if (index >= g_count) return nullptr;
    return g_table[index];
}

void VertexFormat_CreateDeclaration(VertexFormat* format) {
    if (!format) return;
    if (format->declaration) {
        format->declaration->Release();
        format->declaration = nullptr;
    }
    GfxDevice* device = GR_Device();
    if (!device) return;
    GfxVertexElement elements[VERTEX_FORMAT_MAX_ELEMENTS + 1];
    for (int32_t i = 0; i < format->count; ++i) {
        const VertexElement& e = format->elements[i];
        uint8_t usageIndex = 0;
        for (int32_t j = 0; j < i; ++j)
            if (format->elements[j].usage == e.usage) ++usageIndex;
        elements[i] = {0,
                       static_cast<uint16_t>(e.offset),
                       VertexElement_DeclType(e.type),
                       GFX_DECLMETHOD_DEFAULT,
                       VertexElement_DeclUsage(e.usage),
                       usageIndex};
    }
    elements[format->count] = GFX_DECL_END;
    GfxVertexDeclaration* declaration = nullptr;
    if (Gfx_Failed(device->CreateVertexDeclaration(elements, &declaration))) declaration = nullptr;
    format->declaration = declaration;
}

void VertexFormat_ResetGlobals() {
    for (int32_t i = 0; i < g_count; ++i)
        ReleaseFormat(g_table[i]);
    MM_FREE(g_table);
    g_table = nullptr;
    g_count = 0;
    ReleaseFormat(g_building);
    g_building = nullptr;
    g_nextBit = 1;
}

void VertexFormat_FreeAll() {
    GraphicsFlush();
    VertexFormat_ResetGlobals();
}

void TrimCopy(char** destination, const char* text) {
    if (!destination) return;
    MM_FREE(*destination);
    *destination = nullptr;
    if (!text) return;
    const unsigned char* start = reinterpret_cast<const unsigned char*>(text);
    while (*start && *start <= 32)
        ++start;
    const unsigned char* end = start + strlen(reinterpret_cast<const char*>(start));
    while (end > start && end[-1] <= 32)
        --end;
    size_t length = static_cast<size_t>(end - start);
    char* copy = static_cast<char*>(MM_ALLOC(length + 1, true));
    memcpy(copy, start, length);
    copy[length] = 0;
    *destination = copy;
}

// ---- Built-ins ----

BUILTIN(F_VertexFormatBegin) {
    (void)args;
    Result_SetReal(result, -1.0);
    if (argc != 0) {
        Builtin_ReportError("vertex_format_begin(): Illegal argument count");
        return;
    }
    if (g_building) {
        Builtin_ReportError("vertex_format_begin(): Can't start a new format, still creating another one.");
        return;
    }
    g_building = static_cast<VertexFormat*>(MM_ALLOC(sizeof(VertexFormat), true));
    g_nextBit = 1;
}

BUILTIN(F_VertexFormatEnd) {
    (void)args;
    Result_SetReal(result, -1.0);
    if (argc != 0) {
        Builtin_ReportError("vertex_format_end(): Illegal argument count");
        return;
    }
    if (!g_building) {
        Builtin_ReportError("vertex_format_end(): Can't end format, you haven't started one yet.");
        return;
    }
    int32_t index = 0;
    while (index < g_count && g_table[index])
        ++index;
    if (index == g_count) {
        g_table = static_cast<VertexFormat**>(MM_REALLOC(g_table, sizeof(VertexFormat*) * (g_count + 1)));
        ++g_count;
    }
    VertexFormat* format = g_building;
    g_building = nullptr;
    format->id = index | VERTEX_FORMAT_ID_BIT;
    g_table[index] = format;
    VertexFormat_CreateDeclaration(format);
    Result_SetReal(result, format->id);
}

BUILTIN(F_VertexFormatAddPosition) {
    (void)args;
    AddFixedElement("vertex_format_add_position", result, argc, VERTEX_TYPE_FLOAT2, VERTEX_USAGE_POSITION);
}

BUILTIN(F_VertexFormatAddPosition3D) {
    (void)args;
    AddFixedElement("vertex_format_add_position_3d", result, argc, VERTEX_TYPE_FLOAT3, VERTEX_USAGE_POSITION);
}

BUILTIN(F_VertexFormatAddNormal) {
    (void)args;
    AddFixedElement("vertex_format_add_normal", result, argc, VERTEX_TYPE_FLOAT3, VERTEX_USAGE_NORMAL);
}

BUILTIN(F_VertexFormatAddColour) {
    (void)args;
    AddFixedElement("vertex_format_add_colour", result, argc, VERTEX_TYPE_COLOUR, VERTEX_USAGE_COLOUR);
}

// Both texture-coordinate names report under the older spelling.
BUILTIN(F_VertexFormatAddTextcoord) {
    (void)args;
    AddFixedElement("vertex_format_add_textcoord", result, argc, VERTEX_TYPE_FLOAT2, VERTEX_USAGE_TEXCOORD);
}

BUILTIN(F_VertexFormatAddTexcoord) {
    (void)args;
    AddFixedElement("vertex_format_add_textcoord", result, argc, VERTEX_TYPE_FLOAT2, VERTEX_USAGE_TEXCOORD);
}

BUILTIN(F_VertexFormatAddCustom) {
    Result_SetReal(result, -1.0);
    if (!g_building) {
        Builtin_ReportError("vertex_format_add_custom(): haven't started a new format.");
        return;
    }
    if (g_nextBit == 0) {
        Builtin_ReportError("vertex_format_add_custom(): Too many elements");
        return;
    }
    int32_t type = argc > 0 ? QZGI32(args, 0) : 0;
    int32_t usage = argc > 1 ? QZGI32(args, 1) : 0;
    if (type < 1 || type > 6) {
        Builtin_ReportError("vertex_format_add_custom(): illegal types");
        return;
    }
    if (usage < 1 || usage > 14) {
        Builtin_ReportError("vertex_format_add_custom(): illegal usage");
        return;
    }
    g_building->AddElement(type, usage, g_nextBit);
    g_nextBit <<= 1;
}

BUILTIN(F_VertexFormatDelete) {
    Result_SetReal(result, -1.0);
    if (argc != 1 || !args[0].Is(ValueKind::Real)) {
        Error_Fatal("vertex_format_delete(): Illegal argument");
        return;
    }
    int32_t id = QZGI32(args, 0);
    VertexFormat* format = VertexFormat_Lookup(id);
    if (!format) return;
    GraphicsFlush();
    g_table[id & ~VERTEX_FORMAT_ID_BIT] = nullptr;
    ReleaseFormat(format);
}

const BuiltinRow kRows[] = {
    {"vertex_format_begin", F_VertexFormatBegin, 0, 0},
    {"vertex_format_end", F_VertexFormatEnd, 0, 0},
    {"vertex_format_add_position", F_VertexFormatAddPosition, 0, 0},
    {"vertex_format_add_position_3d", F_VertexFormatAddPosition3D, 0, 0},
    {"vertex_format_add_normal", F_VertexFormatAddNormal, 0, 0},
    {"vertex_format_add_colour", F_VertexFormatAddColour, 0, 0},
    {"vertex_format_add_textcoord", F_VertexFormatAddTextcoord, 0, 0},
    {"vertex_format_add_texcoord", F_VertexFormatAddTexcoord, 0, 0},
    {"vertex_format_add_custom", F_VertexFormatAddCustom, 2, 0},
    {"vertex_format_delete", F_VertexFormatDelete, 1, 0},
};

void RegisterVertexFormatBuiltins() {
    Builtin_AddRows(kRows);
}
