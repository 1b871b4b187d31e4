// The virtual-key table: loading from options.ini, the per-step hit test merged into the step's
// key and button tables, drawing the visible keys, and the script and save-game sides.
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>

#include "Files/Code/Code_Constant.h"
#include "Files/Code/Code_Value.h"
#include "Files/Graphics/Graphics_Frame.h"
#include "Files/Graphics/Graphics_Primitives.h"
#include "Files/Graphics/Transforms.h"
#include "Files/IO/IO_Display.h"
#include "Files/IO/IO_Ini.h"
#include "Files/IO/IO_Input.h"
#include "Files/VirtualKey/VirtualKey.h"

namespace {

struct VirtualKeyState {
    std::vector<VirtualKeyRecord> table;  // empty until VirtualKey_Create
    uint32_t previousHits = 0;
    std::string texture;  // from options.ini, kept and unused
};
VirtualKeyState g;

VirtualKeyRecord* Free() {
    for (VirtualKeyRecord& k : g.table)
        if (k.flags == 0) return &k;
    return nullptr;
}

VirtualKeyRecord* ByHandle(int32_t handle) {
    if (handle < 1 || handle > static_cast<int32_t>(g.table.size())) return nullptr;
    return &g.table[handle - 1];
}

// A runtime constant's value truncated to its low 8 bits; 0 when there is none.
int32_t ConstantByte(const char* name) {
    ScriptValue* v = Code_Constant_Find(name);
    if (!v) return 0;
    const double d = ScriptValue_ToReal(v);
    if (!std::isfinite(d) || std::fabs(d) > 2147483647.0) return 0;
    return static_cast<int32_t>(d) & 0xFF;
}

int32_t KeyOf(const char* text) {
    if (!text || !*text) return 0;
    if (strncmp(text, "VK_", 3) == 0) return ConstantByte(text);
    if (strncmp(text, "MB_", 3) == 0 || isspace(static_cast<unsigned char>(text[0]))) return 0;
    return static_cast<uint8_t>(text[0]);
}

int32_t ButtonOf(const char* text) {
    return (text && strncmp(text, "MB_", 3) == 0) ? ConstantByte(text) : 0;
}

void Merge(uint8_t* pressed, uint8_t* down, uint8_t* released, bool now, bool edge) {
    if (now && edge) *pressed = 1;
    if (now && !edge) *down = 1;
    if (!now && edge) *released = 1;
}

}  // namespace

void VirtualKey_Create() {
    if (!g.table.empty()) return;  // options.ini, read before input starts, made it already
    g.table.assign(VIRTUAL_KEY_COUNT, VirtualKeyRecord{});
    for (int32_t i = 0; i < VIRTUAL_KEY_COUNT; ++i)
        g.table[i].slot = static_cast<int16_t>(i);
    g.previousHits = 0;
}

void VirtualKey_Free() {
    g = VirtualKeyState{};
}

void VirtualKey_ReadOptions(IniFile* ini) {
    if (!ini) return;
    VirtualKey_Create();
    const int n = ini->ReadInt("IO_VIRTUAL_BUTTONS", "NUM_BUTTONS", 0);
    if (const char* texture = ini->ReadString("IO_VIRTUAL_BUTTONS", "TEXTURE", nullptr)) g.texture = texture;
    for (int i = 0; i < n; ++i) {
        VirtualKeyRecord* k = Free();
        if (!k) continue;  // more buttons than entries: dropped
        const std::string section = "IO_BUTTON_" + std::to_string(i);
        const char* s = section.c_str();
        k->x = ini->ReadInt(s, "X", 0);
        k->y = ini->ReadInt(s, "Y", 0);
        k->width = ini->ReadInt(s, "W", 0);
        k->height = ini->ReadInt(s, "H", 0);
        k->u = ini->ReadInt(s, "U", 0);
        k->v = ini->ReadInt(s, "V", 0);
        k->right = k->x + k->width;
        k->bottom = k->y + k->height;
        k->key = KeyOf(ini->ReadString(s, "KEY", nullptr));
        k->button = ButtonOf(ini->ReadString(s, "BUTTON", nullptr));
        k->flags = VIRTUAL_KEY_IN_USE;
    }
}

