#include "Files/Graphics3D/Graphics3D_Model.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Files/Code/Code_Console.h"
#include "Files/GameData/GameData_File.h"
#include "Files/Graphics/Graphics_Primitives.h"
#include "Files/Graphics/Matrix.h"
#include "Files/Graphics/Texture_Table.h"
#include "Files/Graphics/Transforms.h"
#include "Files/Graphics_API/GPUState.h"
#include "Files/IO/IO_Folder.h"
#include "Files/IO/IO_LoadSave.h"

namespace {

struct Model3D {
    std::vector<ModelPrimitive> primitives;
    std::vector<GraphicsRecorder*> recorders;
    ~Model3D() { FreeRecorders(); }
    void FreeRecorders() {
        for (GraphicsRecorder* r : recorders) {
            r->ReleaseBuffers();
            delete r;
        }
        recorders.clear();
    }
};

std::vector<Model3D*> g_models;
GraphicsRecorder* g_target = nullptr;
constexpr int32_t kWorld = 2;
constexpr uint32_t kFvf = 0x152;

Model3D* Get(int32_t i) {
    return i >= 0 && i < static_cast<int32_t>(g_models.size()) ? g_models[static_cast<size_t>(i)] : nullptr;
}

void Append(std::vector<Vertex3D>& list, const Vertex3D& v) {
    list.push_back(v);
}

CTexture* Resolve(int32_t key) {
    if (key == -1) return nullptr;
    if (key >= 0 && key <= TEXTURE_SLOT_LIMIT) return Texture_Exists(key) ? Texture_Device(key) : nullptr;
    const TextureRef ref = TextureRef::FromHandle(key);
    return ref.IsEntry() && Texture_Exists(ref.entry->page) ? Texture_Device(ref.entry->page) : nullptr;
}

void DrawList(GraphicsRecorder::List& list, int32_t kind, CTexture* texture) {
    if (list.vertices.empty()) return;
    const int32_t n = static_cast<int32_t>(list.vertices.size());
    if (!list.buffer) {
        list.vertices.shrink_to_fit();
        auto* record = new DynamicVertexBuffer{};
        if (!DynamicVB_Create(record, kFvf, n, 0)) {
            DynamicVB_Release(record);
            delete record;
            return;  // not drawn; tried again at the next draw
        }
        DynamicVB_Upload(record, list.vertices.data(), n * static_cast<int32_t>(sizeof(Vertex3D)));
        list.buffer = record;
    }
    // Whole primitives only: count / 3 triangles, count / 2 lines.
    const int32_t whole = kind == PRIM_TRIANGLELIST ? n / 3 * 3 : kind == PRIM_LINELIST ? n / 2 * 2 : n;
    GR_D3D_DrawStaticBuffer(kind, whole, texture, list.buffer);
}

void ReleaseList(GraphicsRecorder::List& list) {
    if (!list.buffer) return;
    DynamicVB_Release(list.buffer);
    delete list.buffer;
    list.buffer = nullptr;
}

int32_t Truncate(float f) {
    int32_t out = 0;
    if (std::isfinite(f) && f > -2147483648.0f && f < 2147483648.0f) out = static_cast<int32_t>(f);
    return out;
}

float F(const ModelPrimitive& p, int n) {
    return p.value[n].f;
}

void Replay(const ModelPrimitive& p, int32_t texture) {
    switch (p.kind) {
        case 0:
            GR_D3D_PrimitiveBegin(Truncate(std::nearbyint(F(p, 1))), texture);
            break;
        case 1:
            GR_D3D_PrimitiveEnd();
            break;
        case 2:
            GR_D3D_Vertex(F(p, 1), F(p, 2), F(p, 3));
            break;
        case 3:
            GR_D3D_VertexColour(F(p, 1), F(p, 2), F(p, 3), p.value[4].i, F(p, 5));
            break;
        case 4:
            GR_D3D_VertexTexture(F(p, 1), F(p, 2), F(p, 3), F(p, 4), F(p, 5));
            break;
        case 5:
            GR_D3D_VertexTextureColour(F(p, 1), F(p, 2), F(p, 3), F(p, 4), F(p, 5), p.value[6].i, F(p, 7));
            break;
        case 6:
            GR_D3D_VertexNormal(F(p, 1), F(p, 2), F(p, 3), F(p, 4), F(p, 5), F(p, 6));
            break;
        case 7:
            GR_D3D_VertexNormalColour(F(p, 1), F(p, 2), F(p, 3), F(p, 4), F(p, 5), F(p, 6), p.value[7].i, F(p, 8));
            break;
        case 8:
            GR_D3D_VertexNormalTexture(F(p, 1), F(p, 2), F(p, 3), F(p, 4), F(p, 5), F(p, 6), F(p, 7), F(p, 8));
            break;
        case 9:
            GR_D3D_VertexNormalTextureColour(F(p, 1), F(p, 2), F(p, 3), F(p, 4), F(p, 5), F(p, 6), F(p, 7), F(p, 8),
                                             p.value[9].i, F(p, 10));
            break;
        case 10:
            GR_D3D_DrawBlock(F(p, 1), F(p, 2), F(p, 3), F(p, 4), F(p, 5), F(p, 6), texture, F(p, 7), F(p, 8));
            break;
        case 11:
            GR_D3D_DrawCylinder(F(p, 1), F(p, 2), F(p, 3), F(p, 4), F(p, 5), F(p, 6), texture, F(p, 7), F(p, 8),
                                p.value[9].i != 0, p.value[10].i);
            break;
        case 12:
            GR_D3D_DrawCone(F(p, 1), F(p, 2), F(p, 3), F(p, 4), F(p, 5), F(p, 6), texture, F(p, 7), F(p, 8),
                            p.value[9].i != 0, p.value[10].i);
            break;
        case 13:
            GR_D3D_DrawEllipsoid(F(p, 1), F(p, 2), F(p, 3), F(p, 4), F(p, 5), F(p, 6), texture, F(p, 7), F(p, 8),
                                 p.value[9].i);
            break;
        case 14:
            GR_D3D_DrawWall(F(p, 1), F(p, 2), F(p, 3), F(p, 4), F(p, 5), F(p, 6), texture, F(p, 7), F(p, 8));
            break;
        case 15:
            GR_D3D_DrawFloor(F(p, 1), F(p, 2), F(p, 3), F(p, 4), F(p, 5), F(p, 6), texture, F(p, 7), F(p, 8));
            break;
        default:
            break;  // unknown kinds are kept but not drawn
    }
}

bool TakesDrawColour(int32_t kind) {
    return kind == 2 || kind == 4 || kind == 6 || kind == 8 || (kind >= 10 && kind <= 15);
}


// The next line at `*pos`: runs of CR, LF and NUL are skipped first; false at the end.
bool NextLine(const uint8_t* data, size_t size, size_t* pos, std::string* line) {
    size_t p = *pos;
    while (p < size && (data[p] == '\r' || data[p] == '\n' || data[p] == 0))
        ++p;
    if (p >= size) {
        *pos = p;
        return false;
    }
    const size_t start = p;
    while (p < size && data[p] != '\r' && data[p] != '\n' && data[p] != 0)
        ++p;
    line->assign(reinterpret_cast<const char*>(data + start), p - start);
    *pos = p;
    return true;
}

}  // namespace

