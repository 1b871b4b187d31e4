#include "Files/Graphics/Texture_Table.h"

#include <cstring>
#include <vector>

#include "Files/GameData/GameData_File.h"
#include "Files/Graphics_API/DeviceTexture.h"
#include "Platform/MemoryManager.h"

namespace {
constexpr int32_t kDefaultMaxSize = 8192;

std::vector<TextureSlot> g_slots;
int32_t g_maxSize = kDefaultMaxSize;
// Entries made at run time; a freed one leaves a null so that its handle names nothing.
std::vector<TexturePageEntry*> g_runtimeEntries;

bool SizeAllowed(int32_t width, int32_t height) {
    return width >= 1 && height >= 1 && width <= g_maxSize && height <= g_maxSize;
}

int32_t FreeSlot() {
    for (size_t i = 0; i < g_slots.size(); ++i)
        if (!g_slots[i].inUse) return static_cast<int32_t>(i);
    if (g_slots.size() >= static_cast<size_t>(TEXTURE_SLOT_LIMIT)) return -1;
    g_slots.emplace_back();
    return static_cast<int32_t>(g_slots.size() - 1);
}

// A slot with room for the pixels; the caller fills them.
int32_t NewSlot(int32_t width, int32_t height) {
    if (!SizeAllowed(width, height)) return -1;
    int32_t slot = FreeSlot();
    if (slot < 0) return -1;
    TextureSlot& s = g_slots[slot];
    s = TextureSlot{};
    s.inUse = true;
    s.width = width;
    s.height = height;
    s.uScale = 1.0f / static_cast<float>(width);
    s.vScale = 1.0f / static_cast<float>(height);
    s.pixels = static_cast<uint32_t*>(
        MM_ALLOC(static_cast<size_t>(width) * static_cast<size_t>(height) * sizeof(uint32_t), false));
    return slot;
}

void Created(int32_t slot) {
    DeviceTexture_SlotCreated(slot);
}

// The game-data entry index of a pointer into the TPAG table, or -1.
int32_t GameDataEntryIndex(const TexturePageEntry* entry) {
    int32_t count = GameData_TexturePageCount();
    if (count <= 0) return -1;
    const TexturePageEntry* first = GameData_TexturePage(0);
    if (!first) return -1;
    uintptr_t p = reinterpret_cast<uintptr_t>(entry), base = reinterpret_cast<uintptr_t>(first);
    if (p < base) return -1;
    uintptr_t offset = p - base;
    if (offset % sizeof(TexturePageEntry) != 0) return -1;
    uintptr_t index = offset / sizeof(TexturePageEntry);
    return index < static_cast<uintptr_t>(count) ? static_cast<int32_t>(index) : -1;
}
}  // namespace

// ---- TextureRef ----

int32_t TextureRef::PixelSlot() const {
    return entry ? entry->page : slot;
}

int32_t TextureRef::ToHandle() const {
    if (!entry) return slot < 0 ? -1 : slot;
    int32_t index = GameDataEntryIndex(entry);
    if (index >= 0) return TEXTURE_PAGE_HANDLE_BASE + index;
    for (size_t i = 0; i < g_runtimeEntries.size(); ++i)
        if (g_runtimeEntries[i] == entry) return TEXTURE_PAGE_RUNTIME_BASE + static_cast<int32_t>(i);
    return -1;
}

TextureRef TextureRef::FromHandle(int32_t value) {
    if (value >= 0 && value < TEXTURE_SLOT_LIMIT) return Texture_Exists(value) ? Slot(value) : None();
    if (value >= TEXTURE_PAGE_RUNTIME_BASE) {
        size_t index = static_cast<size_t>(value - TEXTURE_PAGE_RUNTIME_BASE);
        return (index < g_runtimeEntries.size() && g_runtimeEntries[index]) ? Entry(g_runtimeEntries[index])
                                                                            : None();
    }
    if (value >= TEXTURE_PAGE_HANDLE_BASE) {
        const TexturePageEntry* entry = GameData_TexturePage(value - TEXTURE_PAGE_HANDLE_BASE);
        return entry ? Entry(entry) : None();
    }
    return None();
}

// ---- Slots ----

int32_t Texture_Create(int32_t width, int32_t height, uint32_t fill) {
    int32_t slot = NewSlot(width, height);
    if (slot < 0) return -1;
    TextureSlot& s = g_slots[slot];
    size_t n = static_cast<size_t>(width) * static_cast<size_t>(height);
    for (size_t i = 0; i < n; ++i)
        s.pixels[i] = fill;
    Created(slot);
    return slot;
}

int32_t Texture_CreateFromPixels(int32_t width, int32_t height, const uint32_t* pixels) {
    if (!pixels) return -1;
    int32_t slot = NewSlot(width, height);
    if (slot < 0) return -1;
    memcpy(g_slots[slot].pixels, pixels,
           static_cast<size_t>(width) * static_cast<size_t>(height) * sizeof(uint32_t));
    Created(slot);
    return slot;
}

