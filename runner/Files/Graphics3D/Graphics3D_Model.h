// 3-D models: lists of recorded primitive and shape commands that scripts build, save to a text
// file, load back and draw. Drawing replays a model once per texture into a recorder, which keeps
// its vertices as triangle, line and point lists in static vertex buffers and redraws them with
// one world-matrix change; vertices that took the draw colour are rewritten when it changes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Files/Graphics3D/Graphics3D.h"
#include "Files/Graphics_API/VertexBatcher.h"

struct CTexture;

// One model command: a kind 0..15 and ten value slots (floats, or integers in the slots that hold
// colours, closed flags and steps).
struct ModelPrimitive {
    int32_t kind = 0;
    union Slot {
        float f;
        int32_t i;
    } value[11] = {};  // 1..10 used
};

class GraphicsRecorder {
public:
    struct List {
        std::vector<Vertex3D> vertices;
        DynamicVertexBuffer* buffer = nullptr;
    };
    uint32_t colourKey = 0;
    int32_t textureKey = -1;
    CTexture* texture = nullptr;
    List triangles, lines, points;

    // A finished primitive (kinds 1..6): strips and fans become plain lists.
    void Add(int32_t kind, int32_t n, const Vertex3D* v);
    // Colourless vertices (those holding the old key) take the new key; the buffers are remade.
    void Recolour(uint32_t key);
    void Draw(float x, float y, float z);
    void ReleaseBuffers();
};

// The recorder that primitive ends feed instead of the batch (null: none).
GraphicsRecorder* Graphics3D_RecordingTarget();
void Graphics3D_SetRecordingTarget(GraphicsRecorder* recorder);

// ---- The model table ----
int32_t Model_Create();
void Model_Destroy(int32_t model);
bool Model_Exists(int32_t model);
// Frees the primitives and the recorders.
void Model_Clear(int32_t model);
// Appends one command; `ints` marks the slots (bit n for slot n) given as integers.
void Model_AddPrimitive(int32_t model, int32_t kind, const float* values, int32_t count, uint32_t ints);
// The file found in the save area, else the bundle: 1 (whatever its contents give), else 0 and a
// trace line.
bool Model_Load(int32_t model, const char* name);
// Reads model text (the loader's reader; outside bytes).
void Model_ReadText(int32_t model, const uint8_t* data, size_t size);
void Model_Save(int32_t model, const char* name);
// The model file's text ("" for a bad index): the version, the count, one line per command.
std::string Model_WriteText(int32_t model);
void Model_Draw(int32_t model, float x, float y, float z, int32_t texture);
// Inspection: the commands and recorders of a model (null for a bad index).
const std::vector<ModelPrimitive>* Model_Primitives(int32_t model);
const std::vector<GraphicsRecorder*>* Model_Recorders(int32_t model);
// Every model freed, the table empty.
void Model_ResetAll();
// True for kinds whose integer slots are `mask` (bit n: slot n).
uint32_t Model_IntegerSlots(int32_t kind);