// ---- Recorder ----

void GraphicsRecorder::Add(int32_t kind, int32_t n, const Vertex3D* v) {
    switch (kind) {
        case PRIM_POINTLIST:
            points.vertices.insert(points.vertices.end(), v, v + n);
            break;
        case PRIM_LINELIST:
            lines.vertices.insert(lines.vertices.end(), v, v + n);
            break;
        case PRIM_LINESTRIP:
            for (int32_t i = 0; i + 1 < n; ++i) {
                Append(lines.vertices, v[i]);
                Append(lines.vertices, v[i + 1]);
            }
            break;
        case PRIM_TRIANGLELIST:
            triangles.vertices.insert(triangles.vertices.end(), v, v + n);
            break;
        case PRIM_TRIANGLESTRIP:
            for (int32_t i = 0; i + 2 < n; ++i) {
                const bool even = i % 2 == 0;
                Append(triangles.vertices, v[even ? i : i + 2]);
                Append(triangles.vertices, v[i + 1]);
                Append(triangles.vertices, v[even ? i + 2 : i]);
            }
            break;
        case PRIM_TRIANGLEFAN:
            for (int32_t i = 0; i + 2 < n; ++i) {
                Append(triangles.vertices, v[0]);
                Append(triangles.vertices, v[i + 1]);
                Append(triangles.vertices, v[i + 2]);
            }
            break;
        default:
            break;
    }
}

