// Until skeleton and vector sprites are built: such sprites load without frames (with a warning),
// their files do not load, and they draw nothing.
#include "Files/Skeleton/Skeleton.h"

#include "Files/Code/Code_Console.h"
#include "Files/Sprite/Sprite_Class.h"

bool Skeleton_LoadSpriteRecord(CSprite*, int32_t kind, GameDataView&, uint64_t, uint64_t,
                               uint32_t recordOffset) {
    TraceConsole->Output("WARNING: sprite at offset %u is a %s sprite, which this runtime does not draw\n",
                         recordOffset, kind == SPRITE_KIND_VECTOR ? "vector" : "skeleton");
    return true;
}

bool Skeleton_LoadFile(CSprite*, const char*) {
    return false;
}

bool Skeleton_LoadVectorFile(CSprite*, const char*, int32_t, int32_t) {
    return false;
}

void Skeleton_ClearSprite(CSprite*) {}

bool Skeleton_DrawSprite(CSprite*, int32_t, float, float, float, float, float, uint32_t, float) {
    return true;
}

bool Skeleton_VectorBounds(CSprite*, SpriteRect*) {
    return false;
}
