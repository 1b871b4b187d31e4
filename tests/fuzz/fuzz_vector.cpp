// Vector sprite data: the reader, then a draw of every frame with and without antialiasing.
#include <string>

#include "Files/Graphics/Draw_Interface.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Vector.h"
#include "fuzz/FuzzTarget.h"

namespace {
// The sprite tests' resets; drawing goes to a recording interface.
void ResetForInput() {
    Fuzz_ResetRuntime();
    Fuzz_SilenceConsoles();
}
}  // namespace

FUZZ_TARGET(vector) {
    if (size > (1u << 20)) return 0;
    ResetForInput();
    RecordingDraw draw;
    Draw_Set(&draw);
    {
        CSprite sprite;
        std::string error;
        if (Vector_Load(&sprite, data, size, 0, 0, &error)) {
            if (sprite.kind != SPRITE_KIND_VECTOR || sprite.frameCount < 0 || !sprite.kindData) __builtin_trap();
            for (bool antialias : {false, true}) {
                Vector_SetAntialias(antialias);
                for (int32_t frame = 0; frame < sprite.frameCount && frame < 4; ++frame) {
                    Vector_Draw(&sprite, frame, 1, 2, 50, 60, 1.5f, -1, 30, 0xFFFFFF, 1);
                    // Every triangle the draw counts was written, three vertices each.
                    if (draw.AllVertices().size() < static_cast<size_t>(Vector_LastTriangleCount()) * 3)
                        __builtin_trap();
                    draw.Clear();
                }
            }
        } else if (error.empty() || sprite.kindData) {
            __builtin_trap();  // a refusal says why and leaves nothing behind
        }
    }
    Draw_Set(nullptr);
    ResetForInput();
    return 0;
}
