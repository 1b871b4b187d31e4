/* The drawing table the runtime hands a video library: window_device() answers a pointer to it
 * (all 64 bits, through a text argument of an external call), and the library draws its frames
 * through it and makes no graphics calls of its own. Plain C, shared by the runtime and the video
 * library; a later version only appends entries, so a library checks `magic`, `version` and
 * `size` before it uses an entry.
 *
 * Pixels are 32-bit words 0xAARRGGBB (in memory blue, green, red, alpha), rows top to bottom
 * without padding: the layout of the runtime's texture table. Textures are named by ids the table
 * hands out; an id it did not hand out, or one already freed, is refused. The entries are called on
 * the game's main thread, from inside an external call. */
#ifndef PLOVIK_VIDEO_DEVICE_TABLE_H
#define PLOVIK_VIDEO_DEVICE_TABLE_H

#include <stdint.h>

#define VIDEO_DEVICE_TABLE_MAGIC 0x54445650u /* "PVDT" in memory */
#define VIDEO_DEVICE_TABLE_VERSION 1u

#ifdef __cplusplus
extern "C" {
#endif

typedef struct VideoDeviceTable {
    uint32_t magic;   /* VIDEO_DEVICE_TABLE_MAGIC */
    uint32_t version; /* VIDEO_DEVICE_TABLE_VERSION of the runtime that filled it */
    uint32_t size;    /* sizeof(VideoDeviceTable) of that runtime */
    uint32_t reserved;

    /* A texture of width x height holding a copy of the pixels; its id (0 or more), or -1 when the
     * size is refused (a side below 1 or above the device's largest) or no texture could be made. */
    int32_t (*create_texture)(int32_t width, int32_t height, const uint32_t* pixels);
    /* Replaces every pixel of a texture of the same size; 1, or 0 for an unknown id or another size. */
    int32_t (*update_texture)(int32_t texture, int32_t width, int32_t height, const uint32_t* pixels);
    /* Draws the whole texture as one quad in the current 2-D batch: its top-left corner at (x, y),
     * scaled, turned by `angle` degrees counter-clockwise about (x, y), white at `alpha` (0..1).
     * 1, or 0 for an unknown id. */
    int32_t (*draw_texture)(int32_t texture, float x, float y, float xscale, float yscale, float angle,
                            float alpha);
    /* Frees a texture; unknown ids are ignored. */
    void (*free_texture)(int32_t texture);
    /* The real path of a file of the game's bundle folder (a name from the game, '\' or '/'
     * separated, never leaving the bundle) into path[capacity]; 1, or 0 when refused or missing. */
    int32_t (*resolve_bundle_file)(const char* name, char* path, uint32_t capacity);
    /* The game's clock in microseconds (a fixed origin; it never runs backwards). */
    int64_t (*clock_microseconds)(void);
} VideoDeviceTable;

#ifdef __cplusplus
}
#endif

#endif /* PLOVIK_VIDEO_DEVICE_TABLE_H */
