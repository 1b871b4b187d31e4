#include "Files/Function/Function_Resource.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "Files/Code/Code_Console.h"
#include "Files/Function/Function_ResourceCommon.h"
#include "Files/Function/Function_Sound.h"
#include "Files/GameData/GameData_File.h"
#include "Files/Graphics/Graphics_TextureSlots.h"
#include "Files/Graphics/Image_PNG.h"
#include "Files/Graphics/Texture_Table.h"

namespace resource {

void Log(const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    TraceConsole->Output("%s", text);
}

bool WalkIndexArray(ScriptValue* result, ScriptValue* array, const char* prefix,
                    bool (*each)(int32_t index, const char* prefix, void* context), void* context) {
    Result_SetReal(result, -1.0);
    if (!array->Is(ValueKind::Array)) {
        Log("%s: parameter should be array of sprite indices\n", prefix);
        return false;
    }
    const ScriptArray* arr = array->arr;
    if (!arr || arr->rowCount != 1 || arr->rows[0].length <= 0) {
        Log("%s: array parameter invalid\n", prefix);
        return false;
    }
    // The row is read by position each time: a callback never changes the array, but keep no
    // pointer into it across calls all the same.
    for (int32_t i = 0; i < array->arr->rows[0].length; ++i) {
        const ScriptValue& element = array->arr->rows[0].items[i];
        if (!element.Is(ValueKind::Real)) {
            Log("%s: array entry %d has wrong type\n", prefix, i);
            continue;
        }
        const double d = element.real;
        const int32_t index = (d > -2147483648.0 && d < 2147483648.0) ? static_cast<int32_t>(d) : -1;
        if (!each(index, prefix, context)) return false;
    }
    Result_SetReal(result, 0.0);
    return true;
}

void PrefetchSlot(int32_t slot) {
    if (slot >= 0) Texture_Preload(slot);
}

void FlushSlot(int32_t slot) {
    if (slot >= 0) GR_Texture_Flush(slot);
}

bool WritePngFile(const char* name, const uint32_t* pixels, int32_t width, int32_t height) {
    if (!name || !pixels || width <= 0 || height <= 0) return false;
    // Words 0xAARRGGBB to bytes red, green, blue, alpha.
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (size_t i = 0; i < rgba.size() / 4; ++i) {
        const uint32_t p = pixels[i];
        rgba[4 * i] = static_cast<uint8_t>(p >> 16);
        rgba[4 * i + 1] = static_cast<uint8_t>(p >> 8);
        rgba[4 * i + 2] = static_cast<uint8_t>(p);
        rgba[4 * i + 3] = static_cast<uint8_t>(p >> 24);
    }
    return write_png_file(name, rgba.data(), width, height);
}

}  // namespace resource

void ResourceFunctions_Register() {
    SpriteFunctions_Register();
    BackgroundFunctions_Register();
    SoundFunctions_Register();
    FontFunctions_Register();
    ScriptFunctions_Register();
    PathFunctions_Register();
    TimelineFunctions_Register();
    ObjectFunctions_Register();
    RoomFunctions_Register();
    AssetFunctions_Register();
}
