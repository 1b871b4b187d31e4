// The texture table: every texture the runtime draws from, by slot, with a system-memory copy of
// its pixels; and the texture-page entries (regions of a texture page that a sprite frame, a
// background or a font's glyph image draws from), named to scripts by handle.
//
// Pixels are 32-bit words 0xAARRGGBB, 8 bits a channel, rows top to bottom without padding (in
// memory the bytes are blue, green, red, alpha: the device's A8R8G8B8 layout and the layout of
// every decoded or captured image). The table works without a device: it tells the device layer
// (DeviceTexture.h) of every creation, upload, preload and release, and that layer attaches its
// texture record to the slot once graphics have started.
//
// Script values: a texture value a script holds is -1 (none), a slot index 0 .. 16383, or a
// texture-page handle above 16384. Handles are never addresses; every use looks them up again.
#pragma once

#include <cstddef>
#include <cstdint>

struct CTexture;
struct TexturePageEntry;

// Slots stay below this, so that any larger value is taken as a texture-page handle.
constexpr int32_t TEXTURE_SLOT_LIMIT = 16384;
// Handles of the game data's texture-page entries: base + the entry's index in the TPAG table.
constexpr int32_t TEXTURE_PAGE_HANDLE_BASE = 0x00100000;
// Handles of entries made at run time: base + their index in this table's own list.
constexpr int32_t TEXTURE_PAGE_RUNTIME_BASE = 0x20000000;

// What a sprite frame, a background or a font draws from: a region of a texture page, or a whole
// texture slot, or nothing.
struct TextureRef {
    const TexturePageEntry* entry = nullptr;
    int32_t slot = -1;

    static TextureRef None() { return TextureRef{}; }
    static TextureRef Slot(int32_t slot) { return TextureRef{nullptr, slot}; }
    static TextureRef Entry(const TexturePageEntry* entry) { return TextureRef{entry, -1}; }

    bool IsEntry() const { return entry != nullptr; }
    bool IsNone() const { return entry == nullptr && slot < 0; }
    // The slot that holds the pixels: the entry's page, or the slot itself; -1 when none.
    int32_t PixelSlot() const;
    // The script value: -1, a slot, or the entry's handle (-1 for an entry the table cannot name).
    int32_t ToHandle() const;
    // The reference a script value names; None for a stale handle or anything else unknown.
    static TextureRef FromHandle(int32_t value);
};

// ---- Slots ----

struct TextureSlot {
    bool inUse = false;
    int32_t width = 0;
    int32_t height = 0;
    float uScale = 1.0f;         // 1 / width
    float vScale = 1.0f;         // 1 / height
    uint32_t* pixels = nullptr;  // width × height words (memory manager), owned
    CTexture* device = nullptr;  // the device layer's record, attached by it; not owned here
    bool preload = false;
    int32_t uploads = 0;  // regions uploaded since the slot was made
};

// A blank texture of the size, every pixel `fill`. -1 when a side is below 1 or above the largest
// texture side, or when every slot below the limit is in use. The lowest free slot is reused;
// otherwise the table grows by one.
int32_t Texture_Create(int32_t width, int32_t height, uint32_t fill = 0);
// A texture holding a copy of `pixels` (width × height words).
int32_t Texture_CreateFromPixels(int32_t width, int32_t height, const uint32_t* pixels);
// White pixels whose alpha comes from the 8-bit map, row by row; a map shorter than width ×
// height leaves the rest transparent. -1 as for Texture_Create.
int32_t Texture_CreateFromAlphaMap(int32_t width, int32_t height, const uint8_t* map, size_t mapBytes);
// Releases the slot's pixels (telling the device layer) and marks it free; others are ignored.
void Texture_Free(int32_t slot);
bool Texture_Exists(int32_t slot);
// The slot's record while it is in use, else null. Valid until the next create or free.
TextureSlot* Texture_Get(int32_t slot);
int32_t Texture_GetWidth(int32_t slot);   // 0 for a slot not in use
int32_t Texture_GetHeight(int32_t slot);  // 0 for a slot not in use
// The pixel copy, or null.
uint32_t* Texture_Pixels(int32_t slot);
// The device record attached to the slot, or null.
CTexture* Texture_Device(int32_t slot);
void Texture_AttachDevice(int32_t slot, CTexture* device);

// Hands the rectangle of the pixel copy, clipped to the texture, to the device layer. False for a
// slot not in use or a rectangle that misses the texture.
bool Texture_UpdateRegion(int32_t slot, int32_t x, int32_t y, int32_t width, int32_t height);
// A new memory-manager block with a copy of the rectangle (rows of `width` words); null when the
// slot is not in use or the rectangle does not lie inside the texture. The caller frees it.
uint32_t* Texture_ReadPixels(int32_t slot, int32_t x, int32_t y, int32_t width, int32_t height);
// Asks the device layer to keep the texture resident.
void Texture_Preload(int32_t slot);

// The largest texture side (8192 until the device layer reports its own).
int32_t Texture_MaxSize();
void Texture_SetMaxSize(int32_t size);

int32_t Texture_SlotCount();
// Releases every slot and the table (teardown, tests); the largest side returns to 8192.
void Texture_FreeAll();

// ---- Texture-page entries ----

// A new entry owned by the table, a copy of `values`; it keeps its handle until freed.
TexturePageEntry* TexturePage_Create(const TexturePageEntry& values);
// Frees an entry made by TexturePage_Create; its handle then names nothing. Others are ignored.
void TexturePage_Free(TexturePageEntry* entry);
// Frees every entry made at run time.
void TexturePage_FreeAll();
