#include "Files/Sprite/Sprite_Shape.h"

#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"

bool Sprite_GetShape(int32_t sprite, SpriteShape* out) {
    CSprite* s = Sprite_Get(sprite);
    if (!s) return false;
    out->width = s->width;
    out->height = s->height;
    out->xorigin = s->xOrigin;
    out->yorigin = s->yOrigin;
    out->left = s->bboxLeft;
    out->top = s->bboxTop;
    out->right = s->bboxRight;
    out->bottom = s->bboxBottom;
    out->frameCount = s->frameCount;
    out->precise = s->precise;
    return true;
}

bool Sprite_PlaybackSpeed(int32_t sprite, float* speed) {
    CSprite* s = Sprite_Get(sprite);
    if (!s) return false;
    *speed = s->playbackSpeed;
    return true;
}