int32_t Texture_CreateFromAlphaMap(int32_t width, int32_t height, const uint8_t* map, size_t mapBytes) {
    int32_t slot = NewSlot(width, height);
    if (slot < 0) return -1;
    TextureSlot& s = g_slots[slot];
    size_t n = static_cast<size_t>(width) * static_cast<size_t>(height);
    for (size_t i = 0; i < n; ++i) {
        uint32_t alpha = (map && i < mapBytes) ? map[i] : 0;
        s.pixels[i] = (alpha << 24) | 0x00FFFFFFu;
    }
    Created(slot);
    return slot;
}

bool Texture_Exists(int32_t slot) {
    return slot >= 0 && static_cast<size_t>(slot) < g_slots.size() && g_slots[slot].inUse;
}

TextureSlot* Texture_Get(int32_t slot) {
    return Texture_Exists(slot) ? &g_slots[slot] : nullptr;
}

void Texture_Free(int32_t slot) {
    TextureSlot* s = Texture_Get(slot);
    if (!s) return;
    CTexture* device = s->device;
    MM_FREE(s->pixels);
    *s = TextureSlot{};
    DeviceTexture_SlotFreed(device);
}

int32_t Texture_GetWidth(int32_t slot) {
    TextureSlot* s = Texture_Get(slot);
    return s ? s->width : 0;
}

int32_t Texture_GetHeight(int32_t slot) {
    TextureSlot* s = Texture_Get(slot);
    return s ? s->height : 0;
}

uint32_t* Texture_Pixels(int32_t slot) {
    TextureSlot* s = Texture_Get(slot);
    return s ? s->pixels : nullptr;
}

CTexture* Texture_Device(int32_t slot) {
    TextureSlot* s = Texture_Get(slot);
    return s ? s->device : nullptr;
}

void Texture_AttachDevice(int32_t slot, CTexture* device) {
    if (TextureSlot* s = Texture_Get(slot)) s->device = device;
}

bool Texture_UpdateRegion(int32_t slot, int32_t x, int32_t y, int32_t width, int32_t height) {
    TextureSlot* s = Texture_Get(slot);
    if (!s) return false;
    int64_t left = x < 0 ? 0 : x, top = y < 0 ? 0 : y;
    int64_t right = static_cast<int64_t>(x) + width, bottom = static_cast<int64_t>(y) + height;
    if (right > s->width) right = s->width;
    if (bottom > s->height) bottom = s->height;
    if (left >= right || top >= bottom) return false;
    ++s->uploads;
    DeviceTexture_SlotUpdated(slot, static_cast<int32_t>(left), static_cast<int32_t>(top),
                              static_cast<int32_t>(right - left), static_cast<int32_t>(bottom - top));
    return true;
}

uint32_t* Texture_ReadPixels(int32_t slot, int32_t x, int32_t y, int32_t width, int32_t height) {
    TextureSlot* s = Texture_Get(slot);
    if (!s || x < 0 || y < 0 || width < 1 || height < 1) return nullptr;
    if (static_cast<int64_t>(x) + width > s->width || static_cast<int64_t>(y) + height > s->height)
        return nullptr;
    auto* out = static_cast<uint32_t*>(
        MM_ALLOC(static_cast<size_t>(width) * static_cast<size_t>(height) * sizeof(uint32_t), false));
    for (int32_t row = 0; row < height; ++row)
        memcpy(out + static_cast<size_t>(row) * width,
               s->pixels + static_cast<size_t>(y + row) * s->width + x,
               static_cast<size_t>(width) * sizeof(uint32_t));
    return out;
}

void Texture_Preload(int32_t slot) {
    TextureSlot* s = Texture_Get(slot);
    if (!s) return;
    s->preload = true;
    DeviceTexture_SlotPreload(slot);
}

int32_t Texture_MaxSize() {
    return g_maxSize;
}

void Texture_SetMaxSize(int32_t size) {
    g_maxSize = size > 0 ? size : kDefaultMaxSize;
}

int32_t Texture_SlotCount() {
    return static_cast<int32_t>(g_slots.size());
}

void Texture_FreeAll() {
    for (size_t i = 0; i < g_slots.size(); ++i)
        Texture_Free(static_cast<int32_t>(i));
    g_slots.clear();
    g_slots.shrink_to_fit();
    g_maxSize = kDefaultMaxSize;
}

// ---- Texture-page entries ----

TexturePageEntry* TexturePage_Create(const TexturePageEntry& values) {
    auto* entry = new TexturePageEntry(values);
    g_runtimeEntries.push_back(entry);
    return entry;
}

void TexturePage_Free(TexturePageEntry* entry) {
    if (!entry) return;
    for (TexturePageEntry*& e : g_runtimeEntries)
        if (e == entry) {
            delete e;
            e = nullptr;
            return;
        }
}

void TexturePage_FreeAll() {
    for (TexturePageEntry* e : g_runtimeEntries)
        delete e;
    g_runtimeEntries.clear();
}