void GraphicsRecorder::Recolour(uint32_t key) {
    for (List* list : {&triangles, &lines, &points})
        for (Vertex3D& v : list->vertices)
            if (v.colour == colourKey) v.colour = key;
    ReleaseBuffers();
    colourKey = key;
}

void GraphicsRecorder::ReleaseBuffers() {
    ReleaseList(triangles);
    ReleaseList(lines);
    ReleaseList(points);
}

void GraphicsRecorder::Draw(float x, float y, float z) {
    GraphicsFlush();
    Matrix4 saved, move, world;
    GR_D3D_GetTransform(kWorld, &saved);
    Matrix_Translation(&move, x, y, z);
    Matrix_Multiply(&world, &move, &saved);
    GR_D3D_SetTransform(kWorld, world);
    const bool repeat = GR_GetTextureRepeat();
    GR_SetTextureRepeat(true);
    DrawList(triangles, PRIM_TRIANGLELIST, texture);
    DrawList(lines, PRIM_LINELIST, texture);
    DrawList(points, PRIM_POINTLIST, texture);
    GR_SetTextureRepeat(repeat);
    GR_D3D_SetTransform(kWorld, saved);
}

GraphicsRecorder* Graphics3D_RecordingTarget() {
    return g_target;
}

void Graphics3D_SetRecordingTarget(GraphicsRecorder* recorder) {
    g_target = recorder;
}

// ---- Models ----

uint32_t Model_IntegerSlots(int32_t kind) {
    switch (kind) {
        case 3:
            return 1u << 4;
        case 5:
            return 1u << 6;
        case 7:
            return 1u << 7;
        case 9:
            return 1u << 9;
        case 11:
        case 12:
            return (1u << 9) | (1u << 10);
        case 13:
            return 1u << 9;
        default:
            return 0;
    }
}

int32_t Model_Create() {
    for (size_t i = 0; i < g_models.size(); ++i)
        if (!g_models[i]) {
            g_models[i] = new Model3D();
            return static_cast<int32_t>(i);
        }
    g_models.push_back(new Model3D());
    return static_cast<int32_t>(g_models.size() - 1);
}

void Model_Destroy(int32_t model) {
    Model3D* m = Get(model);
    if (!m) return;
    delete m;
    g_models[static_cast<size_t>(model)] = nullptr;
}

bool Model_Exists(int32_t model) {
    return Get(model) != nullptr;
}

void Model_Clear(int32_t model) {
    Model3D* m = Get(model);
    if (!m) return;
    m->primitives.clear();
    m->primitives.shrink_to_fit();
    m->FreeRecorders();
}

void Model_AddPrimitive(int32_t model, int32_t kind, const float* values, int32_t count, uint32_t ints) {
    Model3D* m = Get(model);
    if (!m) return;
    ModelPrimitive p;
    p.kind = kind;
    for (int32_t n = 1; n <= count && n <= 10; ++n) {
        if (ints & (1u << n))
            p.value[n].i = Truncate(values[n - 1]);
        else
            p.value[n].f = values[n - 1];
    }
    m->primitives.push_back(p);
}

void Model_ReadText(int32_t model, const uint8_t* data, size_t size) {
    Model3D* m = Get(model);
    if (!m) return;
    Model_Clear(model);
    size_t pos = 0;
    std::string line;
    if (!NextLine(data, size, &pos, &line) || line != "100") return;
    if (!NextLine(data, size, &pos, &line)) return;
    const long declared = atol(line.c_str());
    if (declared <= 0) return;
    // The count is bounded by the lines that are there: a short file gives what it holds.
    for (long k = 0; k < declared && NextLine(data, size, &pos, &line); ++k) {
        ModelPrimitive p;
        float v[10] = {};
        int kind = 0;
        sscanf(line.c_str(), "%d %f %f %f %f %f %f %f %f %f %f", &kind, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5],
               &v[6], &v[7], &v[8], &v[9]);
        p.kind = kind;
        const uint32_t ints = Model_IntegerSlots(kind);
        for (int n = 1; n <= 10; ++n) {
            if (ints & (1u << n))
                p.value[n].i = Truncate(v[n - 1]);
            else
                p.value[n].f = v[n - 1];
        }
        m->primitives.push_back(p);
    }
}