void VirtualKey_Evaluate() {
    if (g.table.empty()) return;
    const Matrix4& m = g_Frame.guiInverseView;  // window to GUI coordinates
    uint32_t hits = 0;
    for (PointerRecord& p : InputStateTables.tick) {
        if (p.state >= 0) continue;  // the top bit: down
        for (int32_t i = 0; i < VIRTUAL_KEY_LIVE; ++i) {
            const VirtualKeyRecord& k = g.table[i];
            if (!(k.flags & VIRTUAL_KEY_IN_USE)) continue;
            const double px = p.x, py = p.y;
            const int32_t x =
                static_cast<int32_t>(double(m.m[0]) * px + double(m.m[4]) * py + double(m.m[12]));
            const int32_t y =
                static_cast<int32_t>(double(m.m[1]) * px + double(m.m[5]) * py + double(m.m[13]));
            if (k.x <= x && x < k.right && k.y <= y && y < k.bottom) hits |= 1u << i;
        }
        p.state = 0;  // consumed
    }
    const uint32_t changed = hits ^ g.previousHits;
    for (int32_t i = 0; i < VIRTUAL_KEY_LIVE; ++i) {
        const VirtualKeyRecord& k = g.table[i];
        if (!(k.flags & VIRTUAL_KEY_IN_USE)) continue;
        const bool now = (hits >> i) & 1, edge = (changed >> i) & 1;
        if (k.key != 0) {
            const int32_t c = k.key & 0xFF;
            Merge(&IO_KeyTables.pressed[c], &IO_KeyTables.down[c], &IO_KeyTables.released[c], now, edge);
        } else if (k.button >= 1 && k.button <= IO_MOUSE_BUTTONS) {
            const int32_t b = k.button - 1;  // device 0
            Merge(&IO_Step.buttonPressed[b], &IO_Step.buttonDown[b], &IO_Step.buttonReleased[b], now, edge);
        }
    }
    g.previousHits = hits;
}

void VirtualKey_Draw() {
    int32_t visible = 0;
    for (const VirtualKeyRecord& k : g.table)
        if (k.flags & VIRTUAL_KEY_VISIBLE) ++visible;
    if (visible == 0) return;
    const int32_t cw = Window_GetClientWidth(), ch = Window_GetClientHeight();
    const float gw = static_cast<float>(g_Frame.guiWidth >= 0 ? g_Frame.guiWidth : cw);
    const float gh = static_cast<float>(g_Frame.guiHeight >= 0 ? g_Frame.guiHeight : ch);
    if (gw <= 0 || gh <= 0) return;
    int left = 0, top = 0, right = 0, bottom = 0;
    Display_GetLetterbox(&left, &top, &right, &bottom);

    // Window space over the whole client area, white and opaque; the draw state comes back after.
    const uint32_t colour = GR_Draw_GetColour();
    const float alpha = GR_Draw_GetAlpha();
    GR_SetViewport(0, 0, cw, ch);
    GR_SetView2D(0.0f, 0.0f, static_cast<float>(cw), static_cast<float>(ch), 0.0f);
    GR_Draw_SetColour(0xFFFFFF);
    GR_Draw_SetAlpha(1.0f);
    const float sx = (cw - 2.0f * left) / gw, sy = (ch - 2.0f * top) / gh;
    for (const VirtualKeyRecord& k : g.table) {
        if (!(k.flags & VIRTUAL_KEY_VISIBLE)) continue;
        // The rectangle covers its far edge's pixels too: one less reaches exactly (X2, Y2).
        GR_Draw_Rectangle(k.x * sx + left, k.y * sy + top, k.right * sx + left - 1.0f,
                          k.bottom * sy + top - 1.0f, false);
    }
    GR_Draw_SetColour(static_cast<int32_t>(colour));
    GR_Draw_SetAlpha(alpha);
}

void VirtualKey_ClearAll() {
    for (VirtualKeyRecord& k : g.table)
        k.flags = 0;
}

int32_t VirtualKey_Add(int32_t x, int32_t y, int32_t width, int32_t height, int32_t key) {
    VirtualKeyRecord* k = Free();
    if (!k) return 0;
    k->flags = VIRTUAL_KEY_IN_USE;
    k->x = x;
    k->y = y;
    k->width = width;
    k->height = height;
    k->right = x + width;
    k->bottom = y + height;
    k->key = key;
    k->u = k->v = k->button = 0;
    return k->slot + 1;
}

bool VirtualKey_Delete(int32_t handle) {
    VirtualKeyRecord* k = ByHandle(handle);
    if (k) k->flags = 0;
    return k != nullptr;
}

bool VirtualKey_Show(int32_t handle) {
    VirtualKeyRecord* k = ByHandle(handle);
    if (k) k->flags |= VIRTUAL_KEY_VISIBLE;
    return k != nullptr;
}

bool VirtualKey_Hide(int32_t handle) {
    VirtualKeyRecord* k = ByHandle(handle);
    if (k) k->flags &= ~VIRTUAL_KEY_VISIBLE;
    return k != nullptr;
}

std::vector<VirtualKeyRecord> VirtualKey_Save() {
    return g.table;
}

void VirtualKey_Load(const std::vector<VirtualKeyRecord>& records) {
    if (g.table.empty()) VirtualKey_Create();
    const size_t n = std::min(records.size(), g.table.size());
    for (size_t i = 0; i < n; ++i)
        g.table[i] = records[i];
}

const VirtualKeyRecord* VirtualKey_Table() {
    return g.table.empty() ? nullptr : g.table.data();
}

int32_t VirtualKey_Count() {
    return static_cast<int32_t>(g.table.size());
}
