// Script-defined vertex formats (the vertex_format_* built-ins): an ordered list of typed elements
// with their offsets, the device's vertex declaration, and the table that ids index. An id is the
// table index with bit 0x1000000 set; a deleted format's entry empties and the lowest empty entry
// is reused.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"
#include "Files/Graphics_API/GfxDevice.h"

class CInstance;

constexpr int32_t VERTEX_FORMAT_ID_BIT = 0x1000000;
constexpr int32_t VERTEX_FORMAT_MAX_ELEMENTS = 32;

// Element types and their sizes in bytes (any other type has size 0).
enum : int32_t {
    VERTEX_TYPE_FLOAT1 = 1,  // 4
    VERTEX_TYPE_FLOAT2 = 2,  // 8
    VERTEX_TYPE_FLOAT3 = 3,  // 12
    VERTEX_TYPE_FLOAT4 = 4,  // 16
    VERTEX_TYPE_COLOUR = 5,  // 4
    VERTEX_TYPE_UBYTE4 = 6,  // 4
};
// Element usages 1..14; the first four are the ones the add_* built-ins use.
enum : int32_t {
    VERTEX_USAGE_POSITION = 1,
    VERTEX_USAGE_COLOUR = 2,
    VERTEX_USAGE_NORMAL = 3,
    VERTEX_USAGE_TEXCOORD = 4,
};

struct VertexElement {
    int32_t offset;  // sum of the sizes of the elements before it
    int32_t type;
    int32_t usage;
    uint32_t bit;  // 1 for the first element, doubling for each further one
};

struct VertexFormat {
    int32_t id;
    int32_t count;
    VertexElement elements[VERTEX_FORMAT_MAX_ELEMENTS];
    GfxVertexDeclaration* declaration;  // owned; null when the device could not make it
    uint32_t mask;                      // OR of the elements' bits
    int32_t stride;                     // 0 for a format without elements

    void AddElement(int32_t type, int32_t usage, uint32_t bit);
};

int32_t VertexElement_Size(int32_t type);
// Device declaration type and usage for an element type and usage.
uint8_t VertexElement_DeclType(int32_t type);
uint8_t VertexElement_DeclUsage(int32_t usage);

// The format of an id, or null (no 0x1000000 bit, negative, past the table, deleted).
VertexFormat* VertexFormat_Lookup(int32_t id);
// Creates the device declaration of a format (null without a device or when it fails).
void VertexFormat_CreateDeclaration(VertexFormat* format);
// Shut-down: flush, release every declaration, free every format and the table.
void VertexFormat_FreeAll();
// FreeAll without the flush, and no format under construction (tests, restart).
void VertexFormat_ResetGlobals();

// Frees the text *destination holds, then stores a new copy of `text` without its leading and
// trailing characters of code 32 or below (null for a null text).
void TrimCopy(char** destination, const char* text);

// The vertex_format_* built-ins (registered by RegisterVertexFormatBuiltins with flag 0).
void F_VertexFormatBegin(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void F_VertexFormatEnd(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void F_VertexFormatAddPosition(ScriptValue* result, CInstance* self, CInstance* other, int argc,
                               ScriptValue* args);
void F_VertexFormatAddPosition3D(ScriptValue* result, CInstance* self, CInstance* other, int argc,
                                 ScriptValue* args);
void F_VertexFormatAddNormal(ScriptValue* result, CInstance* self, CInstance* other, int argc,
                             ScriptValue* args);
void F_VertexFormatAddColour(ScriptValue* result, CInstance* self, CInstance* other, int argc,
                             ScriptValue* args);
void F_VertexFormatAddTextcoord(ScriptValue* result, CInstance* self, CInstance* other, int argc,
                                ScriptValue* args);
void F_VertexFormatAddTexcoord(ScriptValue* result, CInstance* self, CInstance* other, int argc,
                               ScriptValue* args);
void F_VertexFormatAddCustom(ScriptValue* result, CInstance* self, CInstance* other, int argc,
                             ScriptValue* args);
void F_VertexFormatDelete(ScriptValue* result, CInstance* self, CInstance* other, int argc,
                          ScriptValue* args);
void RegisterVertexFormatBuiltins();
