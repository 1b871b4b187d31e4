// The drawing table window_device() hands a video library (VideoDeviceTable.h): textures of the
// texture table that the library made and only those, drawn as whole-slot quads into the 2-D
// batch, the bundle resolver for its files and the game's clock.
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Files/Extension/Extension.h"
#include "Files/Extension/VideoDeviceTable.h"
#include "Files/Graphics/Graphics_TextureSlots.h"
#include "Files/Graphics/Texture_Table.h"
#include "Files/IO/IO_LoadSave.h"
#include "Files/Run/Run_Timing.h"

namespace {

// The slots the library made (it may touch no other).
std::vector<int32_t> g_owned;

bool Owned(int32_t texture) {
    return std::find(g_owned.begin(), g_owned.end(), texture) != g_owned.end() && Texture_Exists(texture);
}

int32_t CreateTexture(int32_t width, int32_t height, const uint32_t* pixels) {
    if (!pixels || width < 1 || height < 1 || width > Texture_MaxSize() || height > Texture_MaxSize()) return -1;
    const int32_t slot = Texture_CreateFromPixels(width, height, pixels);
    if (slot < 0) return -1;
    GR_Texture_SyncScales(slot);
    g_owned.push_back(slot);
    return slot;
}

int32_t UpdateTexture(int32_t texture, int32_t width, int32_t height, const uint32_t* pixels) {
    if (!pixels || !Owned(texture)) return 0;
    TextureSlot* slot = Texture_Get(texture);
    if (!slot || !slot->pixels || slot->width != width || slot->height != height) return 0;
    memcpy(slot->pixels, pixels, static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    return Texture_UpdateRegion(texture, 0, 0, width, height) ? 1 : 0;
}

int32_t DrawTexture(int32_t texture, float x, float y, float xscale, float yscale, float angle, float alpha) {
    if (!Owned(texture)) return 0;
    const float radians = static_cast<float>(static_cast<double>(angle) * 3.14159265358979323846 / 180.0);
    return GR_Texture_DrawExt(texture, 0.0f, 0.0f, x, y, xscale, yscale, radians, 0xFFFFFFu, alpha) ? 1 : 0;
}

void FreeTexture(int32_t texture) {
    auto it = std::find(g_owned.begin(), g_owned.end(), texture);
    if (it == g_owned.end()) return;
    g_owned.erase(it);
    Texture_Free(texture);
}

int32_t ResolveBundleFile(const char* name, char* path, uint32_t capacity) {
    if (!name || !*name || !path || capacity == 0) return 0;
    path[0] = '\0';
    std::string resolved;
    if (!LoadSave_ResolveRead(name, &resolved)) return 0;
    // The read resolver also admits the save area and files the player chose: a video comes from
    // the bundle only.
    const char* root = LoadSave_GetBundleRoot();
    char realRoot[PATH_MAX], realFile[PATH_MAX];
    if (!root || !*root || !realpath(root, realRoot) || !realpath(resolved.c_str(), realFile)) return 0;
    const size_t rootLength = strlen(realRoot);
    if (strncmp(realFile, realRoot, rootLength) != 0 || realFile[rootLength] != '/') return 0;
    if (LoadSave_IsInsideSaveRoot(realFile)) return 0;
    struct stat st;
    if (stat(realFile, &st) != 0 || !S_ISREG(st.st_mode)) return 0;
    const size_t length = strlen(realFile);
    if (length + 1 > capacity) return 0;
    memcpy(path, realFile, length + 1);
    return 1;
}

int64_t ClockMicroseconds() {
    return Timing_Now();
}

const VideoDeviceTable kTable = {
    VIDEO_DEVICE_TABLE_MAGIC,
    VIDEO_DEVICE_TABLE_VERSION,
    static_cast<uint32_t>(sizeof(VideoDeviceTable)),
    0,
    CreateTexture,
    UpdateTexture,
    DrawTexture,
    FreeTexture,
    ResolveBundleFile,
    ClockMicroseconds,
};

}  // namespace

const VideoDeviceTable* Extension_VideoDeviceTable() {
    return &kTable;
}

void Extension_VideoDeviceReset() {
    std::vector<int32_t> owned;
    owned.swap(g_owned);
    for (int32_t slot : owned)
        Texture_Free(slot);
}