bool Model_Load(int32_t model, const char* name) {
    if (!Get(model)) return false;
    char path[1024];
    bool found = false;
    if (LoadSave_SaveFileExists(name))
        found = LoadSave_GetSavePath(path, sizeof path, name);
    else if (LoadSave_BundleFileExists(name))
        found = LoadSave_GetBundlePath(path, sizeof path, name);
    if (!found) {
        TraceConsole->Output("d3d_model_load - unable to find file %s\n", name);
        return false;
    }
    std::vector<uint8_t> bytes;
    if (FILE* f = File_OpenUTF8(path, "rb")) {
        uint8_t chunk[65536];
        size_t n;
        while ((n = fread(chunk, 1, sizeof chunk, f)) > 0)
            bytes.insert(bytes.end(), chunk, chunk + n);
        fclose(f);
    } else {
        Model_Clear(model);
        return true;
    }
    Model_ReadText(model, bytes.data(), bytes.size());
    return true;
}

std::string Model_WriteText(int32_t model) {
    const Model3D* m = Get(model);
    if (!m) return std::string();
    std::string out = "100\n" + std::to_string(m->primitives.size()) + "\n";
    char number[64];
    for (const ModelPrimitive& p : m->primitives) {
        out += std::to_string(p.kind);
        const uint32_t ints = Model_IntegerSlots(p.kind);
        for (int n = 1; n <= 10; ++n) {
            snprintf(number, sizeof number, " %10.4f",
                     (ints & (1u << n)) ? static_cast<double>(p.value[n].i) : static_cast<double>(p.value[n].f));
            out += number;
        }
        out += "\n";
    }
    return out;
}

void Model_Save(int32_t model, const char* name) {
    if (!Get(model)) return;
    char path[1024];
    if (!LoadSave_GetSavePath(path, sizeof path, name)) return;
    File_CreateParentDirectory(path);
    FILE* f = File_OpenUTF8(path, "w");
    if (!f) return;
    const std::string text = Model_WriteText(model);
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
}

void Model_Draw(int32_t model, float x, float y, float z, int32_t texture) {
    Model3D* m = Get(model);
    if (!m) return;
    const uint32_t key = GR_Draw_GetColourARGB() & ~1u;
    GraphicsRecorder* recorder = nullptr;
    for (GraphicsRecorder* r : m->recorders)
        if (r->textureKey == texture) {
            recorder = r;
            break;
        }
    if (recorder) {
        if (recorder->colourKey != 1 && recorder->colourKey != key && !(recorder->colourKey & 1u))
            recorder->Recolour(key);
    } else {
        recorder = new GraphicsRecorder();
        recorder->textureKey = texture;
        recorder->texture = Resolve(texture);
        recorder->colourKey = key;
        m->recorders.push_back(recorder);
        GraphicsRecorder* previous = g_target;
        g_target = recorder;
        bool coloured = false;
        for (const ModelPrimitive& p : m->primitives) {
            Replay(p, texture);
            coloured = coloured || TakesDrawColour(p.kind);
        }
        g_target = previous;
        if (!coloured) recorder->colourKey = 0;
    }
    recorder->Draw(x, y, z);
}

const std::vector<ModelPrimitive>* Model_Primitives(int32_t model) {
    const Model3D* m = Get(model);
    return m ? &m->primitives : nullptr;
}

const std::vector<GraphicsRecorder*>* Model_Recorders(int32_t model) {
    const Model3D* m = Get(model);
    return m ? &m->recorders : nullptr;
}

void Model_ResetAll() {
    for (Model3D* m : g_models)
        delete m;
    g_models.clear();
    g_target = nullptr;
}

void Graphics3D_Reset() {
    Model_ResetAll();
    Graphics3D_ResetPrimitives();
}
